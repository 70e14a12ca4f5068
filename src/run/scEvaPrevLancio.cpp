// The run control: one call of LanciaEvasionePrev is one run.
#include "frame/FunVarie.h"
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"

#include "company/BloccoRecord.h"
#include "company/CaricaMaschera.h"
#include "company/ContestoAzienda.h"
#include "frame/MsgCom.h"
#include "frame/StatoFrame.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/ui/IndicatoreAvanz.h"
#include "suite/values/ErroreCorrente.h"
#include "suite/values/SenzaErrori.h"

#include <exception>

namespace {

const QString kProgramma = QStringLiteral("scEvaPrev");

// A read-only launch ("/RO" in the host's launch parameters) may look but not convert.
bool LancioHostSolaLettura(const ContestoAzienda& az) {
    return LancioSolaLettura(az.Host().ParametriLancio().osParam);
}

}  // namespace

void scEvaPrev::LanciaEvasionePrev() {
    msPasso = QStringLiteral("Evasione Preventivi");
    osErrori.clear();
    oiNumErrori = 0;
    mvPreventivi.clear();
    try {
        EseguiEvasione();
    } catch (...) {
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        AggiungiErrore(errore.numero, errore.descrizione);
        SenzaErrori([&] { msgCom(osErrori); });
    }

    // Exit section: reached at the end and after every early stop; it goes on whatever fails.
    SenzaErrori([] { Clessidra(false); });
    // Closed whenever it was started (the setup may fail after starting it).
    if (mgAvanz) {
        SenzaErrori([&] { mgAvanz->Chiudi(); });
    }
    // Locks the run still holds: those of quotes it did not convert are released, the ones the
    // manual selection handed over included, however early the run stopped; those of the
    // documents it produced and did not close stay in the table, their recordsets closed.
    SenzaErrori([&] { SbloccaPreventivi(false); });
    SenzaErrori([&] {
        for (const auto& [preventivo, chiave] : mcLockPre) {
            RsLock().ChiudiRs(chiave);
        }
        for (const auto& [doc, chiave] : mcLockDoc) {
            RsLock().ChiudiRs(chiave);
        }
        RsLock().ChiudiRs(msKeyLockDoc);
        RsLock().ChiudiRs(msKeyLockPre);
    });
    mcLockPre.clear();
    mcLockDoc.clear();
    msKeyLockDoc.clear();
    msKeyLockPre.clear();
    // Every recordset of the run closed, the set kept: the steps of the services outlive the
    // run with their keys, which a new set would hand out again to other recordsets of the
    // next run (a manual selection's next group).
    if (mgRecs) {
        mgRecs->ChiudiTutti();
    }
    msKeyPre.clear();
    msKeyDocDaElab.clear();
    msKeyTesDoc.clear();
    msKeyAppoggio.clear();
}

