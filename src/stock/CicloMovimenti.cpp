/*
 * Runs the loop that posts a stock movement's staged rows, or takes back rows already posted.
 * Ciclo reads the header with its reason and opens the row selection. When posting, it also opens
 * an empty recordset that receives the posted copies. It then starts the shared progress display
 * and computes the expense basis. Each row goes through the installable row function in its own
 * transaction. Rows the database reports locked or changed are retried. A row that still fails is
 * remembered by identity and skipped, and every pass restarts from the first row still left. The
 * free functions build the selections and start the two loops.
 */
#include "stock/CicloMovimenti.h"

#include "company/ContestoAzienda.h"
#include "frame/ConfrontaValori.h"
#include "frame/MostraErrore.h"
#include "frame/MsgCom.h"
#include "frame/Riquadri.h"
#include "frame/Transazioni.h"
#include "stock/AggiornaMovimento.h"
#include "stock/ErrAggMov.h"
#include "stock/RigaMov.h"
#include "stock/TotaliMovMag.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/IndicatoreAvanz.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

#include <set>

namespace {

// The function-local static holds the installed row function; while it is empty, PostaRiga uses
// AggiornaRigaMov.
FnRigaMov& RigaInstallata() {
    static FnRigaMov fn;
    return fn;
}

// pdBaseRipart and psModoRipart are non-const references the row function may change, which is why
// Riga hands it copies.
void PostaRiga(const ContestoAzienda& az, const QString& psModo, GestRecordset& pgRecs,
               const QString& psMovTes, const QString& psMovDett, const QString& psTipoRiga,
               double& pdBaseRipart, QString& psModoRipart, QStringList* pcAvvisi) {
    if (RigaInstallata()) {
        RigaInstallata()(az, psModo, pgRecs, psMovTes, psMovDett, psTipoRiga, pdBaseRipart,
                         psModoRipart, pcAvvisi);
    } else {
        AggiornaRigaMov(az, psModo, pgRecs, psMovTes, psMovDett, psTipoRiga, pdBaseRipart,
                        psModoRipart, pcAvvisi);
    }
}

QString L(const Variant& v) {
    return UtilDbase::FormattaSql(v);
}

QString Testo(const Variant& v) {
    return v.isVuotoONull() ? QString() : v.testo().trimmed();
}

// Automatic attempts per row on locked or changed data before the user is asked whether to retry.
constexpr int kTentativi = 10;
const QString kRigaDettaglio = QStringLiteral("Righe di dettaglio");
const QString kRigaLivelli = QStringLiteral("Righe dei livelli");

// One call of a loop: posting (staged rows into the movement tables) or un-posting.
class Ciclo {
public:
    // m_tab is the table that qualifies the selection's fields: the staged "App" tables when
    // posting, the posted tables when taking back. m_dett and m_tes are references, so the keys
    // opened here reach the caller.
    Ciclo(const ContestoAzienda& az, bool posta, int16_t anno, int32_t numReg, GestRecordset& recs,
          QString& dett, const QString& tipo, bool inElab, QString& tes, EsitoAggMov* esito)
        : m_az(az),
          m_posta(posta),
          m_anno(anno),
          m_numReg(numReg),
          m_recs(recs),
          m_dett(dett),
          m_tipo(tipo),
          m_dettaglio(Uguale(tipo, "D")),
          m_inElab(inElab),
          m_tes(tes),
          m_esito(esito),
          m_tab(
              m_posta
                  ? (m_dettaglio ? QStringLiteral("MovMagDettApp") : QStringLiteral("MovMagLivApp"))
                  : (m_dettaglio ? QStringLiteral("MovMagDett") : QStringLiteral("MovMagLiv"))) {}

    // Returns the header's error code, the preparation's error code, or the code of a failed
    // re-read of the selection. Otherwise it returns 0; rows that failed alone leave it at 0.
    int32_t Esegui();

private:
    int32_t Prepara();
    // Opens the rows still to do under the selection's key (a new key when none is given).
    void ApriRighe(const QString& chiave);
    // Posts or takes back the current row, with its retries: true once committed.
    bool Riga();
    // The row's identity within the selection (RigLiv, and the levels of a level row).
    QString Identita();
    // Stands on the first row of the selection that has not failed (Eof when none is left).
    void PrimaDaFare();
    // Stands again on the row of that identity, if it is still in the selection.
    void Ritrova(const QString& identita);
    void ChiudiAvanz();
    void Fallita(const QString& testo);

