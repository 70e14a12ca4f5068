// The keys common to every form: Ctrl keys offered to the menu host and its replies, Enter
// along the tab order, the keypad comma, and find and replace in text boxes. Keys are typed
// with QtTest into a form loaded with CaricaMaschera.
#include "company/TastiMaschera.h"
#include "MascheraProva.h"
#include "common/GlobaleProva.h"
#include "common/RiquadriFinti.h"
#include "company/CaricaMaschera.h"
#include "company/ContestoAzienda.h"
#include "frame/CodiciTasto.h"
#include "frame/RisVid.h"
#include "frame/modHTMLHelp.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

namespace {

// The form holds two "txt" line edits with indexes 10 and 20, a multi-line "txt" box with index
// 30, and an "altro" field with no index. Everything is created before CaricaMaschera runs, and
// focus starts on the index-10 field.
class Tasti : public ::testing::Test {
protected:
    // Focus checks need an active window, so the ASSERT stops the test in setup when the window
    // never becomes active.
    void SetUp() override {
        a = Campo(10);
        b = Campo(20);
        note = new QPlainTextEdit(&w);
        note->setObjectName("txt");
        note->setProperty(kProprietaIndice, 30);
        altro = new QLineEdit(&w);
        altro->setObjectName("altro");
        CaricaMaschera(ctx.az, &w, false, true, false);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        a->setFocus();
    }

    // Each "txt" widget carries its position in the array as the kProprietaIndice property, read
    // back by Fuoco.
    QLineEdit* Campo(int indice) {
        auto* e = new QLineEdit(&w);
        e->setObjectName("txt");
        e->setProperty(kProprietaIndice, indice);
        return e;
    }
    // "altro" has no index property, so toInt gives 0 and it reads "altro0". The result is "-"
    // when nothing has focus.
    QString Fuoco() const {
        QWidget* f = w.focusWidget();
        return f ? f->objectName() + QString::number(f->property(kProprietaIndice).toInt()) : "-";
    }
    // Only the host's InviaComando calls, in call order, each written as "InviaComando|args".
    QStringList Comandi() const { return prova.host.chiamate.filter("InviaComando"); }

