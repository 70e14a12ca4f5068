// The connection splash window and its version lines.
#include "frame/frmConn.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "common/PiattaformaFinta.h"
#include "frame/StatoFrame.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>

namespace {

// Installs a fake host as gMenuClient for each test, put back when it ends, and unloads the splash
// window in TearDown so every test starts with none loaded.
class Splash : public ::testing::Test {
protected:
    void TearDown() override { frmConn::Scarica(); }
    MenuClientFinto host;
    GlobaleProva<MenuClient*> collegamento{gMenuClient, &host};
};

}  // namespace

TEST_F(Splash, VersionLinesFromTheHost) {
    GlobaleProva<QString> programma(gsTitoloPrg, "Evasione Preventivi");
    host.parametri.insert("Versione", Variant("4.2.1"));
    host.parametri.insert("DataVersione", Variant("14/12/2026"));
    // MostraVersione loads the window without showing it, asks the host for Versione then
    // DataVersione in that order, and appends each value to its label's fixed prefix.
    MostraVersione(true, true);
    frmConn* f = frmConn::Caricata();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isVisible());  // loaded, not shown
    EXPECT_EQ(f->windowTitle(), "Connessione al database");
    EXPECT_EQ(f->labTitolo->text(), "Evasione Preventivi");
    EXPECT_EQ(f->labVersione->text(), "Versione 4.2.1");
    EXPECT_EQ(f->LabDataVer->text(), "del 14/12/2026");
    for (QWidget* w : {static_cast<QWidget*>(f->labTitolo), static_cast<QWidget*>(f->labVersione),
                       static_cast<QWidget*>(f->LabDataVer), static_cast<QWidget*>(f->imgLogo),
                       static_cast<QWidget*>(f->imgAccess)}) {
        EXPECT_TRUE(w->isVisibleTo(f)) << w->objectName().toStdString();
    }
    EXPECT_FALSE(f->imgOracle->isVisibleTo(f));
    EXPECT_EQ(host.chiamate,
              QStringList({"LeggiParametro|Versione", "LeggiParametro|DataVersione"}));
}

TEST_F(Splash, EmptyHostValuesLeaveThePrefixesAlone) {
    // With the second argument false imgAccess is hidden while imgLogo stays; a host holding no
    // parameters leaves only the prefixes in the labels.
    MostraVersione(true, false);
    frmConn* f = frmConn::Caricata();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->labVersione->text(), "Versione ");
    EXPECT_EQ(f->LabDataVer->text(), "del ");
    EXPECT_FALSE(f->imgAccess->isVisibleTo(f));
    EXPECT_TRUE(f->imgLogo->isVisibleTo(f));
}

TEST_F(Splash, OneWindowCentredAndFreshAfterEachUnload) {
    auto schermo = InstallaSchermo(1024, 768);
    frmConn& f = frmConn::Carica();
    // While the window is loaded, Carica hands back the same instance rather than building
    // another.
    EXPECT_EQ(&frmConn::Carica(), &f);
    // QRect's centre rounds down, so an even width puts it one pixel left of 512: a 400-wide
    // window spans 312..711, centre 511.
    EXPECT_EQ(f.geometry().center().x(), 1024 / 2 - (f.width() % 2 == 0 ? 1 : 0));
    f.txtNomeDb->setText("Caricamento maschera");
    frmConn::Scarica();
    EXPECT_EQ(frmConn::Caricata(), nullptr);
    // Unloading a window that is not loaded changes nothing.
    frmConn::Scarica();
    // After the unload Carica builds a new window, so the text set earlier is gone.
    EXPECT_EQ(frmConn::Carica().txtNomeDb->text(), "");
}

TEST_F(Splash, AMissingHostIsAnError) {
    // With no host MostraVersione throws Errore ErrHostNonAttivo; FAIL catches a call that returns
    // instead of throwing.
    gMenuClient = nullptr;
    try {
        MostraVersione(true, true);
        FAIL();
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErrHostNonAttivo);
    }
}
