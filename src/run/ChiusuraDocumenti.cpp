// The closing of the documents a normal run produced.
#include "run/ChiusuraDocumenti.h"

#include "company/BloccoRecord.h"
#include "company/ContestoAzienda.h"
#include "run/TotaliPiede.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

#include <memory>
#include <optional>

namespace {

// %1 takes the number and %2 the year, so reference 15 of year 3 reads "Doc. n.rif 15 anno 3 non
// chiuso: ".
QString Documento(int16_t piAnno, int32_t plNumRif) {
    return QStringLiteral("Doc. n.rif %1 anno %2 non chiuso: ").arg(plNumRif).arg(piAnno);
}

}  // namespace

// Each closed document deletes its DocDaElab row, so the loop returns to the first row instead of
// moving on. It ends when no row is left or on the first failure. If pbEsci is already set on
// entry, nothing is closed.
void ChiusuraDocumenti::ChiudiDocumenti(scEvaPrev& e, QString& psKeyDocDaElab, bool& pbEsci) {
    GestRecordset& recs = Recs(e);
    Passo(e, QStringLiteral("Chiusura delle fatture/bolle"));
    if (!recs.NessunRecord(psKeyDocDaElab)) {
        recs.MuoviPrimo(psKeyDocDaElab);
    }
    while (!recs.Eof(psKeyDocDaElab) && !pbEsci) {
        AvanzaProgresso(e);
        const int16_t anno = recs.LeggiCampo(psKeyDocDaElab, u"DocDaElab.Anno").intero16();
        const int32_t numero = recs.LeggiCampo(psKeyDocDaElab, u"DocDaElab.NumReg").intero();
        if (!ChiudiDocumento(e, psKeyDocDaElab, anno, numero)) {
            // This one and those after it stay listed, with their locks, for the recovery.
            pbEsci = true;
            break;
        }
        if (!recs.NessunRecord(psKeyDocDaElab)) {
            recs.MuoviPrimo(psKeyDocDaElab);
        }
    }
    recs.ChiudiRs(psKeyDocDaElab);
}

