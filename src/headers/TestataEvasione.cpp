// The header phase: currency and rate, join or creation with its number, lock, fields, notes,
// storage, registration in DocDaElab and the charge rows of a new invoice.
#include "headers/TestataEvasione.h"

#include "company/BloccoRecord.h"
#include "company/ContestoAzienda.h"
#include "company/Numerazione.h"
#include "frame/StatoFrame.h"
#include "frame/Transazioni.h"
#include "headers/AggSpeBan.h"
#include "headers/DichIntenti.h"
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Data.h"
#include "suite/values/Dravek.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

#include <QDateTime>

namespace {

// Attempts at inserting a new header, each with a freshly drawn number.
constexpr int kTentativiTestata = 10;

const QString kPasso = QStringLiteral("Evasione Preventivi: Evasione di un singolo Preventivo");

// The criteria that find the document among the run's DocDaElab rows.
QString CriteriDocDaElab(const scEvaPrev& e, int32_t numRif) {
    // Finds the run's DocDaElab row of the document. Both registration and deletion use it.
    return QStringLiteral("Utente = ") + Lett(UtenteRun(e.Azienda()), kTipoTesto) +
           QStringLiteral(" AND Programma = ") + Lett(gsKeyPrg + gsKeySec, kTipoTesto) +
           QStringLiteral(" AND Anno = ") + Lett(e.oiAnno, kTipoIntero) +
           QStringLiteral(" AND NumReg = ") + Lett(numRif, kTipoLungo);
}

}  // namespace

double CambioPreventivo(const scEvaPrev& e, const PreventivoInCorso& s, GestRecordset& recs) {
    const ContestoAzienda& az = e.Azienda();
    const QString moneta = recs.LeggiCampo(s.msKeyPre, u"PreVenTest.Moneta").testo();
    // Lira, euro and EEC currencies keep the rate stored on the quote. Any other currency needs
    // the rate source e.ogCambi.
    if (Uguale(moneta, az.gsCodLira) || Uguale(moneta, az.gsCodEuro) ||
        Uguale(recs.LeggiCampo(s.msKeyPre, u"Monete.Cee").testo(), "S")) {
        return recs.LeggiCampo(s.msKeyPre, u"PreVenTest.Cambio").numero();
    }
    if (!e.ogCambi) {
        throw Errore(ErrIndice, QStringLiteral("Manca il cambio della moneta ") + moneta,
                     QStringLiteral("EvadoPreTest"));
    }
    double cambio = 0;
    // Funzione21 writes the rate into cambio.
    e.ogCambi->Funzione21(moneta, true, cambio);
    return cambio;
}

EsitoTestata TestataEvasione::EvadoPreTest(scEvaPrev& e, bool& pbEsci) {
    // The phase's own copy of the quote in progress: it receives the keys of the header the
    // phase opens and of the header's lock, which the later stages read there and the engine
    // gets back.
    PreventivoInCorso s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    // Cleared so that DopoDettagli acts only on a header created by this call.
    m_annoNuova = 0;
    m_numNuova = 0;
    try {
        // The stages run in this order and fill v step by step: rate and language, join, number,
        // lock, fields, notes, storage, charges.
        ValoriTestata v = LeggiCambioELingua(e, s, recs);
        CercaTestataDaUnire(e, s, recs, v);
        // The lock is tried only once the header number is known. A false from either stage has
        // already logged or asked, so the phase just exits.
        if (!CreaONumeraTestata(e, s, recs, v) || !BloccaTestata(e, s, recs, v)) {
            pbEsci = true;
            return {s.msKeyTesDoc, s.msKeyLockDoc};
        }
        ScriviCampiTestata(e, s, recs, v);
        const QString segno = ScriviNoteEDichIntenti(e, s, recs, v);
        SalvaERegistraTestata(e, s, recs, v);
        AggiungiSpeseNuovaFattura(e, s, recs, v, segno);
    } catch (...) {
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        AggiungiErrore(e, UtilDbase::CodiceErrore(errore.numero), errore.descrizione);
        pbEsci = true;
    }
    return {s.msKeyTesDoc, s.msKeyLockDoc};
}

