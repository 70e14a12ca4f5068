// The program's message box shown for real: answers by mouse and keys, focus, layout, the
// text box for long texts, re-entry, the pointer.
#include "frame/MsgCom.h"
#include "common/GlobaleProva.h"
#include "common/RiquadriFinti.h"
#include "frame/LayoutMsgCom.h"
#include "frame/RisVid.h"
#include "frame/StatoFrame.h"
#include "frame/frmMsgCom.h"
#include "frame/modHTMLHelp.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each test runs on a 1024x768 fake screen. With gdRisMsgCom at -1 the box is not scaled, so the
// expected pixel sizes follow from the twips divided by 15.
class MsgComReale : public ::testing::Test {
protected:
    GlobaleProva<double> risMsgCom{gdRisMsgCom, -1};  // not scaled: the designed sizes hold
    std::unique_ptr<Installato<Schermo, SchermoFinto>> schermo = InstallaSchermo(1024, 768);
    RiquadriInterattivi ui;
};

// Returns null when the modal window is not a frmMsgCom.
frmMsgCom* Finestra(QWidget* w) {
    return qobject_cast<frmMsgCom*>(w);
}

// Keys go to the focused child, which is normally a button, because Enter acts on the button that
// has the focus.
void Premi(QWidget* w, Qt::Key tasto, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QWidget* destinatario = w->focusWidget() ? w->focusWidget() : w;
    QTest::keyClick(destinatario, tasto, mod);
}

}  // namespace

// A missing com2 or com3 means fewer buttons. predefinito is the 1-based button that gets the
// focus, and atteso is the 1-based button pressed. Esc gives 2 in a two-button box and does
// nothing with one or three buttons. A predefinito of 0 or 4 with three buttons falls back to the
// first button.
TEST_F(MsgComReale, ButtonsAnswerByMouseEnterAndEsc) {
    struct Caso {
        const char* nome;
        std::optional<QString> com2, com3;
        int16_t predefinito;
        std::vector<Qt::Key> tasti;  // keys pressed in order
        int clic;                    // 0-based button clicked after the keys, -1 none
        int atteso;
    };
    const Caso casi[] = {
        {"Ok con Invio", {}, {}, 1, {Qt::Key_Return}, -1, 1},
        {"Ok con clic", {}, {}, 1, {}, 0, 1},
        {"Ok: Esc non fa nulla", {}, {}, 1, {Qt::Key_Escape}, 0, 1},
        {"Si/No con Invio", "&No", {}, 1, {Qt::Key_Enter}, -1, 1},
        {"Si/No con Esc", "&No", {}, 1, {Qt::Key_Escape}, -1, 2},
        {"Si/No clic su No", "&No", {}, 1, {}, 1, 2},
        {"Tre: Esc non fa nulla, clic sul terzo", "B", "C", 1, {Qt::Key_Escape}, 2, 3},
        {"Tre: Invio sul pulsante col fuoco", "B", "C", 2, {Qt::Key_Return}, -1, 2},
        {"Tre: fuoco fuori dall'intervallo (0)", "B", "C", 0, {Qt::Key_Return}, -1, 1},
        {"Tre: fuoco fuori dall'intervallo (4)", "B", "C", 4, {Qt::Key_Return}, -1, 1},
        {"Due: Invio col fuoco sul secondo", "&No", {}, 2, {Qt::Key_Return}, -1, 2},
    };
    for (const Caso& c : casi) {
        // Records whether the keys alone left the box open. This is checked only in cases that
        // also click.
        bool ancoraAperta = true;
        QuandoModale([&](QWidget* w) {
            for (Qt::Key t : c.tasti) {
                Premi(w, t);
            }
            ancoraAperta = w->isVisible();
            // The click is skipped when the keys have already closed the box.
            if (c.clic >= 0 && w->isVisible()) {
                QTest::mouseClick(Finestra(w)->ComEsegui[c.clic], Qt::LeftButton);
            }
        });
        const int r = msgCom("Messaggio di prova", "&Si", c.com2, c.com3, std::nullopt, 80, false,
                             600, std::nullopt, c.predefinito);
        EXPECT_EQ(r, c.atteso) << c.nome;
        if (c.clic >= 0) {
            EXPECT_TRUE(ancoraAperta) << c.nome << ": the keys must not close the box";
        }
    }
}

