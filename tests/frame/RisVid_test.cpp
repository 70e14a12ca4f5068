// Screen-resolution scaling: the screen factor, the factors read from the INI file, the
// window's factor and its fitting to the screen, and the scaling of windows and controls.
#include "frame/RisVid.h"
#include "common/GlobaleProva.h"
#include "common/PiattaformaFinta.h"
#include "frame/StatoFrame.h"
#include "frame/Windll.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Each test gets a fake 1024x768 screen, an INI file inside a temporary folder, the program key
// EVAPRE and zeroed factors, all put back when it ends.
class Risoluzione : public ::testing::Test {
protected:
    // Truncate mode makes each call replace the whole file, so a case sees only its own keys under
    // the section header.
    void Ini(const QString& righe) {
        QFile f(gsFileIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("[Risoluzione Video]\n" + righe).toUtf8());
    }

    // dir has to stay declared before fileIni, which takes its path from dir while it is being
    // built.
    QTemporaryDir dir;
    // The screen stays installed for as long as the fixture lives; 1024x768 gives the 1.28 screen
    // factor seen in the cases below.
    std::unique_ptr<Installato<Schermo, SchermoFinto>> schermo = InstallaSchermo(1024, 768);
    // The INI files and the program key the factors are read with, and the factors read; put
    // back when the test ends.
    GlobaleProva<QString> fileIni{gsFileIni, dir.filePath("brevix.ini")};
    GlobaleProva<QString> fileIniDb{gsFileIniDb, QString()};
    GlobaleProva<QString> keyPrg{gsKeyPrg, QStringLiteral("EVAPRE")};
    // Zero means "not read", so no factor left over from another test reaches this one.
    GlobaleProva<double> risGenerale{gdRisGenerale, 0};
    GlobaleProva<double> risPersBase{gdRisPersBase, 0};
    GlobaleProva<double> risMsgCom{gdRisMsgCom, 0};
    GlobaleProva<double> risStaVid{gdRisStaVid, 0};
};

// A window as the program designs one: 8-point font, a few controls at fixed places.
class Maschera : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double odRisVidVal MEMBER odRisVidVal)

public:
    // Shown as the property odRisVidVal so AdattaRisoluzione can record the factor it picked; it
    // starts at 0.
    double odRisVidVal = 0;
    QLabel* etichetta = new QLabel("Cliente", this);
    QPushButton* pulsante = new QPushButton("&Ok", this);

    // An 8-point font keeps scaled sizes round: 8 x 1.25 = 10, 8 x 1.5 = 12.
    Maschera() {
        QFont f = font();
        f.setPointSizeF(8);
        setFont(f);
        // Top 60 plus height 540 puts the bottom edge at 600, the figure the taskbar tests rely
        // on.
        setGeometry(0, 60, 600, 540);
        etichetta->setGeometry(20, 40, 100, 20);
        pulsante->setGeometry(200, 400, 120, 30);
    }
};

}  // namespace

// The factor does not follow the width alone: 1366x768 gets the same 1.28 as 1024x768, and an
// unlisted size such as 3x2 gets 1.
TEST(FattoreRisoluzione, TheScreenTable) {
    struct Caso {
        int l, a;
        double fattore;
    };
    for (const Caso c :
         {Caso{800, 600, 1}, Caso{1024, 768, 1.28}, Caso{1280, 1024, 1.6}, Caso{1920, 1080, 1.8},
          Caso{1366, 768, 1.28}, Caso{1280, 800, 1.33}, Caso{640, 480, 0.8}, Caso{3, 2, 1}}) {
        // Each case installs its own screen, which goes away at the end of its loop step.
        auto schermo = InstallaSchermo(c.l, c.a);
        EXPECT_DOUBLE_EQ(FattoreRisoluzione(), c.fattore) << c.l << "x" << c.a;
    }
}