    const ContestoAzienda& m_az;
    const bool m_posta;
    const int16_t m_anno;
    const int32_t m_numReg;
    GestRecordset& m_recs;
    QString& m_dett;
    const QString m_tipo;
    const bool m_dettaglio;
    const bool m_inElab;
    QString& m_tes;
    EsitoAggMov* m_esito;
    const QString m_tab;

    // Key of the empty selection that receives copies of posted rows; it is opened only when
    // posting.
    QString m_vuoto;
    QString m_testo;
    // Expense basis used for every row. It stays 0 when the header has no expenses.
    double m_base = 0;
    QString m_modoRipart;
    // Identities of the rows that failed in this call. PrimaDaFare passes over them, so a failing
    // row is neither retried forever nor allowed to stop the rows after it.
    std::set<QString> m_fallite;
};

// When posting, the staged selection opens under a new key. When taking back, it reuses the
// caller's key in m_dett. The row count taken next sets the progress maximum.
int32_t Ciclo::Prepara() {
    ApriRighe(m_posta ? QString() : m_dett);
    if (m_posta) {
        m_vuoto = m_recs.ApriRs(
            m_az.db, {},
            PrepSqlVuotoMov(m_tipo, QStringLiteral("MovMagDett"), QStringLiteral("MovMagLiv")),
            false, kRsModificabile);
    }
    m_testo = (m_posta ? QStringLiteral("Aggiornamento movimenti in corso: ")
                       : QStringLiteral("Disaggiornamento movimenti in corso: ")) +
              (m_dettaglio ? kRigaDettaglio : kRigaLivelli);
    const QString titolo = m_posta ? QStringLiteral(" Aggiornamento Movimenti")
                                   : QStringLiteral(" Disaggiornamento Movimenti");
    const int32_t n = m_recs.NumRecord(m_dett);
    IndicatoreAvanz& avanz = AvanzMovimenti();
    // Inside an elaboration the display is placed in that window with its maximum. Otherwise it
    // starts on its own and gets its maximum afterwards.
    if (m_inElab) {
        QWidget* finestra = FinestraInElab();
        avanz.AvviaInForm(finestra, n, titolo, 0, true, true, 16, QString());
    } else {
        avanz.Avvia(0, titolo, 0, true, true, 16, titolo, 2, true);
        avanz.ImpostaMassimo(n, 0);
    }
    int32_t zero = 0;
    avanz.Valore(zero, m_testo);

    // The expense basis: the staged rows' total, before any of them leaves staging.
    if (m_posta) {
        const Variant spese = m_recs.ValoreCampo(m_tes, u"MovMagTes.ImportoSpese");
        // A basis is computed only when the header's expenses differ from 0. Otherwise m_base
        // stays 0 and m_modoRipart stays empty.
        if (ConfrontaValori(Variant(UtilDbase::Valore(spese)), Variant(0.0), -8) != 0) {
            m_modoRipart =
                m_az.LeggiPersonal(QStringLiteral("Magazzino"),
                                   QStringLiteral("RipartSpesePercVal"), QStringLiteral("V"))
                    .testo();
            QString errore;
            // The year and number for the total come from the header's own fields, and errore
            // reports a total that could not be computed.
            const Variant base =
                TotaliMovMag(m_az, Testo(m_recs.ValoreCampo(m_tes, u"MagCausali.RipartSpese")),
                             UtilDbase::Intero(m_recs.ValoreCampo(m_tes, u"MovMagTes.Anno")),
                             static_cast<int32_t>(
                                 UtilDbase::Valore(m_recs.ValoreCampo(m_tes, u"MovMagTes.Numreg"))),
                             QStringLiteral("App"), &errore);
            if (!errore.isEmpty()) {
                // Posting with a basis of 0 would leave every row without its expenses.
                throw Errore(ErrDriver,
                             errore + QStringLiteral("\nTotale per la ripartizione delle spese "
                                                     "non calcolato: movimento non aggiornato"),
                             QStringLiteral("AggiornaMovimenti"));
            }
            m_base = UtilDbase::Valore(base);
        }
    }
    return 0;
}

// One query serves both modes, on the staged or the posted tables. Passing the current key reopens
// the selection under it, which the re-read in Esegui relies on.
void Ciclo::ApriRighe(const QString& chiave) {
    const QString tabDett =
        m_posta ? QStringLiteral("MovMagDettApp") : QStringLiteral("MovMagDett");
    const QString tabLiv = m_posta ? QStringLiteral("MovMagLivApp") : QStringLiteral("MovMagLiv");
    m_dett = m_recs.ApriRs(m_az.db, chiave,
                           PrepSqlRigheMov(m_az, m_anno, m_numReg, m_tipo, tabDett, tabLiv), false,
                           kRsModificabile);
}

int32_t Ciclo::Esegui() {
    // A header already open under m_tes is reused. Any code of 1 or more ends the call before rows
    // are opened or the display is shown.
    const int32_t rc = LeggiTestMovCausale(m_az, m_anno, m_numReg, m_recs, m_tes);
    if (rc >= 1) {
        return rc;
    }
    try {
        Prepara();
    } catch (...) {
        // The error is captured first, so its number is the one returned. Recordsets are closed
        // here only when posting, because taking back leaves m_dett to the caller.
        const ErroreCorrente e = ErroreCorrente::Leggi();
        MostraErrore(std::nullopt, std::nullopt, QString(), QString());
        if (m_esito) {
            m_esito->messaggi << TestoErrore(std::nullopt, std::nullopt, QString(), QString());
        }
        ChiudiAvanz();
        if (m_posta) {
            m_recs.ChiudiRs(m_dett);
            m_recs.ChiudiRs(m_vuoto);
        }
        // An error with number 0 still returns ErrDriver, so the caller never sees 0 after an
        // exception.
        return e.numero != 0 ? UtilDbase::CodiceErrore(e.numero) : ErrDriver;
    }

    int32_t fatte = 0;
    int32_t esito = 0;
    // Each pass handles the first row not yet failed. A committed row is deleted from the
    // selection and a failed one joins m_fallite, so every pass shrinks the rows left to do.
    // Example: with three rows where the second fails, the passes handle rows 1, 2 and 3, and then
    // PrimaDaFare reaches Eof.
    PrimaDaFare();
    while (!m_recs.Eof(m_dett)) {
        ++fatte;
        try {
            AvanzMovimenti().Valore(fatte, m_testo);
        } catch (...) {
            // Only the display failed: the row is posted all the same.
            MostraErrore(std::nullopt, std::nullopt, QString(), QString());
        }
        // The identity is taken before Riga so that the failed row is remembered even when Riga
        // could not bring the cursor back to it.
        const QString identita = Identita();
        if (!Riga()) {
            m_fallite.insert(identita);
        }
        try {
            PrimaDaFare();
        } catch (...) {
            MostraErrore(std::nullopt, std::nullopt, QString(), QString());
            // What is left to do is what the tables hold: read again, the loop goes on with
            // it. When even that fails the loop stops here rather than failing again and again.
            try {
                ApriRighe(m_dett);
                PrimaDaFare();
            } catch (...) {
                const ErroreCorrente e = ErroreCorrente::Leggi();
                MostraErrore(std::nullopt, std::nullopt, QString(), QString());
                esito = e.numero != 0 ? UtilDbase::CodiceErrore(e.numero) : ErrDriver;
                break;
            }
        }
    }
    // When taking back, m_dett stays open for the caller.
    if (m_posta) {
        m_recs.ChiudiRs(m_dett);
        m_recs.ChiudiRs(m_vuoto);
    }
    ChiudiAvanz();
    return esito;
}

bool Ciclo::Riga() {
    // Posting counts attempts from 1 and taking back from 0. Posting therefore makes at most 10
    // automatic attempts and taking back at most 11 before the user is asked.
    int tentativo = m_posta ? 1 : 0;
    const QString identita = Identita();
    for (;;) {
        QStringList avvisi;
        int numero = 0;
        QString descrizione;
        // The transaction scope is declared outside the try so the failure path below can roll it
        // back.
        AmbitoTrans ambito;
        try {
            ambito = m_az.db.IniziaTrans();
            // Fresh copies for each attempt, so whatever the row function does to them does not
            // carry over to the next row or retry. Taking back passes -1 and an empty mode.
            double base = m_posta ? m_base : -1;
            QString modo = m_posta ? m_modoRipart : QString();
            PostaRiga(m_az, m_posta ? QStringLiteral("A") : QStringLiteral("D"), m_recs, m_tes,
                      m_dett, m_tipo, base, modo, &avvisi);
            if (m_posta) {
                // When posting, the staged row is copied to the posted table and then deleted from
                // staging, both in the row's transaction, so a failure leaves it staged.
                m_recs.CopiaRiga(m_dett, m_vuoto, true, true, false);
            }
            m_recs.Elimina(m_dett);
            // Level 1 means this is the outermost transaction; it must be read before
            // ConfermaTransazione ends it.
            const bool esterna = ambito.Livello() == 1;
            ConfermaTransazione(ambito);
            // Price lists that could not be set, now that the row's transaction has ended
            // (inside a caller's transaction they go into the result).
            for (const QString& avviso : avvisi) {
                // Without m_esito, the warnings of a nested transaction are dropped.
                if (esterna) {
                    MsgBoxSistema(avviso, PulsantiBox::Ok, IconaBox::Esclamazione);
                } else if (m_esito) {
                    m_esito->messaggi << avviso;
                }
            }
            return true;
        } catch (...) {
            const ErroreCorrente e = ErroreCorrente::Leggi();
            numero = e.numero;
            descrizione = e.descrizione;
        }
        // Undoes everything the attempt did: its postings, the copy and the deletion.
        ambito.AnnullaSilenzioso();
        // The rollback may have read the selection again: back to the row that failed.
        Ritrova(identita);
        const int codice = UtilDbase::CodiceErrore(numero);
        // Only locked or changed data is retried; any other error ends the row at once.
        if (codice == ErrDatiBloccati || codice == ErrDatiCambiati) {
            const QString voce = codice == ErrDatiBloccati ? QStringLiteral("Dati bloccati")
                                                           : QStringLiteral("Dati modificati");
            const auto mostra = [&] {
                AvanzMovimenti().Messaggio(m_testo + u'\n' + voce +
                                           QStringLiteral(" tentativo n. ") +
                                           QString::number(tentativo));
            };
            if (tentativo < kTentativi) {
                // A changed-data error while posting shows the attempt number before counting it;
                // the other cases count first. Example, when posting: the first lock shows
                // "tentativo n. 2", and the first change shows "tentativo n. 1".
                if (m_posta && codice == ErrDatiCambiati) {
                    mostra();
                    ++tentativo;
                } else {
                    ++tentativo;
                    mostra();
                }
                // Retries the same row in a new transaction, with the cursor back on it thanks to
                // Ritrova.
                continue;
            }
            const QString domanda =
                (codice == ErrDatiBloccati
                     ? QStringLiteral("Dati in uso da altri: RIPROVARE")
                     : QStringLiteral("Dati modificati da altri: RIPROVARE")) +
                QStringLiteral(
                    "\n(In caso contrario i dati delle sintesi movimenti potrebbero "
                    "non essere giusti)");
            // Yes restarts the count at 1 for another full round of attempts. No marks the row
            // failed.
            if (MsgBoxSistema(domanda, PulsantiBox::SiNo, IconaBox::Domanda) == RispSi) {
                tentativo = 1;
                mostra();
                continue;
            }
            Fallita(QStringLiteral("riga lasciata dall'utente dopo i tentativi (") + voce + u')');
            return false;
        }
        const QString riga = QStringLiteral("Errore (") + QString::number(codice) +
                             QStringLiteral(") ") + descrizione;
        // The error window gets the posted table (MovMagDett or MovMagLiv) in both modes.
        MostraErrAggMov(m_az, riga,
                        m_posta ? QStringLiteral("Errore durante l'Aggiornamento")
                                : QStringLiteral("Errore durante il Disaggiornamento"),
                        m_recs, m_tes, m_dett,
                        m_dettaglio ? QStringLiteral("MovMagDett") : QStringLiteral("MovMagLiv"));
        Fallita(riga);
        return false;
    }
}

// Records nothing without m_esito. Otherwise it counts the row and adds a line built from the
// current row: the movement as "Movimento A/N", the row kind, its RigLiv and, for a level row, its
// two levels.
void Ciclo::Fallita(const QString& testo) {
    if (!m_esito) {
        return;
    }
    ++m_esito->righeFallite;
    QString riga =
        QStringLiteral("Movimento %1/%2, %3, riga %4")
            .arg(m_anno)
            .arg(m_numReg)
            .arg(m_dettaglio ? QStringLiteral("riga di dettaglio")
                             : QStringLiteral("riga dei livelli"))
            .arg(Testo(m_recs.ValoreCampo(m_dett, QString(m_tab + QStringLiteral(".RigLiv")))));
    if (!m_dettaglio) {
        riga +=
            QStringLiteral(" (%1 %2)")
                .arg(
                    Testo(m_recs.ValoreCampo(m_dett, QString(m_tab + QStringLiteral(".Livello1")))),
                    Testo(
                        m_recs.ValoreCampo(m_dett, QString(m_tab + QStringLiteral(".Livello2")))));
    }
    riga += m_posta ? QStringLiteral(" non aggiornata, resta in attesa: ")
                    : QStringLiteral(" non disaggiornata: ");
    m_esito->messaggi << riga + testo;
}

// RigLiv alone identifies a detail row. Level rows share their detail row's RigLiv, so their two
// levels are appended, separated by character 0x1F: RigLiv 3 with levels X and Y gives "3", 0x1F,
// "X", 0x1F, "Y".
QString Ciclo::Identita() {
    QString id = Testo(m_recs.ValoreCampo(m_dett, QString(m_tab + QStringLiteral(".RigLiv"))));
    if (!m_dettaglio) {
        id += u'\x1f' +
              Testo(m_recs.ValoreCampo(m_dett, QString(m_tab + QStringLiteral(".Livello1")))) +
              u'\x1f' +
              Testo(m_recs.ValoreCampo(m_dett, QString(m_tab + QStringLiteral(".Livello2"))));
    }
    return id;
}

// Always starts from the first row, because deletions and re-reads can change positions, and
// passes over the rows in m_fallite.
void Ciclo::PrimaDaFare() {
    m_recs.MuoviPrimo(m_dett);
    while (!m_recs.Eof(m_dett) && m_fallite.count(Identita()) != 0) {
        m_recs.MuoviSucc(m_dett);
    }
}

// Checks the current row first, then scans from the start. When the row is gone, the cursor is
// left at Eof.
void Ciclo::Ritrova(const QString& identita) {
    try {
        if (!m_recs.Eof(m_dett) && Identita() == identita) {
            return;
        }
        for (m_recs.MuoviPrimo(m_dett); !m_recs.Eof(m_dett); m_recs.MuoviSucc(m_dett)) {
            if (Identita() == identita) {
                return;
            }
        }
    } catch (...) {
        // The error window then shows what it can.
    }
}

void Ciclo::ChiudiAvanz() {
    if (m_inElab) {
        AvanzMovimenti().Chiudi();
    }
}

}  // namespace