// A third button with no second one is dropped: one button is shown, and it is not the default.
TEST_F(MsgComReale, Com3WithoutCom2GivesOneButtonAndNoDefault) {
    int pulsanti = 0;
    bool predefinito = true;
    QuandoModale([&](QWidget* w) {
        auto* f = Finestra(w);
        pulsanti = static_cast<int>(f->ComEsegui.size());
        predefinito = f->ComEsegui[0]->isDefault();
        QTest::mouseClick(f->ComEsegui[0], Qt::LeftButton);
    });
    EXPECT_EQ(msgCom("Solo", "&Ok", std::nullopt, "Terzo"), 1);
    EXPECT_EQ(pulsanti, 1);
    EXPECT_FALSE(predefinito);
}

// A box closed without any button returns the number of its last button: 1, 2 or 3.
TEST_F(MsgComReale, ClosingWithoutAButtonGivesCancelElseTheLast) {
    for (const auto& [com2, com3, atteso] :
         {std::tuple<std::optional<QString>, std::optional<QString>, int>{std::nullopt,
                                                                          std::nullopt, 1},
          {"&No", std::nullopt, 2},
          {"B", "C", 3}}) {
        QuandoModale([](QWidget* w) { w->close(); });
        EXPECT_EQ(msgCom("Chiusa dal sistema", "&Si", com2, com3), atteso);
    }
}

// Two buttons of 1515 twips each with 400 around each make 3830 twips, 255.3 pixels. The first
// button starts at 200/15 = 13.3, shown as 13, and is 1515/15 = 101 wide. An empty title gives an
// empty caption; a missing title gives the program title, as the next test shows.
TEST_F(MsgComReale, TheButtonsDecideTheWidthOfAShortText) {
    QRect finestra;
    std::vector<QRect> pulsanti;
    QString titolo = "x";
    QuandoModale([&](QWidget* w) {
        auto* f = Finestra(w);
        finestra = f->geometry();
        titolo = f->windowTitle();
        for (auto* b : f->ComEsegui) {
            pulsanti.push_back(b->geometry());
        }
        QTest::mouseClick(f->ComEsegui[0], Qt::LeftButton);
    });
    msgCom("Ok?", "&Si", "&No", std::nullopt, QString());
    // Two buttons of 1515 twips with 400 around each: 3830 twips, 255.3 pixels at 15 a pixel;
    // 200 twips at each side and 400 between them.
    EXPECT_EQ(finestra.width(), 255);
    ASSERT_EQ(pulsanti.size(), 2u);
    EXPECT_EQ(pulsanti[0].left(), 13);
    EXPECT_EQ(pulsanti[1].left(), 141);  // (200 + 1515 + 400) / 15
    EXPECT_EQ(pulsanti[0].width(), 101);
    EXPECT_EQ(titolo, "");  // an empty title is an empty caption
    // The window is centred on the screen.
    EXPECT_NEAR(finestra.center().x(), 1024 / 2, 1);
}

// A button width of 3000 twips gives 200 pixels. With no title passed, the caption is gsTitoloPrg.
TEST_F(MsgComReale, AGivenButtonWidthAndTheDefaultTitle) {
    GlobaleProva<QString> programma(gsTitoloPrg, "Evasione Preventivi");
    int larghezza = 0;
    QString titolo;
    QuandoModale([&](QWidget* w) {
        auto* f = Finestra(w);
        larghezza = f->ComEsegui[0]->width();
        titolo = f->windowTitle();
        QTest::mouseClick(f->ComEsegui[0], Qt::LeftButton);
    });
    msgCom("Ok", "&Ok", std::nullopt, std::nullopt, std::nullopt, 80, false, 600, std::nullopt, 1,
           3000);
    EXPECT_EQ(larghezza, 200);
    EXPECT_EQ(titolo, "Evasione Preventivi");
}

// Eighty words are too wide for one line, so the window stops at 80% of 1024 pixels, 819.2, shown
// as 819. The label wraps across the full width and stands more than two lines tall.
TEST_F(MsgComReale, ALongLineWrapsWithinEightyPercentOfTheScreen) {
    QRect finestra, etichetta;
    bool acapo = false;
    QuandoModale([&](QWidget* w) {
        auto* f = Finestra(w);
        finestra = f->geometry();
        etichetta = f->LabMessaggio->geometry();
        acapo = f->LabMessaggio->wordWrap();
        QTest::mouseClick(f->ComEsegui[0], Qt::LeftButton);
    });
    msgCom(QString("parola ").repeated(80).trimmed());
    // 80 % of 1024 pixels: 12288 twips, 819 pixels.
    EXPECT_EQ(finestra.width(), 819);
    EXPECT_TRUE(acapo);
    EXPECT_EQ(etichetta.width(), finestra.width());
    EXPECT_GT(etichetta.height(), 2 * QFontMetrics(QApplication::font()).height());
}