bool ChiusuraDocumenti::ChiudiDocumento(scEvaPrev& e, const QString& psKeyDocDaElab, int16_t piAnno,
                                        int32_t plNumRif) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    // Only a lock this run still holds is changed and released: after an unlock utility
    // removed it, the row (maybe someone else's by now) stays as it is.
    QString chiaveLock = LockDocTenuto(e, s.msTipoLock, e.oiAnno, plNumRif);
    if (chiaveLock.isEmpty()) {
        AggiungiErrore(e, ErrDatiBloccati,
                       Documento(piAnno, plNumRif) +
                           QStringLiteral("il blocco del documento non è più di questa "
                                          "elaborazione"));
        return false;
    }

    // Declared outside the try so the catch can roll back and close the header recordset;
    // chiaveTesta stays empty until it is opened.
    AmbitoTrans ambito;
    QString chiaveTesta;
    bool lockRilasciato = false;
    try {
        ambito = Azienda(e).db.IniziaTrans();
        bool nuovo = false;
        QString utente, gestione = QStringLiteral("5"), varie, statoLetto;
        // No message of its own: the failure goes into the run log.
        if (BloccaRecord(Azienda(e), QStringLiteral("2"), s.msTipoLock, e.oiAnno, plNumRif, nuovo,
                         false, chiaveLock, QStringLiteral("La fattura"), utente, gestione, varie,
                         false, QString(), 0, 0, 0, statoLetto) != BloccoPreso) {
            QString descrizione;
            const int numero = UltimoErroreBlocco(&descrizione);
            throw Errore(numero != 0 ? numero : ErrDatiBloccati, descrizione,
                         QStringLiteral("ChiudiDocumenti"));
        }

        chiaveTesta =
            recs.ApriRs(Azienda(e).db, QString(), SqlTestata(s, e.osDocEvaTipo, piAnno, plNumRif),
                        false, kRsModificabile);
        // A missing header is an error, since its totals would have nowhere to go.
        if (recs.NessunRecord(chiaveTesta)) {
            throw Errore(ErrNessunRecord,
                         QStringLiteral("testata non trovata in %1").arg(s.msTabTesta),
                         QStringLiteral("ChiudiDocumenti"));
        }

        const ServiziEvasione& servizi = e.Servizi();
        if (!servizi.calcPiede) {
            throw Errore(ErrMembroMancante,
                         QStringLiteral("Operazione non disponibile: scCalcPiedeFat.CalcPiedeFat"),
                         QStringLiteral("scEvaPrev"));
        }
        const bool fattura = Uguale(e.osDocEvaTipo, "F");
        std::unique_ptr<CalcolatorePiede> calc = servizi.calcPiede();
        calc->az = &e.Azienda();
        calc->osTabTesta = s.msTabTesta;
        calc->osTabDett = s.msTabDett;
        calc->osTabLiv = s.msTabLiv;
        calc->osTabSpese = s.msTabSpese;
        int16_t anno = piAnno;
        int32_t numero = plNumRif;
        // Only a non-invoice passes the customer's stamp flag from the join; an invoice passes
        // none to the calculator.
        std::optional<Variant> bolliCliente;
        if (!fattura) {
            bolliCliente = recs.ValoreCampo(chiaveTesta, u"Pianoconti.Bolli");
        }
        calc->CalcPiedeFat(anno, numero, false, -1, bolliCliente);
        // Failure or notices, the calculator's lines go into the run log.
        if (calc->oiNumErrori > 0) {
            AccodaRegistro(e, calc->oiNumErrori, calc->osErrori);
        }
        // A failed footer is logged with number 0, then the header is closed and the transaction
        // rolled back without throwing, so the catch does not log it again.
        if (calc->obFallito) {
            // Totals of a footer that went wrong are not written.
            AggiungiErrore(
                e, 0, Documento(piAnno, plNumRif) + QStringLiteral("errori nel calcolo del piede"));
            recs.ChiudiRs(chiaveTesta);
            ambito.AnnullaSilenzioso();
            return false;
        }

        // Only for invoices whose header Bolli is "S"; a non-zero answer throws with the service's
        // error number and text.
        if (fattura && Uguale(recs.LeggiCampo(chiaveTesta, u"Bolli").testo(), "S")) {
            int32_t numErr = 0;
            QString descErr;
            if (!servizi.bolloFatTestFe) {
                throw Errore(ErrMembroMancante,
                             QStringLiteral("Operazione non disponibile: AggBolloFatTestFe"),
                             QStringLiteral("scEvaPrev"));
            }
            if (servizi.bolloFatTestFe(e.Azienda(), piAnno, plNumRif, QStringLiteral("S"),
                                       calc->odTotBolli.toDouble(), numErr, descErr) != 0) {
                throw Errore(numErr,
                             QStringLiteral("dati del bollo della fattura elettronica: ") + descErr,
                             QStringLiteral("AggBolloFatTestFe"));
            }
        }

        // Totals, row deletion, unlock and commit follow in this order inside the transaction.
        // lockRilasciato is set before the unlock, so a throw from SbloccaRecord or Conferma is
        // handled as a released lock.
        ScriviTotaliPiede(recs, chiaveTesta, *calc, true);
        recs.ChiudiRs(chiaveTesta);

        recs.Elimina(psKeyDocDaElab);
        lockRilasciato = true;
        SbloccaRecord(&chiaveLock, true);
        ambito.Conferma();
        // Dropped from the run's held locks only after the commit succeeded.
        LasciaLockDoc(e, s.msTipoLock, e.oiAnno, plNumRif);
        return true;
    } catch (...) {
        // Read first, before the rollback and the close can replace the current error.
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        ambito.AnnullaSilenzioso();
        recs.ChiudiRs(chiaveTesta);
        if (lockRilasciato) {
            // The rollback put the lock row back; its recordset went with the release, so the
            // row stays behind with the listed document, as after an interrupted run.
            LasciaLockDoc(e, s.msTipoLock, e.oiAnno, plNumRif);
        }
        // A zero error number is logged as ErrDriver.
        AggiungiErrore(e, errore.numero != 0 ? errore.numero : ErrDriver,
                       Documento(piAnno, plNumRif) + errore.descrizione);
        return false;
    }
}

// For a non-invoice, the Left Join keeps a header with no matching Pianoconti row, and its Bolli
// then comes back null. An invoice selects the header columns alone.
QString ChiusuraDocumenti::SqlTestata(const PreventivoInCorso& s, const QString& psDocEvaTipo,
                                      int16_t piAnno, int32_t plNumRif) {
    const QString& t = s.msTabTesta;
    const bool fattura = Uguale(psDocEvaTipo, "F");
    QString sql = QStringLiteral("Select ") + t + QStringLiteral(".*");
    if (!fattura) {
        sql += QStringLiteral(",Pianoconti.Bolli");
    }
    sql += QStringLiteral(" From ") + t;
    if (!fattura) {
        sql += QStringLiteral(" Left Join Pianoconti") + QStringLiteral(" On ") + t +
               QStringLiteral(".GruppoCli = Pianoconti.Gruppo") + QStringLiteral(" And ") + t +
               QStringLiteral(".MastroCli = Pianoconti.Mastro") + QStringLiteral(" And ") + t +
               QStringLiteral(".ContoCli = Pianoconti.Conto");
    }
    return sql + QStringLiteral(" where anno = ") + UtilDbase::FormattaSql(piAnno, kTipoIntero) +
           QStringLiteral(" AND NumRif = ") + UtilDbase::FormattaSql(plNumRif, kTipoLungo);
}