IndicatoreAvanz& AvanzMovimenti() {
    // Never destroyed: a display left open must not outlive the application's widgets at exit.
    static IndicatoreAvanz* avanz = new IndicatoreAvanz();
    return *avanz;
}

// The swap hands the caller the previous function.
FnRigaMov InstallaRigaMov(FnRigaMov fn) {
    std::swap(RigaInstallata(), fn);
    return fn;
}

QString PrepSqlRigheMov(const ContestoAzienda& az, int16_t piAnno, int32_t plNumReg,
                        const QString& psTipoRiga, const QString& psTabDett,
                        const QString& psTabLiv) {
    const QString& d = psTabDett;
    const QString& l = psTabLiv;
    // Article columns every selection carries for the row posting.
    const QString articoli =
        QStringLiteral(", Articoli.LivGruppo1, Articoli.ArtMag, Articoli.FlagLivLis") +
        QStringLiteral(", Articoli.GruppoForAb, Articoli.MastroForAb, Articoli.ContoForAb");
    QString sql;
    // Detail rows read their own table. Level rows join their detail row on NumReg, Anno and
    // RigLiv to take its Articolo, plus ListDaAgg and ListDaAggClie when the detail table has
    // those columns.
    if (Uguale(psTipoRiga, "D")) {
        sql = QStringLiteral("Select ") + d + QStringLiteral(".*") + articoli +
              QStringLiteral(" from  ") + d + QStringLiteral(" Inner Join Articoli");
    } else {
        sql = QStringLiteral("Select ") + l + QStringLiteral(".*, ") + d +
              QStringLiteral(".Articolo");
        if (az.db.EsisteCampo(d, QStringLiteral("ListDaAgg"))) {
            sql += QStringLiteral(", ") + d + QStringLiteral(".ListDaAgg");
        }
        if (az.db.EsisteCampo(d, QStringLiteral("ListDaAggClie"))) {
            sql += QStringLiteral(", ") + d + QStringLiteral(".ListDaAggClie");
        }
        sql += articoli + QStringLiteral(" from ") + QStringLiteral(" (") + l +
               QStringLiteral(" Inner Join ") + d + QStringLiteral(" ON (") + d +
               QStringLiteral(".NumReg = ") + l + QStringLiteral(".NumReg)") +
               QStringLiteral(" AND (") + d + QStringLiteral(".Anno = ") + l +
               QStringLiteral(".Anno)") + QStringLiteral(" AND (") + d +
               QStringLiteral(".RigLiv = ") + l + QStringLiteral(".RigLiv)") +
               QStringLiteral(") Inner Join Articoli");
    }
    // Both forms join Articoli on the detail table's article and filter on the detail table's Anno
    // and NumReg, so level rows are chosen through their detail row's movement.
    return sql + QStringLiteral(" ON (") + d + QStringLiteral(".Articolo = Articoli.Articolo)") +
           QStringLiteral(" Where ") + d + QStringLiteral(".Anno = ") + L(piAnno) +
           QStringLiteral(" AND ") + d + QStringLiteral(".NumReg = ") + L(plNumReg);
}