ValoriTestata TestataEvasione::LeggiCambioELingua(scEvaPrev& e, PreventivoInCorso& s,
                                                  GestRecordset& recs) {
    Passo(e, kPasso);
    ValoriTestata v;
    v.cambio = CambioPreventivo(e, s, recs);
    v.lingua = recs.LeggiCampo(s.msKeyPre, u"PreVenTest.Lingua").testo();
    return v;
}

void TestataEvasione::CercaTestataDaUnire(const scEvaPrev& e, PreventivoInCorso& s,
                                          GestRecordset& recs, ValoriTestata& v) {
    const bool raggruppa = Uguale(s.msRagOrd, "S") || Uguale(s.msRagOrd, "C");
    const QString sql =
        raggruppa ? PrepSqlRicercaTestata(e, s, recs, v.cambio, v.lingua)
                  : QStringLiteral("select * from ") + s.msTabTesta + QStringLiteral(" where 1=2");
    s.msKeyTesDoc = recs.ApriRs(e.Azienda().db, s.msKeyTesDoc, sql, false, kRsModificabile);
    // The header is new when msRagOrd is "N" or no header matched the search.
    v.nuova = Uguale(s.msRagOrd, "N") || recs.NessunRecord(s.msKeyTesDoc);
}

bool TestataEvasione::CreaONumeraTestata(scEvaPrev& e, PreventivoInCorso& s, GestRecordset& recs,
                                         ValoriTestata& v) {
    if (!v.nuova) {
        // A joined header keeps the number of the row found.
        v.numRif = recs.LeggiCampo(s.msKeyTesDoc, u"NumRif").intero();
        return true;
    }
    Passo(e, kPasso + QStringLiteral(": Creazione nuova testata"));
    ErroreCorrente ultimo;
    bool inserita = false;
    for (int i = 0; i < kTentativiTestata && !inserita; ++i) {
        try {
            recs.Aggiungi(s.msKeyTesDoc);
            recs.ScriviCampo(s.msKeyTesDoc, u"Anno", e.oiAnno);
            v.numRif = ProssimoNumero(e.Azienda(), e.oiAnno, s.msTabTesta, QStringLiteral("NumRif"),
                                      false);
            recs.ScriviCampo(s.msKeyTesDoc, u"NumRif", v.numRif);
            recs.ScriviCampo(s.msKeyTesDoc, u"DataRif", e.otDataEvasione);
            recs.Aggiorna(s.msKeyTesDoc);
            recs.Riaggiorna(s.msKeyTesDoc);
            inserita = true;
        } catch (...) {
            // Above all a number another workstation stored meanwhile: a fresh one. A lost
            // connection is no such thing, and no retry helps.
            ultimo = ErroreCorrente::Leggi();
            // After a lost connection no further attempt is made.
            if (ConnessionePersa(ultimo.numero)) {
                break;
            }
        }
    }
    if (!inserita) {
        // Only the last attempt's error is logged.
        AggiungiErrore(e, ultimo.numero, ultimo.descrizione);
        return false;
    }
    // Remembered for DopoDettagli, which deletes the header if no rows follow.
    m_annoNuova = e.oiAnno;
    m_numNuova = v.numRif;
    return true;
}

