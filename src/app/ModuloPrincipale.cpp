#include "app/ModuloPrincipale.h"

#include "app/ServiziProgramma.h"
#include "company/AiutoUtilPrg.h"
#include "company/ContestoAzienda.h"
#include "company/ParametriDitta.h"
#include "frame/Agganci.h"
#include "frame/AttivaForm.h"
#include "frame/AvvioProgramma.h"
#include "frame/Chiusura.h"
#include "frame/Collegamenti.h"
#include "frame/GestComandoMenu.h"
#include "frame/Maschere.h"
#include "frame/StatoFrame.h"
#include "run/frmEvasPre.h"
#include "suite/ui/HtmlHelp.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>

namespace {

// The parameter form: the one window this program opens by name.
QPointer<QWidget> gfrmEvasPre;

// The program's event loop while it runs.
QEventLoop* g_ciclo = nullptr;

void ApriFormRichiestaPrg(const QString& psNome, bool pbConStato, const QString& psKeySec,
                          const QString& psKeyLancia, const QString& psKeySecLancia,
                          const QString& psParamLancia) {
    const QString nome = psNome.trimmed();
    if (!nome.isEmpty() && nome.compare(QStringLiteral("frmEvasPre"), Qt::CaseInsensitive) == 0) {
        AttivaForm(
            gfrmEvasPre, [] { return new frmEvasPre(AziendaPrg()); }, nome, pbConStato, psKeySec,
            psKeyLancia, psKeySecLancia, psParamLancia);
        return;
    }
    MessaggioEChiudi(QStringLiteral("La form richiesta e' inesistente"), std::nullopt, true);
}

void ScollegaAzienda() {
    ContestoAzienda& az = AziendaProgramma();
    az.db = BaseDati();
    az.host = nullptr;
}

}  // namespace

void AgganciAzienda(AgganciProgramma& a) {
    // The program's own context, the one its forms and their engines work with: linked to the
    // database and the host link as start-up opens them, unlinked before any route releases
    // them, so that its handle never outlives the connection.
    a.ParametriAzienda = [](const BaseDati& db, MenuClient* host) {
        ContestoAzienda& az = AziendaProgramma();
        az.db = db;
        az.host = host;
        ImpostaParametriPrg(az);
    };
    a.FineCollegamenti = [chiudi = std::move(a.FineCollegamenti)] {
        ScollegaAzienda();
        if (chiudi) {
            chiudi();
        }
    };
    a.TerminaProgramma = [termina = std::move(a.TerminaProgramma)](bool pbTermina) {
        if (pbTermina) {
            ScollegaAzienda();
        }
        if (termina) {
            termina(pbTermina);
        }
    };
    a.CreaComponenteAiuto = CreaUtilPrg;
}

void InstallaAgganciProgramma() {
    AgganciProgramma a;
    a.EseguiComandoMenu = GestComandoMenu;
    a.ApriFormRichiesta = ApriFormRichiestaPrg;
    a.ChiudiTuttoPrg = ChiudiTutto;
    a.ChiudiProgrammaPrg = [](bool& pbSubito) { ChiudiProgramma(pbSubito); };
    a.FineCollegamenti = ChiudiCollegamenti;
    a.TerminaProgramma = TerminaApplicazione;
    a.RitornaAlMenu = AttivaMenu;
    AgganciAzienda(a);
    // Only the program's own loop ends, once the running handler and the waits inside it have
    // returned (a "fine" is answered first): the inner loops of host calls run on undisturbed.
    a.FineProcesso = [] {
        if (g_ciclo) {
            g_ciclo->exit(CodiceUscita());
        }
    };
    InstallaAgganci(std::move(a));
}

void ImpostaProcesso() {
    gsTitoloPrg = QStringLiteral("Evasione Preventivi");
    // The hidden main window keeps the process alive; the close road ends it.
    QApplication::setQuitOnLastWindowClosed(false);
}

void Main() {
    Main(RigaComandoProgramma());
}

void Main(const QString& psRigaComando) {
    InizializzaProgramma(kCodiceProgramma, psRigaComando);
    LeggiDisabTermVisPrz();
}

int EseguiProgramma() {
    return EseguiProgramma(RigaComandoProgramma());
}

int EseguiProgramma(const QString& psRigaComando) {
    // Whichever way the program ends, the help viewers it opened end with it: the program runs
    // its own loop, so nothing of the application's own end (aboutToQuit) is there to do it.
    struct FineHelp {
        ~FineHelp() { ChiudiHtmlHelp(); }
    } fineHelp;
    QEventLoop ciclo;
    InstallaAgganciProgramma();
    InstallaServiziProgramma();
    Main(psRigaComando);
    if (MaschereCaricate().isEmpty()) {
        return CodiceUscita();  // closed during start-up, before the loop ran
    }
    g_ciclo = &ciclo;
    ciclo.exec();
    g_ciclo = nullptr;
    return CodiceUscita();
}