TEST_F(Risoluzione, TheFactorsReadAtStartUp) {
    struct Caso {
        const char* ini;
        double generale, persBase, msgCom, staVid, help;
    };
    // Empty INI: Generale and PersBase stay 0 and the rest take the screen's 1.28. Generale=-2
    // lets PersBase apply, "1,2" is read with a decimal comma, and unset MsgCom, StaVid and Help
    // take PersBase. With PersBase=-2 those fall back to 1.28. In the last case MsgCom=0 gives
    // 1.28 and StaVid=-2 gives Generale's 1.5.
    const Caso casi[] = {
        {"", 0, 0, 1.28, 1.28, 1.28},
        {"Generale=-1\n", -1, -1, -1, -1, -1},
        {"Generale=-2\nPersBase=1,2\n", -2, 1.2, 1.2, 1.2, 1.2},
        {"Generale=-2\nPersBase=-2\nMsgCom=0.9\n", -2, -2, 0.9, 1.28, 1.28},
        {"Generale=-2\nPersBase=0\nHelp=-1\n", -2, 0, 1.28, 1.28, -1},
        // PersBase is read only when Generale is -2.
        {"Generale=1.5\nPersBase=3\nMsgCom=0\nStaVid=-2\n", 1.5, 1.5, 1.28, 1.5, 1.5},
    };
    for (const Caso& c : casi) {
        Ini(c.ini);
        // The Help factor is returned; the other four are left in the globals.
        const double help = LeggiFattoriRisoluzione();
        EXPECT_DOUBLE_EQ(gdRisGenerale, c.generale) << c.ini;
        EXPECT_DOUBLE_EQ(gdRisPersBase, c.persBase) << c.ini;
        EXPECT_DOUBLE_EQ(gdRisMsgCom, c.msgCom) << c.ini;
        EXPECT_DOUBLE_EQ(gdRisStaVid, c.staVid) << c.ini;
        EXPECT_DOUBLE_EQ(help, c.help) << c.ini;
    }
}

TEST_F(Risoluzione, TheWindowFactorByItsKey) {
    struct Caso {
        const char* ini;
        const char* chiave;  // osRisVidKey, or nullptr
        const char* sec;     // osKeySec, or nullptr
        double risultato;    // returned and recorded
        double pdFattore;    // left in pdFattore
    };
    // Generale=-1 returns 1 and leaves pd at -2, and any other Generale applies whatever the key.
    // Under -2 the window's own key wins over the section ("frmX" gives 0.7 even with SEC).
    // Without one, "EVAPRE-" plus the section is looked up, and an empty key with an empty section
    // looks up "EVAPRE-". -1 returns 1 and leaves -1 in pd, but -3 leaves 1.
    const Caso casi[] = {
        {"Generale=-1\n", nullptr, nullptr, 1, -2},
        {"Generale=1.1\n", "frmX", nullptr, 1.1, 1.1},
        {"Generale=-2\nPersBase=0.9\n", nullptr, nullptr, 0.9, 0.9},
        {"Generale=-2\nPersBase=0.9\n", "frmX", nullptr, 0.9, 0.9},
        {"Generale=-2\nPersBase=0.9\nfrmX=-1\n", "frmX", nullptr, 1, -1},
        {"Generale=-2\nPersBase=0.9\nfrmX=0.7\n", "frmX", "SEC", 0.7, 0.7},
        {"Generale=-2\nPersBase=0.9\nEVAPRE-SEC=0.6\n", nullptr, "SEC", 0.6, 0.6},
        {"Generale=-2\nPersBase=0.9\nEVAPRE-=0.5\n", "", "", 0.5, 0.5},
        // A value of the window's own is the screen factor when it is 0; other negatives are 1.
        {"Generale=-2\nPersBase=0.9\nfrmX=0\n", "frmX", nullptr, 1.28, 1.28},
        {"Generale=-2\nPersBase=-2\n", nullptr, nullptr, 1.28, 1.28},
        {"Generale=-2\nPersBase=0.9\nfrmX=-3\n", "frmX", nullptr, 1, 1},
    };
    for (const Caso& c : casi) {
        Ini(c.ini);
        LeggiFattoriRisoluzione();
        QWidget w;
        // A dynamic property is enough for the chosen factor to be written back and read below.
        w.setProperty("odRisVidVal", 0.0);
        if (c.chiave) {
            w.setProperty("osRisVidKey", QString(c.chiave));
        }
        if (c.sec) {
            w.setProperty("osKeySec", QString(c.sec));
        }
        double pd = -2;
        // true only asks for the factor, so w keeps its size here.
        EXPECT_DOUBLE_EQ(AdattaRisoluzione(&w, true, pd), c.risultato) << c.ini;
        EXPECT_DOUBLE_EQ(pd, c.pdFattore) << c.ini;
        EXPECT_DOUBLE_EQ(w.property("odRisVidVal").toDouble(), c.risultato) << c.ini;
    }
    // A window without the members is scaled all the same.
    Ini("Generale=-2\nPersBase=1.2\n");
    LeggiFattoriRisoluzione();
    // Not asking scales the bare widget: 100 x 1.2 = 120 on each side.
    QWidget nuda;
    nuda.resize(100, 100);
    double pd = -2;
    EXPECT_DOUBLE_EQ(AdattaRisoluzione(&nuda, false, pd), 1.2);
    EXPECT_EQ(nuda.size(), QSize(120, 120));
    EXPECT_FALSE(nuda.property("odRisVidVal").isValid());
}

