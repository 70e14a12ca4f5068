// Form load: company colours and the names that keep their own, caption, splash, read-only
// mode, window state; the focus colours of the fields; the fiscal year of a date.
#include "company/CaricaMaschera.h"
#include "MascheraProva.h"
#include "company/GestoreMaschera.h"
#include "frame/frmConn.h"
#include "suite/ui/ProprietaControlli.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A form colour distinct from the 0x112233 of the Proprio label, so Colorati can tell which
// controls received it.
constexpr int32_t kColForm = 0x00C0E0;

class Carica : public ::testing::Test {
protected:
    // Unloads the splash that CaricaMaschera can leave shown, so frmConn::Caricata() starts empty
    // in each test.
    void TearDown() override { frmConn::Scarica(); }
    MascheraProva prova;
    // Built on prova, so it has to be declared after it.
    ContestoMaschera ctx{prova};
};

// The form's controls whose colour is now the form colour, by name.
QStringList Colorati(const QWidget& w) {
    QStringList r;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (ColoreSfondo(c) == kColForm) {
            r << c->objectName();
        }
    }
    // Sorted so the comparison does not depend on the order findChildren returns.
    r.sort();
    return r;
}

// A name in the exclusion list is spared only when a comma follows it, and names match without
// regard to case. In every case the line edit and the control with its own colour stay unpainted,
// and the form itself is always painted.
TEST_F(Carica, FormColourSparesTheNamesListedWithTheirComma) {
    struct Caso {
        const char* escluse;
        QStringList colorati;
    };
    const Caso casi[] = {
        {"", {"Lab", "Label1", "Label10", "comOk"}},
        {"Label1,", {"Lab", "Label10", "comOk"}},
        {"LABEL1,comok,", {"Lab", "Label10"}},
        // One character apart: "Label10," does not name "Label1", nor "Label1," "Label10".
        {"Label10,", {"Lab", "Label1", "comOk"}},
        // Without the comma no name is spared.
        {"Label1", {"Lab", "Label1", "Label10", "comOk"}},
    };
    prova.host.parametri.insert("Versione", "1");
    // glColForm is the colour CaricaMaschera spreads over the form and its controls here.
    glColForm = kColForm;
    for (const Caso& c : casi) {
        QWidget w;
        for (const char* nome : {"Lab", "Label1", "Label10"}) {
            (new QLabel(nome, &w))->setObjectName(nome);
        }
        (new QPushButton("&Ok", &w))->setObjectName("comOk");
        (new QLineEdit(&w))->setObjectName("txt");
        auto* proprio = new QLabel(&w);
        proprio->setObjectName("Proprio");
        ImpostaColoreSfondo(proprio, 0x112233);

        // Only the last argument, the exclusion list, changes from case to case.
        CaricaMaschera(ctx.az, &w, false, true, false, QString::fromUtf8(c.escluse));
        EXPECT_EQ(Colorati(w), c.colorati) << c.escluse;
        EXPECT_EQ(ColoreSfondo(&w), kColForm);
        EXPECT_EQ(ColoreSfondo(proprio), 0x112233);
    }
}

// With glColForm not set in this test, CaricaMaschera sets the colour property on neither the form
// nor its label.
TEST_F(Carica, NoFormColourLeavesEveryControlAlone) {
    QWidget w;
    auto* l = new QLabel("x", &w);
    CaricaMaschera(ctx.az, &w, false, true, false);
    EXPECT_FALSE(l->property(kProprietaColore).isValid());
    EXPECT_FALSE(w.property(kProprietaColore).isValid());
}