QString PrepSqlVuotoMov(const QString& psTipoRiga, const QString& psTabDett,
                        const QString& psTabLiv) {
    // The condition Anno = -1 is what keeps the selection empty while it still carries all the
    // table's columns.
    const QString& t = Uguale(psTipoRiga, "D") ? psTabDett : psTabLiv;
    return QStringLiteral("Select ") + t + QStringLiteral(".* from  ") + t +
           QStringLiteral(" Where ") + t + QStringLiteral(".Anno = -1");
}

int32_t LeggiTestMovCausale(const ContestoAzienda& az, int16_t piAnno, int32_t plNumReg,
                            GestRecordset& pgRecs, QString& psMovTes) {
    // A header already open under psMovTes is reused; the key is assigned only when the header is
    // opened here.
    if (!psMovTes.trimmed().isEmpty() && pgRecs.Aperto(psMovTes)) {
        return 0;
    }
    try {
        psMovTes = pgRecs.ApriRs(
            az.db, {},
            QStringLiteral(
                "Select MovMagTes.*,MagCausali.* from  MovMagTes INNER JOIN MagCausali") +
                QStringLiteral(" ON MovMagTes.MagCausale = MagCausali.MagCausale") +
                QStringLiteral(" Where MovMagTes.anno = ") + L(piAnno) +
                QStringLiteral(" And MovMagTes.numreg = ") + L(plNumReg),
            false, kRsModificabile);
        // The inner join also leaves out a header whose reason is missing, so that case ends here
        // too.
        if (pgRecs.NessunRecord(psMovTes)) {
            // Rows posted without their header and reason would take every value as empty.
            throw Errore(ErrNessunRecord,
                         QStringLiteral("Movimento %1/%2 inesistente o senza causale di magazzino")
                             .arg(piAnno)
                             .arg(plNumReg),
                         QStringLiteral("LeggiTestMovCausale"));
        }
        return 0;
    } catch (...) {
        const ErroreCorrente e = ErroreCorrente::Leggi();
        MostraErrore(std::nullopt, std::nullopt, QString(), QString());
        return e.numero != 0 ? UtilDbase::CodiceErrore(e.numero) : ErrDriver;
    }
}

int32_t AggiornaMovimenti(const ContestoAzienda& az, int16_t piAnno, int32_t plNumReg,
                          GestRecordset& pgRecs, const QString& psTipoRiga, bool pbInElab,
                          QString& psMovTes, EsitoAggMov* pEsito) {
    // Posting opens its selection under a new key kept in this local variable, and the loop closes
    // it.
    QString dett;
    return Ciclo(az, true, piAnno, plNumReg, pgRecs, dett, psTipoRiga, pbInElab, psMovTes, pEsito)
        .Esegui();
}

int32_t DisaggiornaMovimenti(const ContestoAzienda& az, int16_t piAnno, int32_t plNumReg,
                             GestRecordset& pgRecs, QString& psMovDett, const QString& psTipoRiga,
                             bool pbInElab, QString& psMovTes, EsitoAggMov* pEsito) {
    // Taking back reuses the caller's psMovDett as the selection key and leaves it open.
    return Ciclo(az, false, piAnno, plNumReg, pgRecs, psMovDett, psTipoRiga, pbInElab, psMovTes,
                 pEsito)
        .Esegui();
}