bool TestataEvasione::BloccaTestata(scEvaPrev& e, PreventivoInCorso& s, GestRecordset& recs,
                                    const ValoriTestata& v) {
    // Only a lock this run took itself counts as ours: a row of the same user left by another
    // session is as busy as anyone else's.
    const QString tenuto = LockDocTenuto(e, s.msTipoLock, e.oiAnno, v.numRif);
    if (!tenuto.isEmpty() && RsLock().Aperto(tenuto)) {
        s.msKeyLockDoc = tenuto;
        return true;
    }
    QString chiave;
    bool nuovo = true;
    // Output values of BloccaRecord. utente receives the holder named in the busy message.
    QString utente, gestione = QStringLiteral("5"), varie, statoLetto;
    const int16_t esito = BloccaRecord(
        e.Azienda(), QStringLiteral("0"), s.msTipoLock, e.oiAnno, v.numRif, nuovo, false, chiave,
        QStringLiteral("La fattura"), utente, gestione, varie, false, QStringLiteral("P"),
        recs.LeggiCampo(s.msKeyPre, u"PreVenTest.Anno").intero16(),
        recs.LeggiCampo(s.msKeyPre, u"PreVenTest.NumRif").intero(), 0, statoLetto);
    // The key is kept even when the lock fails, so it reaches the engine with the header's.
    s.msKeyLockDoc = chiave;
    if (esito == BloccoOccupato || esito == BloccoRifiutato) {
        // Asked once the quote is rolled back; "Riprova" converts it again.
        RiprovaDopoAnnullo(e, QStringLiteral("Doc. in uso da ") + utente);
        return false;
    }
    // Any result other than busy, refused or error counts as locked.
    if (esito == BloccoErrore) {
        QString descrizione;
        const int numero = UltimoErroreBlocco(&descrizione);
        AggiungiErrore(e, UtilDbase::CodiceErrore(numero),
                       QStringLiteral("Doc. n.rif %1 anno %2 errore nel loccaggio della "
                                      "testata fattura: ")
                               .arg(v.numRif)
                               .arg(e.oiAnno) +
                           descrizione);
        return false;
    }
    return true;
}

void TestataEvasione::ScriviCampiTestata(const scEvaPrev& e, const PreventivoInCorso& s,
                                         GestRecordset& recs, const ValoriTestata& v) {
    // A new header receives all its values. A joined one is reset unless the document type is "O",
    // in which case it is left as it is.
    recs.Modifica(s.msKeyTesDoc);
    if (v.nuova) {
        ScriviValoriTestata(e, s, recs, v.cambio);
    } else if (!Uguale(e.osDocEvaTipo, "O")) {
        ReimpostaTestataUnita(s, recs);
    }
}

QString TestataEvasione::ScriviNoteEDichIntenti(scEvaPrev& e, const PreventivoInCorso& s,
                                                GestRecordset& recs, const ValoriTestata& v) {
    QString segno;
    // ScriviNoteTestata fills segno, which the charge rows of a new invoice receive later.
    ScriviNoteTestata(e, s, recs, v.nuova, segno);
    // Only invoices ("F") get the intent-declaration note.
    if (!Uguale(e.osDocEvaTipo, "F")) {
        return segno;
    }
    const Variant codice = recs.ValoreCampo(s.msKeyPre, u"PreVenTest.PdcDicIntenti");
    const EsitoDichIntenti nota = PrepTestoDichIntenti(
        e.Azienda(), recs.LeggiCampo(s.msKeyPre, u"PreVenTest.GruppoCli").testo(),
        recs.LeggiCampo(s.msKeyPre, u"PreVenTest.MastroCli").testo(),
        recs.LeggiCampo(s.msKeyPre, u"PreVenTest.ContoCli").testo(),
        recs.LeggiCampo(s.msKeyPre, u"PianoConti.DicIntenti").testo(),
        QStringLiteral("DichIntentiTab"), QString(),
        codice.isVuotoONull() ? Variant(int32_t{0}) : codice);
    if (nota.Riuscito()) {
        recs.ScriviCampo(s.msKeyTesDoc, u"ElePdcDicIntenti", nota.testo);
    } else {
        // The note keeps what it held: an empty one would look like a valid answer.
        AggiungiErrore(e, nota.numErr, nota.descrErr);
    }
    return segno;
}

void TestataEvasione::SalvaERegistraTestata(const scEvaPrev& e, const PreventivoInCorso& s,
                                            GestRecordset& recs, const ValoriTestata& v) {
    // The header, with its notes, is stored before the document is registered in DocDaElab.
    recs.Aggiorna(s.msKeyTesDoc);
    const QString& kDoc = s.msKeyDocDaElab;
    // Registers the document once. If its row already exists for this run, as for a joined header
    // found again, nothing is added.
    if (!recs.NessunRecord(kDoc) && recs.CercaPrimo(kDoc, CriteriDocDaElab(e, v.numRif))) {
        return;
    }
    recs.Aggiungi(kDoc);
    recs.ScriviCampo(kDoc, u"Utente", UtenteRun(e.Azienda()));
    recs.ScriviCampo(kDoc, u"Programma", gsKeyPrg + gsKeySec);
    recs.ScriviCampo(kDoc, u"Anno", e.oiAnno);
    recs.ScriviCampo(kDoc, u"NumReg", v.numRif);
    recs.ScriviCampo(kDoc, u"DataOraEvas", Data::daQDateTime(QDateTime::currentDateTime()));
    recs.ScriviCampo(kDoc, u"Comando", QStringLiteral("C"));
    recs.Aggiorna(kDoc);
}