// With the first flag true, osParam is searched without regard to case for /RO:/RO as a whole
// word. If found, oiAbilRW becomes 0, otherwise 1, so /RO:RO and /RO:/ROX give 1.
TEST_F(Carica, ReadOnlyFromTheLaunchParametersInAnyCase) {
    struct Caso {
        const char* param;
        int abilRW;
    };
    const Caso casi[] = {
        {"/H:guida.chm /RO:/RO", 0},
        {"/RO:/ro", 0},
        {"/ro:/Ro /F:frmEvasPre", 0},
        {"", 1},
        {"/H:guida.chm", 1},
        {"/RO:RO", 1},
        {"/RO:/ROX", 1},
    };
    for (const Caso& c : casi) {
        QWidget w;
        w.setProperty("osParam", QString::fromUtf8(c.param));
        w.setProperty("oiAbilRW", 7);
        CaricaMaschera(ctx.az, &w, true, true, false);
        EXPECT_EQ(w.property("oiAbilRW").toInt(), c.abilRW) << c.param;
    }
    // A form without osParam makes the check throw ErrMembroMancante; with the first flag false,
    // oiAbilRW is never touched.
    QWidget senzaParam;
    senzaParam.setProperty("oiAbilRW", 7);
    try {
        CaricaMaschera(ctx.az, &senzaParam, true, true, false);
        FAIL() << "a form without osParam";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErrMembroMancante);
    }
    QWidget senzaControllo;
    senzaControllo.setProperty("oiAbilRW", 7);
    CaricaMaschera(ctx.az, &senzaControllo, false, true, false);
    EXPECT_EQ(senzaControllo.property("oiAbilRW").toInt(), 7);
}

// The caption gains a dash and the company name. After the first load, the splash is visible and
// titled for the form, the label has lost its buddy, and a GestoreMaschera is attached.
TEST_F(Carica, CaptionSplashLabelsAndKeyPreview) {
    prova.host.parametri.insert("Versione", "4.2");
    QWidget w;
    w.setWindowTitle("Evasione Preventivi");
    auto* etichetta = new QLabel("&Cliente", &w);
    auto* campo = new QLineEdit(&w);
    etichetta->setBuddy(campo);

    CaricaMaschera(ctx.az, &w, false, false, false);
    EXPECT_EQ(w.windowTitle(), "Evasione Preventivi - Ditta Prova S.r.l.");
    // Without a context: the one in force (here the test's).
    QWidget senza;
    senza.setWindowTitle("Cambi");
    CaricaMaschera(&senza, false, true, false);
    EXPECT_EQ(senza.windowTitle(), "Cambi - Ditta Prova S.r.l.");
    frmConn* splash = frmConn::Caricata();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->windowTitle(), "Caricamento maschera");
    EXPECT_EQ(splash->txtNomeDb->text(), "Caricamento maschera Evasione Preventivi");
    EXPECT_EQ(etichetta->buddy(), nullptr);
    EXPECT_NE(GestoreMaschera::Di(&w), nullptr);

    // FineCaricaMaschera with true leaves the splash loaded; with false it unloads it.
    FineCaricaMaschera(&w, true, false);
    EXPECT_NE(frmConn::Caricata(), nullptr);
    FineCaricaMaschera(&w, false, false);
    EXPECT_EQ(frmConn::Caricata(), nullptr);
}

// gsStatoFinestra "2" maximises the form at the end of the load; left unset, the window state
// stays normal.
TEST_F(Carica, WindowStateFromTheTerminalSetting) {
    QWidget come;
    FineCaricaMaschera(&come, false, false);
    EXPECT_EQ(come.windowState(), Qt::WindowNoState);
    gsStatoFinestra = "2";
    QWidget massimo;
    FineCaricaMaschera(&massimo, false, false);
    EXPECT_TRUE(massimo.windowState() & Qt::WindowMaximized);
}