// With sempre set, even a short text goes into the text box. Without it, 200 lines overflow the
// screen. Either way the window fills the 768 - 40 = 728 pixels above the taskbar and the label is
// hidden.
TEST_F(MsgComReale, TooTallTextsAndSempreTxtUseTheTextBoxAboveTheTaskbar) {
    (*schermo)->BarraInBasso(40);
    for (const bool sempre : {true, false}) {
        const QString testo = sempre ? QString("Breve") : QString("riga\n").repeated(200);
        QRect finestra, casella, pulsante;
        bool etichettaVisibile = true;
        QString mostrato;
        QuandoModale([&](QWidget* w) {
            auto* f = Finestra(w);
            finestra = f->geometry();
            casella = f->txtMessaggio->geometry();
            pulsante = f->ComEsegui[0]->geometry();
            etichettaVisibile = f->LabMessaggio->isVisible();
            mostrato = f->txtMessaggio->toPlainText();
            QTest::mouseClick(f->ComEsegui[0], Qt::LeftButton);
        });
        msgCom(testo, "&Ok", std::nullopt, std::nullopt, std::nullopt, 80, false, 600, std::nullopt,
               1, std::nullopt, sempre);
        // 728 pixels above a 40-pixel taskbar on a 768-pixel screen.
        EXPECT_EQ(finestra.height(), 728) << sempre;
        EXPECT_FALSE(etichettaVisibile);
        EXPECT_EQ(mostrato, testo);
        // Buttons 290 twips above the bottom; the text box ends 290 twips above them.
        EXPECT_EQ(pulsante.top(), 728 - 29 - 19);
        EXPECT_EQ(casella.top(), 8);
        EXPECT_EQ(casella.width(), finestra.width());
        EXPECT_NEAR(casella.bottom() + 1, pulsante.top() - 19, 1);
    }
}

// A call made while a box is showing returns 0 at once and shows nothing. The first box still
// answers 1.
TEST_F(MsgComReale, ASecondCallWhileABoxIsOnScreenReturnsZero) {
    int interna = -1;
    QuandoModale([&](QWidget* w) {
        EXPECT_TRUE(MsgComVisibile());
        interna = msgCom("Seconda");
        QTest::mouseClick(Finestra(w)->ComEsegui[0], Qt::LeftButton);
    });
    EXPECT_EQ(msgCom("Prima"), 1);
    EXPECT_EQ(interna, 0);
    EXPECT_FALSE(MsgComVisibile());
}

// While the box is up the hourglass gives way to the arrow. Afterwards exactly one override
// remains, since one restore empties the stack.
TEST_F(MsgComReale, TheHourglassGivesWayAndComesBack) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Qt::CursorShape dentro = Qt::WaitCursor;
    QuandoModale([&](QWidget* w) {
        dentro = QGuiApplication::overrideCursor()->shape();
        QTest::mouseClick(Finestra(w)->ComEsegui[0], Qt::LeftButton);
    });
    msgCom("Attendere");
    EXPECT_EQ(dentro, Qt::ArrowCursor);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The help file must exist, so an empty one is written at the path in gsFileHelp. F1 leaves the
// box open. The second command recorded carries the 700 set on the box.
TEST_F(MsgComReale, F1InTheBoxOpensTheHelpOfTheFocusedButton) {
    QTemporaryDir dir;
    GlobaleProva<QString> fileHelp(gsFileHelp, dir.filePath("guida.chm"));
    QFile guida(gsFileHelp);
    ASSERT_TRUE(guida.open(QIODevice::WriteOnly));
    guida.close();
    Installato<HtmlHelp, HtmlHelpFinto> help(ImpostaHtmlHelp, std::make_unique<HtmlHelpFinto>());
    QuandoModale([&](QWidget* w) {
        auto* f = Finestra(w);
        f->setProperty(kProprietaHelp, 700);
        Premi(w, Qt::Key_F1);
        EXPECT_TRUE(w->isVisible());
        QTest::mouseClick(f->ComEsegui[0], Qt::LeftButton);
    });
    msgCom("Aiuto");
    EXPECT_EQ(help->comandi, QStringList({"1|" + dir.filePath("guida.chm") + "|0",
                                          "15|" + dir.filePath("guida.chm") + "|700"}));
}