    // prova must come before ctx, which is built from it. The widgets are children of w and are
    // deleted with it.
    MascheraProva prova;
    ContestoMaschera ctx{prova};
    QWidget w;
    QLineEdit* a = nullptr;
    QLineEdit* b = nullptr;
    QPlainTextEdit* note = nullptr;
    QLineEdit* altro = nullptr;
};

// Ctrl+A is offered as its key code 65, and with Shift as -65. The plain key is typed into the
// field as usual.
TEST_F(Tasti, CtrlKeysGoToTheHostNegativeWithShift) {
    QTest::keyClick(a, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(a, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(a, Qt::Key_A);  // no Ctrl: not offered
    EXPECT_EQ(Comandi(),
              (QStringList{"InviaComando|TastiCtrl|Tutti|65", "InviaComando|TastiCtrl|Tutti|-65"}));
    EXPECT_EQ(a->text(), "a");
}

// A numeric 1 or the text "1" takes the key and changes nothing. A letter and a space followed by
// text takes the key and puts the trimmed text in the field. Any other text, an empty reply or 2
// leaves the key: the result is 0 and the code is untouched.
TEST_F(Tasti, EachKindOfHostReply) {
    struct Caso {
        Variant risposta;
        QWidget* campo;
        int risultato;
        const char* testo;  // the field's text afterwards
    };
    const Caso casi[] = {
        {Variant(1), a, 1, "prima"},
        {Variant("1"), a, 1, "prima"},
        {Variant("D 14/12/2026 "), a, 1, "14/12/2026"},
        {Variant("n  Rossi "), a, 1, "Rossi"},
        // A field outside the "txt" array gets nothing, but the key is taken.
        {Variant("D 14/12/2026"), altro, 1, "prima"},
        {Variant("altro"), a, 0, "prima"},
        {Variant(""), a, 0, "prima"},
        {Variant(2), a, 0, "prima"},
    };
    // Each case resets the text and focus, so no case sees what the previous one left.
    for (const Caso& c : casi) {
        prova.host.risposte["TastiCtrl"] = c.risposta;
        auto* campo = static_cast<QLineEdit*>(c.campo);
        campo->setText("prima");
        campo->setFocus();
        // The code goes by reference and is zeroed when the key is taken, which the next checks
        // rely on.
        int codice = 'D';
        EXPECT_EQ(GestTastiCtrl(ctx.az, codice, kShiftCtrl, &w), c.risultato)
            << c.risposta.testo().toStdString();
        EXPECT_EQ(codice, c.risultato == 1 ? 0 : 'D') << c.risposta.testo().toStdString();
        EXPECT_EQ(campo->text(), QString::fromUtf8(c.testo)) << c.risposta.testo().toStdString();
    }
}

// The cursor sits at 11, between the two spaces of "scritto il  da me", so the reply's "oggi"
// lands there with no selection to replace.
TEST_F(Tasti, AHostReplyGoesIntoAMultiLineBoxAsItsSelection) {
    prova.host.risposte["TastiCtrl"] = "D oggi";
    note->setPlainText("scritto il  da me");
    note->setFocus();
    QTextCursor c = note->textCursor();
    c.setPosition(11);
    note->setTextCursor(c);
    QTest::keyClick(note, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(note->toPlainText(), "scritto il oggi da me");
}

// The host's InviaComando is set to fail with error 5, and GestTastiCtrl passes the Errore on
// instead of swallowing it.
TEST_F(Tasti, HostErrorsReachTheCaller) {
    prova.host.errori["InviaComando"] = 5;
    int codice = 'A';
    EXPECT_THROW(GestTastiCtrl(ctx.az, codice, kShiftCtrl, &w), Errore);
}

// Enter moves forward by index (10 to 20) and Shift+Enter back, and neither types anything. In the
// multi-line box at the end of the text, Return adds a newline and keeps focus. With all the text
// selected, Enter moves on to "altro" and leaves the text alone.
TEST_F(Tasti, EnterMovesAlongTheTabOrderAndStaysInAMultiLineBoxWhileTyping) {
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(Fuoco(), "txt20");
    QTest::keyClick(b, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Fuoco(), "txt10");
    EXPECT_EQ(a->text(), "");

    note->setPlainText("riga");
    note->setFocus();
    note->moveCursor(QTextCursor::End);
    QTest::keyClick(note, Qt::Key_Return);
    EXPECT_EQ(note->toPlainText(), "riga\n");
    EXPECT_EQ(Fuoco(), "txt30");
    note->selectAll();
    QTest::keyClick(note, Qt::Key_Enter);
    EXPECT_EQ(note->toPlainText(), "riga\n");
    EXPECT_EQ(Fuoco(), "altro0");
    // Without the multi-line flag Enter always moves on.
    note->setFocus();
    note->moveCursor(QTextCursor::End);
    int codice = kTastoInvio;
    EXPECT_EQ(GestTastiCtrl(ctx.az, codice, 0, &w, false, false), 1);
    EXPECT_EQ(Fuoco(), "altro0");
}

// A focused grid keeps Enter: the result is 0 and the code is unchanged. With the fifth argument
// true, the same call takes the key.
TEST_F(Tasti, EnterIsLeftToAGrid) {
    auto* griglia = new QTableWidget(2, 2, &w);
    griglia->show();
    griglia->setFocus();
    int codice = kTastoInvio;
    EXPECT_EQ(GestTastiCtrl(ctx.az, codice, 0, &w), 0);
    EXPECT_EQ(codice, kTastoInvio);
    EXPECT_EQ(GestTastiCtrl(ctx.az, codice, 0, &w, true), 1);
}

// "s" turns the comma on. Only the keypad period without Shift becomes a comma, so the three
// clicks give ",..". "N" turns it off again.
TEST_F(Tasti, TheKeypadDecimalKeyTypesACommaWhenAsked) {
    ctx.az.gsTastierinoVirgola = "s";
    QTest::keyClick(a, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(a, Qt::Key_Period);
    QTest::keyClick(a, Qt::Key_Period, Qt::KeypadModifier | Qt::ShiftModifier);
    EXPECT_EQ(a->text(), ",..");
    ctx.az.gsTastierinoVirgola = "N";
    a->clear();
    QTest::keyClick(a, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(a->text(), ".");
}

// Escape (27) and Enter (13) return 0. Other keys come back unchanged, and Enter does too once
// gbInvioMultiLinea is set.
TEST(TastoVirgola, EscapeAndEnterAreDropped) {
    // The multi-line flag is the process's: put back as it was when the test ends.
    GlobaleProva<bool> multiLinea(gbInvioMultiLinea, false);
    ContestoProva ctx;
    EXPECT_EQ(TastoVirgola(ctx.az, 27), 0);
    EXPECT_EQ(TastoVirgola(ctx.az, 13), 0);
    EXPECT_EQ(TastoVirgola(ctx.az, 'a'), 'a');
    gbInvioMultiLinea = true;
    EXPECT_EQ(TastoVirgola(ctx.az, 13), 13);
}

// Find and replace: the input boxes answer from a script ("prompt|answer"). Each test starts
// as the process does, with nothing searched yet.
class Cerca : public Tasti {
protected:
    // The search text, replacement text and comparison mode are process-wide, so they are cleared
    // here to stop one test's search reaching the next.
    void SetUp() override {
        Tasti::SetUp();
        msTestoCerca.clear();
        msTestoSostituisci.clear();
        mvModoConfronto = Variant();
    }
    // Calls GestTastiCtrl directly and checks that the code is zeroed exactly when the key is
    // taken (result 1).
    int Premi(int tasto, int shift) {
        int codice = tasto;
        const int r = GestTastiCtrl(ctx.az, codice, shift, &w);
        EXPECT_EQ(codice, r == 1 ? 0 : tasto);
        return r;
    }
    // A length of 0 just places the cursor at inizio.
    void Testo(const QString& t, int inizio, int lunghezza) {
        a->setText(t);
        a->setFocus();
        a->setSelection(inizio, lunghezza);
    }
    // Reads "text|position|selection", where the position is the selection's start when there is
    // one and the cursor position otherwise.
    QString Stato() const {
        return a->text() + '|' +
               QString::number(a->hasSelectedText() ? a->selectionStart() : a->cursorPosition()) +
               '|' + a->selectedText();
    }
    // The masks are added, so this depends on kShiftCtrl, kShiftAlt and kShiftMaiusc being
    // distinct bits.
    static constexpr int kCtrlAlt = kShiftCtrl + kShiftAlt;
    static constexpr int kCtrlAltMaiusc = kCtrlAlt + kShiftMaiusc;
};

// With no search text yet, PageDown takes the key but opens no box and leaves the cursor where it
// was.
TEST_F(Cerca, PageDownBeforeAnySearchOnlyTakesTheKey) {
    RiquadriRegistrati riquadri;
    Testo("il mare", 0, 0);
    EXPECT_EQ(Premi(kTastoPagGiu, kCtrlAlt), 1);
    EXPECT_EQ(Stato(), "il mare|0|");
    EXPECT_TRUE(riquadri.righe.isEmpty());
}

// Find starts from the beginning, not the cursor at 15, so it picks "mare" at 3. PageDown then
// finds "Mare" at 13 regardless of case. A third search finds nothing, shows the message and keeps
// the selection. PageUp goes back to 3.
TEST_F(Cerca, FindThenFindAgainWithoutRegardToCase) {
    RiquadriRegistrati riquadri({"Stringa da cercare|mare"});
    Testo("il mare e il Mare", 15, 0);
    QTest::keyClick(a, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(Stato(), "il mare e il Mare|3|mare");
    EXPECT_EQ(Premi(kTastoPagGiu, kCtrlAlt), 1);
    EXPECT_EQ(Stato(), "il mare e il Mare|13|Mare");
    EXPECT_EQ(Premi(kTastoPagGiu, kCtrlAlt), 1);
    EXPECT_EQ(Stato(), "il mare e il Mare|13|Mare");
    EXPECT_EQ(riquadri.righe.last(), "MSGBOX|OK|Testo non trovato");
    EXPECT_EQ(Premi(kTastoPagSu, kCtrlAlt), 1);
    EXPECT_EQ(Stato(), "il mare e il Mare|3|mare");
    // Backwards from the end with Shift.
    Testo("il mare e il Mare", 0, 0);
    riquadri.righe.clear();
    EXPECT_EQ(Premi('F', kCtrlAltMaiusc), 1);  // the box's default is the last text
    EXPECT_EQ(Stato(), "il mare e il Mare|13|Mare");
}

// An empty answer counts as a cancel: the selection stays and "mare" is still the search text, so
// PageDown finds the second one at 5.
TEST_F(Cerca, ACancelledPromptKeepsTheSearchText) {
    RiquadriRegistrati riquadri({"Stringa da cercare|mare", "Stringa da cercare|"});
    Testo("mare mare", 0, 0);
    Premi('F', kCtrlAlt);
    EXPECT_EQ(Stato(), "mare mare|0|mare");
    EXPECT_EQ(Premi('F', kCtrlAlt), 1);  // cancelled: nothing moves
    EXPECT_EQ(Stato(), "mare mare|0|mare");
    Premi(kTastoPagGiu, kCtrlAlt);
    EXPECT_EQ(Stato(), "mare mare|5|mare");
}

// Shift+Ctrl+Alt+Barra turns exact mode on and returns 0. Exact "mare" skips "Mare" at 3 and is
// found at 13, and PageUp from there finds nothing. Ctrl+Alt+Barra ignores case again, so PageUp
// reaches "Mare" at 3.
TEST_F(Cerca, TheExactModeTellsCapitalsApart) {
    RiquadriRegistrati riquadri({"Stringa da cercare|mare"});
    Testo("il Mare e il mare", 0, 0);
    EXPECT_EQ(Premi(kTastoBarra, kCtrlAltMaiusc), 0);  // sets the mode, leaves the key
    Premi('F', kCtrlAlt);
    EXPECT_EQ(Stato(), "il Mare e il mare|13|mare");
    Premi(kTastoPagSu, kCtrlAlt);
    EXPECT_EQ(riquadri.righe.last(), "MSGBOX|OK|Testo non trovato");
    Premi(kTastoBarra, kCtrlAlt);
    Premi(kTastoPagSu, kCtrlAlt);
    EXPECT_EQ(Stato(), "il Mare e il mare|3|Mare");
}

// The selection matches "uno", so it becomes "tre" and the next match "UNO" at 8 is selected.
// Shift+PageDown replaces that one too, finds nothing further and leaves the new "tre" selected.
TEST_F(Cerca, ReplaceTheSelectedOccurrenceThenSelectTheNext) {
    RiquadriRegistrati riquadri({"Stringa da cercare|uno", "Sostituire con|tre"});
    Testo("uno due UNO due", 0, 3);
    EXPECT_EQ(Premi('S', kCtrlAlt), 1);
    EXPECT_EQ(Stato(), "tre due UNO due|8|UNO");
    // Again with Shift+PageDown: the selection is replaced, the search goes on.
    EXPECT_EQ(Premi(kTastoPagGiu, kCtrlAltMaiusc), 1);
    EXPECT_EQ(Stato(), "tre due tre due|8|tre");
    EXPECT_EQ(riquadri.righe.last(), "MSGBOX|OK|Testo non trovato");
}

// The selection "due" is not the search text, so the first occurrence is replaced (0), or the last
// one with Shift (8). An absent "otto" shows the message and leaves "due" selected at 4.
TEST_F(Cerca, ReplaceWithAnotherSelectionTakesTheFirstOrTheLastOccurrence) {
    RiquadriRegistrati riquadri({"Stringa da cercare|uno", "Sostituire con|tre",
                                 "Stringa da cercare|uno", "Sostituire con|sei",
                                 "Stringa da cercare|otto", "Sostituire con|nove"});
    Testo("uno due uno", 4, 3);
    Premi('S', kCtrlAlt);
    EXPECT_EQ(Stato(), "tre due uno|0|tre");
    Testo("uno due uno", 4, 3);
    Premi('S', kCtrlAltMaiusc);
    EXPECT_EQ(Stato(), "uno due sei|8|sei");
    Testo("uno due uno", 4, 3);
    Premi('S', kCtrlAlt);
    EXPECT_EQ(Stato(), "uno due uno|4|due");
    EXPECT_EQ(riquadri.righe.last(), "MSGBOX|OK|Testo non trovato");
}

// SetUp cleared the replacement text, so replacing the x at 1 deletes it, giving "abxc", and the
// next x, now at 2, is selected.
TEST_F(Cerca, ReplaceAgainBeforeAnyReplacementTextUsesTheEmptyText) {
    RiquadriRegistrati riquadri({"Stringa da cercare|x"});
    Testo("axbxc", 0, 0);
    Premi('F', kCtrlAlt);
    EXPECT_EQ(Stato(), "axbxc|1|x");
    Premi(kTastoPagGiu, kCtrlAltMaiusc);
    EXPECT_EQ(Stato(), "abxc|2|x");
}

// PageDown searches only after the selection 7..12, so it misses "mare" at 0. Find searches the
// whole text and selects it.
TEST_F(Cerca, PageDownLooksOnlyAfterTheSelectionAndFindLooksEverywhere) {
    RiquadriRegistrati riquadri({"Stringa da cercare|mare", "Stringa da cercare|mare"});
    Testo("mare e monti", 0, 0);
    Premi('F', kCtrlAlt);
    Testo("mare e monti", 7, 5);
    Premi(kTastoPagGiu, kCtrlAlt);
    EXPECT_EQ(Stato(), "mare e monti|7|monti");
    EXPECT_EQ(riquadri.righe.last(), "MSGBOX|OK|Testo non trovato");
    Premi('F', kCtrlAlt);
    EXPECT_EQ(Stato(), "mare e monti|0|mare");
}

// Ctrl+Alt+F on a grid and Ctrl+Alt+G on a text box are not handled (result 0), and no box is
// shown.
TEST_F(Cerca, OtherControlsAndKeysAreLeftAlone) {
    RiquadriRegistrati riquadri;
    auto* griglia = new QTableWidget(1, 1, &w);
    griglia->show();
    griglia->setFocus();
    EXPECT_EQ(Premi('F', kCtrlAlt), 0);
    a->setFocus();
    EXPECT_EQ(Premi('G', kCtrlAlt), 0);
    EXPECT_TRUE(riquadri.righe.isEmpty());
}

}  // namespace