TEST_F(Risoluzione, AScreenFactorFitsTheWindowAboveTheTaskbar) {
    (*schermo)->BarraInBasso(30);
    Ini("");
    LeggiFattoriRisoluzione();
    Maschera m;
    double pd = -2;
    // (60 + 540) x 1.28 = 768 runs past the taskbar's top at 738: 738 / 600 = 1.23.
    EXPECT_DOUBLE_EQ(AdattaRisoluzione(&m, false, pd), 1.23);
    EXPECT_DOUBLE_EQ(pd, 1.23);
    EXPECT_DOUBLE_EQ(m.odRisVidVal, 1.23);
    // 600 x 1.23 = 738 wide and 540 x 1.23 = 664.2, which becomes 664 high.
    EXPECT_EQ(m.size(), QSize(738, 664));
    // The window is not moved.
    EXPECT_EQ(m.pos(), QPoint(0, 60));

    // Too wide for the screen: the width decides.
    (*schermo)->bordo = -1;
    Maschera larga;
    larga.setGeometry(100, 0, 800, 300);
    pd = -2;
    // The right edge is at 100 + 800 = 900, and 900 x 1.28 = 1152 runs past 1024, so the factor
    // becomes 1024 / 900.
    EXPECT_DOUBLE_EQ(AdattaRisoluzione(&larga, false, pd), 1024.0 / 900);
}

TEST_F(Risoluzione, AConfiguredFactorIsCheckedOnlyAgainstAVisibleBottomTaskbar) {
    Ini("Generale=1.5\n");
    LeggiFattoriRisoluzione();
    (*schermo)->BarraInBasso(30);
    (*schermo)->stato = Schermo::kBarraNascostaAuto;
    Maschera m;
    double pd = -2;
    // The taskbar hides itself, so 1.5 stands even though 600 x 1.5 = 900 runs past its top.
    EXPECT_DOUBLE_EQ(AdattaRisoluzione(&m, false, pd), 1.5);
    EXPECT_EQ(m.size(), QSize(900, 810));

    (*schermo)->stato = Schermo::kBarraSempreSopra;
    Maschera alta;
    pd = -2;
    // With the bar always on top, the bottom at 900 is fitted to its top at 738: 738 / 600.
    EXPECT_DOUBLE_EQ(AdattaRisoluzione(&alta, false, pd), 738.0 / 600);
    // Only asked: chosen, recorded, not fitted, not scaled.
    Maschera chiesta;
    pd = -2;
    EXPECT_DOUBLE_EQ(AdattaRisoluzione(&chiesta, true, pd), 1.5);
    EXPECT_DOUBLE_EQ(chiesta.odRisVidVal, 1.5);
    EXPECT_EQ(chiesta.size(), QSize(600, 540));
}

