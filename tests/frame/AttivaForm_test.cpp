// Opening a window by name: the window state, a failed load, the deferred focus after the
// lookup list was hidden, and the deferred close after a start-up failure.
#include "ProgrammaProva.h"
#include "common/TeskAiutoFinto.h"

#include "company/ParametriAzienda.h"

namespace {

using Attivazione = ProgrammaProva;

// Each window made here is named frmProva and reports oiLoadOk 1, the value a successful load
// leaves (compare UnCaricamentoFallitoChiudeSubito, which uses -1).
QWidget* NuovaFinestra() {
    auto* f = new QWidget;
    f->setObjectName("frmProva");
    f->setProperty("oiLoadOk", 1);
    return f;
}

// A window opens maximized only when the call allows a window state and the state chosen is "2".
// gsStatoFinestra is cleared so that the launch object's osTipoForm decides.
TEST_F(Attivazione, LoStatoDellaFinestraSoloConLoStato) {
    Avvia();
    gsStatoFinestra.clear();
    host.lancio.osTipoForm = "2";
    QPointer<QWidget> conStato;
    ASSERT_TRUE(AttivaForm(conStato, NuovaFinestra, "frmProva", true, "", "", "", ""));
    EXPECT_TRUE(conStato->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(riquadri.righe.contains("FORM|frmProva"));
    // The launch parameters reach the window as its osParam property.
    EXPECT_EQ(conStato->property("osParam").toString(), "/H:guida.chm");

    QPointer<QWidget> senzaStato;
    auto altra = [] {
        QWidget* f = NuovaFinestra();
        f->setObjectName("frmAltra");
        return f;
    };
    ASSERT_TRUE(AttivaForm(senzaStato, altra, "frmAltra", false, "", "", "", ""));
    EXPECT_FALSE(senzaStato->windowState() & Qt::WindowMaximized);

    // A number in gsStatoFinestra wins over the launch object's.
    gsStatoFinestra = "0";
    QPointer<QWidget> normale;
    auto terza = [] {
        QWidget* f = NuovaFinestra();
        f->setObjectName("frmTerza");
        return f;
    };
    // gsStatoFinestra "0" keeps this window normal, even though the launch object still says "2".
    ASSERT_TRUE(AttivaForm(normale, terza, "frmTerza", true, "", "", "", ""));
    EXPECT_FALSE(normale->windowState() & Qt::WindowMaximized);
}

TEST_F(Attivazione, UnaFinestraScaricataSiRicaricaNuova) {
    Avvia();
    QPointer<QWidget> f;
    ASSERT_TRUE(AttivaForm(f, NuovaFinestra, "frmProva", false, "", "", "", ""));
    const QPointer<QWidget> prima = f;
    // Unloading defers deletion to the event loop, so the pointer is still set when AttivaForm
    // runs again.
    ASSERT_TRUE(ScaricaForm(f));
    ASSERT_FALSE(f.isNull());  // unloaded, deleted once the event loop runs
    // Given a pointer to an unloaded window, AttivaForm builds a new one instead of reusing it.
    ASSERT_TRUE(AttivaForm(f, NuovaFinestra, "frmProva", false, "", "", "", ""));
    EXPECT_NE(f.data(), prima.data());
    EXPECT_TRUE(f->isVisible());
    // The unloaded window is no longer counted: the new one has index 2 both before and after the
    // old one is deleted.
    EXPECT_EQ(IndiceForm("frmProva"), 2);
    EXPECT_TRUE(Attendi([&prima] { return prima.isNull(); }));
    EXPECT_EQ(IndiceForm("frmProva"), 2);
}

TEST_F(Attivazione, UnCaricamentoFallitoChiudeSubito) {
    Avvia();
    QPointer<QWidget> fallita;
    auto crea = [] {
        QWidget* f = NuovaFinestra();
        f->setProperty("oiLoadOk", -1);
        return f;
    };
    // A load that reports -1 makes AttivaForm return false, ends the process with code 1, and
    // leaves no FORM line.
    EXPECT_FALSE(AttivaForm(fallita, crea, "frmProva", true, "", "", "", ""));
    // At once, not through the timer.
    EXPECT_EQ(fineProcesso, 1);
    EXPECT_TRUE(MaschereCaricate().isEmpty());
    EXPECT_EQ(CodiceUscita(), 1);
    EXPECT_FALSE(riquadri.righe.contains("FORM|frmProva"));
}

// A visible lookup list is sent HideFrm. Focus for the new window then waits on the main window's
// TimVarie, set with flag 1 and the form's name, and the timer stops once it has fired.
TEST_F(Attivazione, DopoLaListaNascostaIlFocusArrivaColTimer) {
    Avvia();
    FinestraAiutoFinta aiuto;
    aiuto.visibile = true;
    gFrmAiuto = &aiuto;
    QPointer<QWidget> f;
    ASSERT_TRUE(AttivaForm(f, NuovaFinestra, "frmProva", false, "", "", "", ""));
    EXPECT_EQ(aiuto.comandi, QStringList{"HideFrm"});
    EXPECT_EQ(gFrmPrincipale->oiFlagVarie, 1);
    EXPECT_EQ(gFrmPrincipale->osNomeForm, "frmProva");
    ASSERT_TRUE(gFrmPrincipale->TimVarie->isActive());
    EXPECT_TRUE(Attendi([] { return !gFrmPrincipale->TimVarie->isActive(); }));
}

// While the parameter form reports obInUso, the requested close (oiChiudi 2) keeps rescheduling
// itself, and both windows stay loaded. Once the form is released, the process ends with code 1.
TEST_F(Attivazione, DopoUnErroreDAvvioLaChiusuraRiprovaOgniTreSecondi) {
    Avvia();
    parametri->setProperty("obInUso", true);
    RichiediChiusura();
    EXPECT_EQ(gFrmPrincipale->oiChiudi, 2);
    // The first attempt after 1 ms is put off: then every 3 s while a window is in use.
    EXPECT_TRUE(Attendi([] { return gFrmPrincipale->timChiudi->interval() == kAttesaRichiesta; }));
    EXPECT_TRUE(gFrmPrincipale->timChiudi->isActive());
    EXPECT_EQ(gFrmPrincipale->oiChiudi, 2);
    EXPECT_EQ(MaschereCaricate().size(), 2);
    parametri->setProperty("obInUso", false);
    EXPECT_TRUE(Attendi([this] { return fineProcesso > 0; }, 5000));
    EXPECT_EQ(CodiceUscita(), 1);
}

}  // namespace
