#include "ModuloPrincipale.h"

#include "frame/Agganci.h"
#include "frame/AttivaForm.h"
#include "frame/AvvioProgramma.h"
#include "frame/Chiusura.h"
#include "frame/Collegamenti.h"
#include "frame/GestComandoMenu.h"
#include "frame/Provvisori.h"
#include "run/frmEvasPre.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// The parameter form: the one window this program opens by name.
QPointer<QWidget> gfrmEvasPre;

void ApriFormRichiestaPrg(const QString& psNome, bool pbConStato, const QString& psKeySec,
                          const QString& psKeyLancia, const QString& psKeySecLancia,
                          const QString& psParamLancia) {
    const QString nome = psNome.trimmed();
    if (!nome.isEmpty() && nome.compare(QStringLiteral("frmEvasPre"), Qt::CaseInsensitive) == 0) {
        AttivaForm(
            gfrmEvasPre, [] { return new frmEvasPre(); }, nome, pbConStato, psKeySec, psKeyLancia,
            psKeySecLancia, psParamLancia);
        return;
    }
    MessaggioEChiudi(QStringLiteral("La form richiesta e' inesistente"), std::nullopt, true);
}

}  // namespace

void InstallaAgganciProgramma() {
    AgganciProgramma a;
    a.EseguiComandoMenu = GestComandoMenu;
    a.ApriFormRichiesta = ApriFormRichiestaPrg;
    a.ChiudiTuttoPrg = ChiudiTutto;
    a.ChiudiProgrammaPrg = [](bool& pbSubito) { ChiudiProgramma(pbSubito); };
    a.FineCollegamenti = ChiudiCollegamenti;
    a.TerminaProgramma = TerminaApplicazione;
    a.RitornaAlMenu = AttivaMenu;
    // The event loop ends once the running handler has returned (a "fine" is answered first).
    a.FineProcesso = [] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(CodiceUscita()); },
            Qt::QueuedConnection);
    };
    InstallaAgganci(std::move(a));
}

void Main() {
    InizializzaProgramma(kCodiceProgramma);
    LeggiDisabTermVisPrz();
}