TEST(RidimensionaControlli, WindowControlsAndFonts) {
    Maschera m;
    auto* cornice = new QGroupBox("Filtri", &m);
    cornice->setGeometry(10, 100, 300, 200);
    auto* inCornice = new QLabel("Anno", cornice);
    inCornice->setGeometry(8, 20, 60, 16);
    auto* immagine = new QFrame(&m);  // a picture box keeps its font
    immagine->setGeometry(400, 10, 80, 80);
    auto* linea = new QFrame(&m);
    linea->setFrameShape(QFrame::HLine);
    linea->setGeometry(0, 380, 600, 4);

    // At 1.25 every place and size is multiplied: the window goes from 600x540 to 750x675 and the
    // 8-point fonts become 10.
    RidimensionaControlli(&m, 1.25);
    EXPECT_EQ(m.size(), QSize(750, 675));
    EXPECT_DOUBLE_EQ(m.font().pointSizeF(), 10);
    EXPECT_EQ(m.etichetta->geometry(), QRect(25, 50, 125, 25));
    EXPECT_DOUBLE_EQ(m.etichetta->font().pointSizeF(), 10);
    // 30 x 1.25 = 37.5 is rounded to 38.
    EXPECT_EQ(m.pulsante->geometry(), QRect(250, 500, 150, 38));
    EXPECT_DOUBLE_EQ(m.pulsante->font().pointSizeF(), 10);
    // A control inside a frame: its place within the frame, and its font only once.
    EXPECT_EQ(inCornice->geometry(), QRect(10, 25, 75, 20));
    EXPECT_DOUBLE_EQ(inCornice->font().pointSizeF(), 10);
    EXPECT_DOUBLE_EQ(cornice->font().pointSizeF(), 10);
    // The plain frame keeps its 8-point font, but its place is still scaled: 10 x 1.25 = 12.5
    // becomes 13.
    EXPECT_DOUBLE_EQ(immagine->font().pointSizeF(), 8);
    EXPECT_EQ(immagine->geometry(), QRect(500, 13, 100, 100));
    // The line's 4-pixel height is scaled too, to 5.
    EXPECT_EQ(linea->geometry(), QRect(0, 475, 750, 5));

    // 1, 0 and negative factors change nothing.
    for (const double f : {1.0, 0.0, -1.0}) {
        RidimensionaControlli(&m, f);
        EXPECT_EQ(m.size(), QSize(750, 675));
    }
}

TEST(RidimensionaControlli, ImagesThatDoNotStretchStayPut) {
    Maschera m;
    QPixmap px(16, 16);
    px.fill(Qt::red);
    auto* fissa = new QLabel(&m);
    fissa->setPixmap(px);
    fissa->setGeometry(30, 30, 16, 16);
    auto* elastica = new QLabel(&m);
    elastica->setPixmap(px);
    elastica->setScaledContents(true);
    elastica->setGeometry(60, 30, 16, 16);
    RidimensionaControlli(&m, 2);
    // A pixmap label that does not stretch keeps its place as well as its size, while the
    // stretching one doubles both.
    EXPECT_EQ(fissa->geometry(), QRect(30, 30, 16, 16));
    EXPECT_EQ(elastica->geometry(), QRect(120, 60, 32, 32));
    EXPECT_EQ(m.etichetta->geometry(), QRect(40, 80, 200, 40));
}