// A field painted glColErrore keeps that colour both on focus and on restore, unless
// ColoraCampiMaschera is called with true. Entering a new field returns the previous one to
// glColLostFocus.
TEST_F(Carica, FocusColoursKeepTheErrorColour) {
    QWidget w;
    auto* a = new QLineEdit(&w);
    auto* b = new QLineEdit(&w);
    auto* errato = new QLineEdit(&w);
    for (QLineEdit* e : {a, b, errato}) {
        e->setObjectName("txt");
    }
    ImpostaColoreSfondo(errato, glColErrore);

    ColoraCampiMaschera(a);
    EXPECT_EQ(ColoreSfondo(a), glColGotFocus);
    // b gets the focus while a never lost it: a goes back to the no-focus colour.
    ColoraCampiMaschera(b);
    EXPECT_EQ(ColoreSfondo(a), glColLostFocus);
    EXPECT_EQ(ColoreSfondo(b), glColGotFocus);
    ColoraCampiMaschera(errato);
    EXPECT_EQ(ColoreSfondo(errato), glColErrore);
    RipristinaColoreCampo(errato);
    EXPECT_EQ(ColoreSfondo(errato), glColErrore);
    RipristinaColoreCampo(b);
    EXPECT_EQ(ColoreSfondo(b), glColLostFocus);
    ColoraCampiMaschera(errato, true);
    EXPECT_EQ(ColoreSfondo(errato), glColGotFocus);

    // Equal colours: only the field entered is painted.
    glColGotFocus = glColLostFocus = 0x445566;
    // a already has the shared colour and b a different one, so entering b changes b alone.
    ImpostaColoreSfondo(a, 0x445566);
    ImpostaColoreSfondo(b, 0x010101);
    ColoraCampiMaschera(b);
    EXPECT_EQ(ColoreSfondo(b), 0x445566);
    EXPECT_EQ(ColoreSfondo(a), 0x445566);
}

// Dates inside the fiscal year, or in the year on either side, return 0 and set anno to the date's
// year. Only inside the year itself is the message emptied. Earlier dates return 4 and later ones
// 5, each with anno 0 and the matching message.
TEST(ControllaDataStampa, TheFiscalYearAndOneYearEitherSide) {
    MascheraProva prova;
    ContestoMaschera ctx(prova);
    prova.host.parametri.insert("Mag.AnnoCorr", "2003");
    prova.host.parametri.insert("Mag.DataInizio", "01/01/2003");
    prova.host.parametri.insert("Mag.DataFine", "31/12/2003");
    struct Caso {
        Data data;
        int risultato;
        int anno;
        const char* messaggio;
    };
    const char* prima = "La data di stampa è precedente all' esercizio";
    const char* dopo = "La data di stampa è successiva all' esercizio";
    const Caso casi[] = {
        {Data::daGma(2003, 6, 15), 0, 2003, ""},           {Data::daGma(2003, 1, 1), 0, 2003, ""},
        {Data::daGma(2002, 1, 1), 0, 2002, "invariato"},   {Data::daGma(2001, 12, 31), 4, 0, prima},
        {Data::daGma(2004, 12, 31), 0, 2004, "invariato"}, {Data::daGma(2005, 1, 1), 5, 0, dopo},
    };
    for (const Caso& c : casi) {
        int16_t anno = -1;
        QString messaggio = "invariato";
        EXPECT_EQ(ControllaDataStampa(ctx.az, c.data, anno, messaggio), c.risultato)
            << c.data.testo().toStdString();
        EXPECT_EQ(anno, c.anno) << c.data.testo().toStdString();
        EXPECT_EQ(messaggio, QString::fromUtf8(c.messaggio)) << c.data.testo().toStdString();
    }
    // A parameter that is no date: 3, the message untouched.
    prova.host.parametri.insert("Mag.DataFine", "fine anno");
    int16_t anno = -1;
    QString messaggio = "invariato";
    EXPECT_EQ(ControllaDataStampa(ctx.az, Data::daGma(2003, 6, 15), anno, messaggio), 3);
    EXPECT_EQ(anno, 0);
    EXPECT_EQ(messaggio, "invariato");
    // Without the host.
    ctx.az.host = nullptr;
    EXPECT_EQ(ControllaDataStampa(ctx.az, Data::daGma(2003, 6, 15), anno, messaggio), 3);
}

}  // namespace