// With a factor of 1.5 the 101-pixel button becomes 151.5, shown as 152. The factor reaches the
// form as odRisVidVal and the global keeps its value.
TEST_F(MsgComReale, TheBoxIsScaledByItsFactor) {
    gdRisMsgCom = 1.5;
    int larghezza = 0;
    QuandoModale([&](QWidget* w) {
        auto* f = Finestra(w);
        larghezza = f->ComEsegui[0]->width();
        EXPECT_DOUBLE_EQ(f->odRisVidVal, 1.5);
        QTest::mouseClick(f->ComEsegui[0], Qt::LeftButton);
    });
    msgCom("Scalata");
    EXPECT_EQ(larghezza, 152);  // 101 pixels by 1.5
    EXPECT_DOUBLE_EQ(gdRisMsgCom, 1.5);
}

// The layout alone, in twips, with a border round the client area.
TEST(LayoutMsgCom, WidthHeightAndButtonsInTwips) {
    // The screen is 15360 x 11520 twips. The border is 120 twips across and 480 twips down.
    MisureMsgCom m;
    m.larghezzaSchermo = 15360;
    m.altezzaSchermo = 11520;
    m.altezzaSopraBarra = 10920;
    m.bordoOrizzontale = 120;
    m.bordoVerticale = 480;
    m.larghezzaPulsante = 1515;
    m.altezzaPulsante = 435;
    m.topEtichetta = 180;
    m.topTesto = 120;
    m.larghezzaEtichetta = 3000;
    m.altezzaEtichetta = 300;

    // Text decides: 3000 + 600 + border; buttons spread in equal shares.
    m.numeroPulsanti = 1;
    // The client is 3000 + 2 x 300 = 3600 twips, plus the 120 border makes 3720. The label sits at
    // 300, the button at (3600 - 1515) / 2 = 1042, and the top at 180 + 300 + 290 = 770.
    DisposizioneMsgCom d = DisponiMsgCom(m);
    EXPECT_FALSE(d.pulsantiDecidono);
    EXPECT_EQ(d.larghezzaFinestra, 3720);
    EXPECT_EQ(d.altezzaFinestra, 480 + 180 + 300 + 290 + 435 + 150);
    EXPECT_EQ(d.etichetta, QRect(300, 180, 3000, 300));
    EXPECT_EQ(d.pulsanti[0], QRect((3600 - 1515) / 2, 770, 1515, 435));

    // Three buttons wider than the text: 3 x 1915 plus the border, 400 apart, 200 at the sides.
    m.numeroPulsanti = 3;
    // Each button takes 1515 + 400 = 1915 twips, so three take 5745. The label is centred at (5745
    // - 3000) / 2 = 1372.
    d = DisponiMsgCom(m);
    EXPECT_TRUE(d.pulsantiDecidono);
    EXPECT_EQ(d.larghezzaFinestra, 5745 + 120);
    EXPECT_EQ(d.pulsanti[0].left(), 200);
    EXPECT_EQ(d.pulsanti[1].left(), 200 + 1915);
    EXPECT_EQ(d.pulsanti[2].left(), 200 + 2 * 1915);
    EXPECT_EQ(d.etichetta.left(), (5745 - 3000) / 2);

    // Two buttons under a wrapped text: G = (client - 2W) / 2.
    m.numeroPulsanti = 2;
    m.larghezzaEtichetta = 20000;
    m.altezzaACapo = [](int larghezza) { return 20000 / larghezza * 300 + 300; };
    // The window is 80% of 15360 = 12288 and the client 12168. The wrap height is 20000 / 12168 =
    // 1 (whole numbers), times 300, plus 300 = 600. G = (12168 - 3030) / 2 = 4569, so the buttons
    // start at 2284 and 8368.
    d = DisponiMsgCom(m);
    EXPECT_TRUE(d.etichettaACapo);
    EXPECT_EQ(d.larghezzaFinestra, 12288);
    EXPECT_EQ(d.etichetta, QRect(0, 180, 12168, 600));
    const int G = (12168 - 2 * 1515) / 2;
    EXPECT_EQ(d.pulsanti[0].left(), G / 2);
    EXPECT_EQ(d.pulsanti[1].left(), G / 2 + 1515 + G);

    // Taller than the screen: the text box, as tall as the room above the taskbar.
    m.altezzaACapo = [](int) { return 12000; };
    // The window takes the 10920 twips above the taskbar. The buttons start at 10920 - 480 - 435 -
    // 290 = 9715, and the text box runs from 120 down to 290 above them, 9305 tall.
    d = DisponiMsgCom(m);
    EXPECT_TRUE(d.usaTesto);
    EXPECT_EQ(d.altezzaFinestra, 10920);
    EXPECT_EQ(d.pulsanti[0].top(), 10920 - 480 - 435 - 290);
    EXPECT_EQ(d.testo, QRect(0, 120, 12168, 10920 - 480 - 435 - 290 - 120 - 290));
}