TEST(RidimensionaControlli, ExceptionTriples) {
    Maschera m;
    std::vector<QLineEdit*> txt;
    for (int i = 0; i < 3; ++i) {
        auto* t = new QLineEdit(&m);
        t->setObjectName("txt");
        t->setProperty(kProprietaIndice, i);
        t->setGeometry(100, 20 + 30 * i, 80, 20);
        txt.push_back(t);
    }
    m.etichetta->setObjectName("labCliente");
    m.pulsante->setObjectName("ComOk");
    const Variant::Array eccezioni{"TXT",        -1, 1,    // every element keeps its place
                                   "txt",        2,  2,    // not reached: the first applies
                                   "labcliente", 7,  4,    // not an array: index not looked at
                                   "ComOk",      0,  "6",  // keeps size and font
                                   "solo"};                // incomplete triple: left out
    // "TXT" matches "txt" regardless of case: every element keeps its place, while its size and
    // font are still doubled.
    RidimensionaControlli(&m, 2, eccezioni);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(txt[i]->geometry(), QRect(100, 20 + 30 * i, 160, 40)) << i;
        EXPECT_DOUBLE_EQ(txt[i]->font().pointSizeF(), 16) << i;
    }
    // Mode 4 scaled the label's place and size and left its 8-point font alone.
    EXPECT_EQ(m.etichetta->geometry(), QRect(40, 80, 200, 40));
    EXPECT_DOUBLE_EQ(m.etichetta->font().pointSizeF(), 8);
    // Mode "6", given as text, still took effect: the button's place doubled while its size and
    // font stayed.
    EXPECT_EQ(m.pulsante->geometry(), QRect(400, 800, 120, 30));
    EXPECT_DOUBLE_EQ(m.pulsante->font().pointSizeF(), 8);

    // An index that matches only one element.
    Maschera n;
    auto* a = new QLineEdit(&n);
    a->setObjectName("txt");
    a->setProperty(kProprietaIndice, 0);
    a->setGeometry(10, 10, 50, 20);
    auto* b = new QLineEdit(&n);
    b->setObjectName("txt");
    b->setProperty(kProprietaIndice, 1);
    b->setGeometry(10, 40, 50, 20);
    // Only element 1 is named: it keeps its place and size, while element 0 is scaled like any
    // other control.
    RidimensionaControlli(&n, 2, {"txt", 1, 3});
    EXPECT_EQ(a->geometry(), QRect(20, 20, 100, 40));
    EXPECT_EQ(b->geometry(), QRect(10, 40, 50, 20));
}

TEST(RidimensionaControlli, LayoutsGridsAndHeaders) {
    QWidget w;
    QFont f = w.font();
    f.setPointSizeF(8);
    w.setFont(f);
    auto* layout = new QVBoxLayout(&w);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    auto* pulsante = new QPushButton("Esegui");
    pulsante->setMinimumWidth(100);
    layout->addWidget(pulsante);
    auto* griglia = new QTableView;
    QStandardItemModel modello(2, 2);
    griglia->setModel(&modello);
    layout->addWidget(griglia);
    w.resize(400, 300);

    RidimensionaControlli(&w, 1.5);
    // Layout margins and spacing are scaled as well: 10 x 1.5 = 15 and 6 x 1.5 = 9.
    EXPECT_EQ(layout->contentsMargins(), QMargins(15, 15, 15, 15));
    EXPECT_EQ(layout->spacing(), 9);
    EXPECT_EQ(pulsante->minimumWidth(), 150);
    // The unbounded maximum width stays as it is and is not multiplied.
    EXPECT_EQ(pulsante->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_DOUBLE_EQ(pulsante->font().pointSizeF(), 12);
    EXPECT_DOUBLE_EQ(griglia->font().pointSizeF(), 12);
    // The grid's header font is scaled to 12 along with the grid's own font.
    EXPECT_DOUBLE_EQ(griglia->horizontalHeader()->font().pointSizeF(), 12);
    EXPECT_EQ(w.size(), QSize(600, 450));
}

TEST(RidimensionaControlli, AWindowOfAnyKindScalesWhatItHolds) {
    // A window held inside another (not a window of its own) still has its controls scaled.
    QWidget esterna;
    Maschera m;
    // m is declared after esterna, so it is destroyed first and leaves its parent before esterna
    // would delete it.
    m.setParent(&esterna);
    RidimensionaControlli(&m, 2);
    EXPECT_EQ(m.size(), QSize(1200, 1080));
    EXPECT_EQ(m.etichetta->geometry(), QRect(40, 80, 200, 40));
    EXPECT_DOUBLE_EQ(m.etichetta->font().pointSizeF(), 16);
}

#include "RisVid_test.moc"
