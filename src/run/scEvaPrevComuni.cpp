// The run-wide setup: the stored selection, the target family, the document-type values and
// the progress window.
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"

#include "company/ContestoAzienda.h"
#include "frame/MsgCom.h"
#include "suite/db/GestRecordset.h"
#include "suite/host/MenuClient.h"
#include "suite/ui/IndicatoreAvanz.h"
#include "suite/values/ConfrontaTesti.h"

namespace {

QString Parametro(const ContestoAzienda& az, const QString& nome) {
    return az.Host().LeggiParametro(nome).testo();
}

}  // namespace

// Prepares the run-wide state and returns false to stop the run. A true pbRipri imports the
// staging rows of the menu terminal, or of the run user when none is given; otherwise the rows are
// created anew.
bool scEvaPrev::LeggiComuniOK(bool& pbRipri, const std::optional<QString>& pvTerminaleMenu) {
    msErrori.clear();
    miNumErrori = 0;

    if (pbRipri) {
        const QString utente = pvTerminaleMenu ? *pvTerminaleMenu : UtenteRun(Azienda());
        // An import result of 1 or more, or a creation result above 0, stops the setup before any
        // parameter or table is read.
        if (ImportaAppoggioTemp(utente) >= 1) {
            return false;
        }
    } else if (CreaAppoggioTemp() > 0) {
        return false;
    }

    const ContestoAzienda& az = Azienda();
    // Any value that does not compare equal to "S", the empty one included, becomes "N".
    msGesTaglie = Uguale(Parametro(az, QStringLiteral("Mag.GesTaglie")), "S") ? QStringLiteral("S")
                                                                              : QStringLiteral("N");

    GestRecordset& recs = Recs();
    // Reads six columns of the FattDocumenti row keyed by the target document type; the indexes
    // below follow the order of this list.
    const QStringList tipo = LeggiColonne(
        az, recs, QStringLiteral("FattDocumenti"), QStringLiteral("FattDocumento"), osTipoDocEva,
        {QStringLiteral("Tipo"), QStringLiteral("FattAccomp"), QStringLiteral("PrefRegIva"),
         QStringLiteral("PrezzoDDT"), QStringLiteral("Interno"),
         QStringLiteral("DoveStampoDesLung")});
    osDocEvaTipo = tipo[0];
    msFattAccomp = tipo[1];
    msPrefRegIva = tipo[2];
    msPrezzoDDT = tipo[3];
    msInternoDoc = tipo[4];
    osDoveDesLunga = tipo[5];

    // Sets the four table names and the lock type together, so the target family never mixes
    // tables of two kinds.
    const auto famiglia = [this](const char* testa, const char* dett, const char* liv,
                                 const char* spese, const char* lock) {
        msTabTesta = QLatin1String(testa);
        msTabDett = QLatin1String(dett);
        msTabLiv = QLatin1String(liv);
        msTabSpese = QLatin1String(spese);
        msTipoLock = QLatin1String(lock);
    };
    // Cleared first, so a retail-receipt run with another document type keeps them empty rather
    // than holding an earlier run's names.
    famiglia("", "", "", "", "");
    if (Uguale(osDocEvaTipo, "F")) {
        // A target of type "F" needs the sales VAT prefix in the company parameters before any
        // table is chosen.
        if (Parametro(az, QStringLiteral("Ditta.RegIvaVen")).isEmpty()) {
            msgCom(QStringLiteral("Manca nella tabella ditta il prefisso iva vendite"));
            return false;
        }
        famiglia("FatTest", "FatDett", "FatLiv", "FatSpese", "F");
    } else if (Uguale(osDocEvaTipo, "B")) {
        famiglia("DdtTest", "DdtDett", "DdtLiv", "DdtSpese", "D");
    } else if (Uguale(osDocEvaTipo, "O")) {
        famiglia("OrdVenTest", "OrdVenDett", "OrdVenLiv", "OrdVenSpese", "O");
    } else if (!obEvACorrisp) {
        // Nothing is deleted from the lock table here: the run has taken no lock yet, and the
        // rows of the user's other work are not this run's.
        msgCom(QStringLiteral("Tipo documento di evasione non di tipo fattura,ddt,ordine"));
        return false;
    }

    msCarScarPre.clear();
    // The stock reason comes from the quote's document type; its load/unload sign is looked up
    // only when the reason is non-empty, otherwise it stays cleared.
    const QString causale =
        LeggiColonne(az, recs, QStringLiteral("FattDocumenti"), QStringLiteral("FattDocumento"),
                     osFattDocPre, {QStringLiteral("MagCausale")})[0];
    if (!causale.isEmpty()) {
        msCarScarPre =
            LeggiColonne(az, recs, QStringLiteral("MagCausali"), QStringLiteral("MagCausale"),
                         causale, {QStringLiteral("CarScar")})[0];
    }

    IndicatoreAvanz& avanz = Avanz();
    avanz.AssegnaForm(FinestraInElab());
    avanz.Avvia(0, QStringLiteral(" Evasione Preventivi"), 0, true, true, 24,
                QStringLiteral(" Evasione Preventivi"), 2, true);
    avanz.Funzione23(16, true, false);
    // Valore takes the value by reference, so a named variable holds the zero.
    int32_t zero = 0;
    avanz.Valore(zero, QStringLiteral("Evasione Preventivi in corso"));

    msComeEva = Parametro(az, QStringLiteral("Fat.ComeEva"));
    // All four slots are cleared on every call, so a setting of "N" leaves them empty.
    for (int i = 0; i < 4; ++i) {
        masDescLibTest[static_cast<size_t>(i)].clear();
        masRigaDaEva[static_cast<size_t>(i)].clear();
    }
    if (!Uguale(msComeEva, "N")) {
        for (int i = 1; i <= 4; ++i) {
            // Parameters numbered 1 to 4 fill slots 0 to 3; for example, Fat.DescLibTest1 goes to
            // slot 0.
            masDescLibTest[static_cast<size_t>(i - 1)] =
                Parametro(az, QStringLiteral("Fat.DescLibTest%1").arg(i));
            masRigaDaEva[static_cast<size_t>(i - 1)] =
                Parametro(az, QStringLiteral("Fat.RigaDaEva%1").arg(i));
        }
    }
    // Every false return happens before the progress window starts.
    return true;
}