void scEvaPrev::EseguiEvasione() {
    const ContestoAzienda& az = Azienda();
    if (LancioHostSolaLettura(az)) {
        msgCom(QStringLiteral(
            "Programma aperto in sola lettura: l'evasione dei preventivi non è consentita."));
        return;
    }
    if (obEvACorrisp) {
        // Loads the retail set-up for the movement headers. The parameter form tested it
        // already, but it may have changed since: an incomplete set-up starts nothing.
        QString errore;
        if (LetCtrFatDocOrdErr(errore)) {
            msgCom(errore, QStringLiteral("&Ok"));
            return;
        }
    }
    const QString utente = UtenteRun(az);
    CancellaAppoggioTemp(utente, kProgramma);
    bool ripri = false;
    if (!LeggiComuniOK(ripri)) {
        return;
    }
    Clessidra(true);
    msPasso = QStringLiteral("Evasione Preventivi: Selezione Preventivi");
    msDicIntentiVerif = az.LeggiPersonal(QStringLiteral("EvasionePrev"),
                                         QStringLiteral("DicIntentiVerif"), QStringLiteral("V"))
                            .testo();
    mdDivPezziConf = UtilDbase::Valore(az.LeggiPersonal(
        QStringLiteral("Articoli"), QStringLiteral("DivPezziConf"), QStringLiteral("1")));
    mbStDesLunDaDoc = az.LeggiPersonal(QStringLiteral("EvasionePrev"),
                                       QStringLiteral("StDesLunDaDoc"), QStringLiteral("N"))
                          .testo()
                          .compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;

    GestRecordset& recs = Recs();
    IndicatoreAvanz& avanz = Avanz();
    msKeyPre =
        recs.ApriRs(az.db, msKeyPre, PrepSqlSelPre(obEvasManule, 0, 0), false, kRsModificabile);
    msPasso = QStringLiteral("Evasione Preventivi: Controllo elaborazioni in corso");
    msKeyDocDaElab =
        recs.ApriRs(az.db, msKeyDocDaElab,
                    QStringLiteral("Select * from DocDaElab") + QStringLiteral(" Where Utente = ") +
                        Lett(utente, kTipoTesto) + QStringLiteral(" AND Programma = ") +
                        Lett(gsKeyPrg + gsKeySec, kTipoTesto) + QStringLiteral(" AND Anno = ") +
                        Lett(oiAnno, kTipoIntero),
                    false, kRsModificabile);
    if (!recs.NessunRecord(msKeyDocDaElab)) {
        msgCom(
            QStringLiteral("(DocDaElab) Risultano delle elaborazioni interrotte. Lanciare il "
                           "programma di ripristino."));
        return;
    }
    // Only now may an empty selection end the run: a run that left documents listed is told
    // even when no quote is left to convert, or its documents would stay without totals
    // while every run says there is nothing to do.
    if (recs.NessunRecord(msKeyPre)) {
        msgCom(QStringLiteral("Non ci sono Preventivi vendita nell'intervallo"));
        return;
    }
    avanz.ImpostaMassimo(3 * recs.NumRecord(msKeyPre) + 1, 0);
    recs.MuoviPrimo(msKeyPre);
    mlProgresso = 1;

    bool pbEsci = false;
    BloccaPreventivi(pbEsci);
    if (pbEsci) {
        msPasso = QStringLiteral(
            "Evasione Preventivi: Sblocco testate Preventivi dopo un errore in Lock");
        SbloccaPreventivi(true);
    } else {
        avanz.Messaggio(QStringLiteral("Elaborazione Preventivi"));
        for (const PreventivoRun& p : mvPreventivi) {
            ++mlProgresso;
            avanz.Valore(mlProgresso);
            if (!SuPreventivo(p.anno, p.numRif, p.posizione)) {
                // Gone from the selection since it was locked (converted elsewhere meanwhile).
                AggiungiErrore(0, QStringLiteral("Prev. n.rif %1 anno %2 non più tra quelli da "
                                                 "evadere")
                                      .arg(p.numRif)
                                      .arg(p.anno));
                continue;
            }
            ElaboraPreventivo(pbEsci);
            if (pbEsci) {
                break;
            }
        }
    }
    FineEvasione(pbEsci);
    if (!pbEsci) {
        msgCom(QStringLiteral("Elaborazione terminata"), QStringLiteral("&Ok"), std::nullopt,
               std::nullopt, std::nullopt, 80, gbSuona, 600, 24);
    }
}

void scEvaPrev::FineEvasione(bool& pbEsci) {
    GestRecordset& recs = Recs();
    IndicatoreAvanz& avanz = Avanz();
    if (!pbEsci) {
        avanz.ImpostaMassimo(2 * recs.NumRecord(msKeyPre) + recs.NumRecord(msKeyDocDaElab), 0);
        avanz.Valore(mlProgresso, QStringLiteral("Chiusura fatture o bolle"));
        if (!obSoloASaldo && !obEvACorrisp) {
            ChiudiDocumenti(msKeyDocDaElab, pbEsci);
        }
    } else {
        // The quotes the run did not get to are free again; what it produced stays listed.
        SbloccaPreventivi(true);
    }
    recs.ChiudiRs(msKeyPre);
    recs.ChiudiRs(msKeyDocDaElab);
    if (!pbEsci) {
        CancellaAppoggioTemp(UtenteRun(Azienda()), kProgramma);
    }
    avanz.Chiudi();
    Clessidra(false);
    if (oiNumErrori > 0) {
        msgCom(osErrori);
    }
}