void TestataEvasione::AggiungiSpeseNuovaFattura(scEvaPrev& e, const PreventivoInCorso& s,
                                                GestRecordset& recs, const ValoriTestata& v,
                                                const QString& segno) {
    // Only a newly created invoice gets charge rows here.
    if (!Uguale(e.osDocEvaTipo, "F") || !v.nuova) {
        return;
    }
    const auto tes = [&](const char16_t* campo) {
        return recs.LeggiCampo(s.msKeyTesDoc, QStringView(campo)).testo();
    };
    // The account as "gruppo-mastro-conto".
    const QString conto = tes(u"GruppoCli") + u'-' + tes(u"MastroCli") + u'-' + tes(u"ContoCli");
    int32_t numErr = 0;
    QString descrErr;
    const ContestoAzienda& az = e.Azienda();
    AggSpeseBancarie(az, s.msTabSpese, e.oiAnno, v.numRif, QString(), segno, QString(), conto,
                     QString(), tes(u"Pagamento"), QString(), tes(u"Moneta"), tes(u"Iva"), numErr,
                     descrErr);
    // Each charge procedure logs its own failure, so a bank-charge error does not stop the stamp
    // charges.
    if (numErr > 0) {
        AggiungiErrore(e, numErr, descrErr);
    }
    // Cleared so that the stamp call's report cannot be mistaken for the previous one.
    numErr = 0;
    descrErr.clear();
    AggSpeseBolli(az, s.msTabSpese, e.oiAnno, v.numRif, QString(), segno, QString(), conto,
                  QString(), tes(u"Pagamento"), QString(), tes(u"Moneta"), QString(), numErr,
                  descrErr);
    if (numErr > 0) {
        AggiungiErrore(e, numErr, descrErr);
    }
}

bool TestataEvasione::DopoDettagli(scEvaPrev& e, int16_t piRigheCreate, bool& pbEsci) {
    // Acts only when no detail row was created and this call created the header. It returns true
    // only when the header was deleted.
    if (piRigheCreate > 0 || m_numNuova == 0) {
        return false;
    }
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    const int16_t anno = m_annoNuova;
    const int32_t numRif = m_numNuova;
    // Cleared before the work, so neither a later call nor a failure deletes the same header
    // twice.
    m_annoNuova = 0;
    m_numNuova = 0;
    try {
        Passo(e, kPasso + QStringLiteral(": Eliminazione testata senza righe"));
        const BaseDati& db = e.Azienda().db;
        const QString chiave = QStringLiteral(" where Anno = ") + Lett(anno, kTipoIntero) +
                               QStringLiteral(" and NumRif = ") + Lett(numRif, kTipoLungo);
        // Charge rows go first, and only when the charge table exists.
        if (!s.msTabSpese.isEmpty() && db.EsisteTabella(s.msTabSpese)) {
            db.EseguiSql(QStringLiteral("delete from ") + s.msTabSpese + chiave);
        }
        // The header's recordset is closed before its row is deleted by SQL.
        recs.ChiudiRs(s.msKeyTesDoc);
        db.EseguiSql(QStringLiteral("delete from ") + s.msTabTesta + chiave);
        const QString& kDoc = s.msKeyDocDaElab;
        if (!recs.NessunRecord(kDoc) && recs.CercaPrimo(kDoc, CriteriDocDaElab(e, numRif))) {
            recs.Elimina(kDoc);
            // Repositions the DocDaElab recordset after its row is removed.
            recs.MuoviPrimo(kDoc);
        }
        // s is const here, so the lock is released through a copy of its key.
        QString lock = s.msKeyLockDoc;
        SbloccaRecord(&lock, true);
        return true;
    } catch (...) {
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        AggiungiErrore(e, UtilDbase::CodiceErrore(errore.numero), errore.descrizione);
        pbEsci = true;
        return false;
    }
}
