// Field and form utilities: focus along the tab order, field checks against the minimum date,
// the hourglass, the "..." button of a code field, hiding windows and text selection.
#include "frame/FunVarie.h"
#include "common/GlobaleProva.h"
#include "common/RiquadriFinti.h"
#include "company/ParametriAzienda.h"
#include "frame/RisVid.h"
#include "frame/StatoFrame.h"
#include "suite/ui/ProprietaControlli.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// A window and its text fields in tab order; an image (a label that takes the tab key) and
// a plain label lie between them.
struct FinestraInTab {
    // The window owns every widget the helpers below create, so all of them are deleted with it
    // when a test ends.
    QWidget w;
    std::vector<QWidget*> ordine;

    // Each field gets an object name so that Fuoco can report the focused field by that name.
    QLineEdit* Campo(const QString& nome) {
        auto* e = new QLineEdit(&w);
        e->setObjectName(nome);
        ordine.push_back(e);
        return e;
    }
    // A label given StrongFocus can take the tab key, yet the cases below expect SpostaFocus to
    // move past it all the same.
    QLabel* Immagine() {
        auto* l = new QLabel(&w);
        l->setFocusPolicy(Qt::StrongFocus);
        ordine.push_back(l);
        return l;
    }
    // A plain label keeps the default NoFocus policy.
    QLabel* Etichetta() {
        auto* l = new QLabel("etichetta", &w);
        ordine.push_back(l);
        return l;
    }
    // Focus only moves inside an active window, so each test waits for activation. The ASSERT only
    // leaves this helper, not the test.
    void Mostra() {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Gives "-" when nothing has the focus, so a wrong move fails with a readable name instead of
    // touching a null pointer.
    QString Fuoco() const { return w.focusWidget() ? w.focusWidget()->objectName() : "-"; }
};

// Tab order here is a, spento (disabled), the image, b, the label, nascosto (hidden), c. Only a, b
// and c can take the focus.
TEST(SpostaFocus, WrapsAtBothEndsAndSkipsWhatCannotTakeTheFocus) {
    FinestraInTab f;
    QLineEdit* a = f.Campo("a");
    f.Campo("spento")->setEnabled(false);
    f.Immagine();
    QLineEdit* b = f.Campo("b");
    f.Etichetta();
    f.Campo("nascosto")->hide();
    QLineEdit* c = f.Campo("c");
    f.Mostra();

    // da is the field focused first, passo the step, verso the Shift state (absent or 0/1), and
    // atteso the name expected afterwards.
    struct Caso {
        QLineEdit* da;
        int passo;
        std::optional<int> verso;
        const char* atteso;
    };
    const Caso casi[] = {
        {a, 1, std::nullopt, "b"},   // the disabled field and the image are skipped
        {b, 1, std::nullopt, "c"},   // the label and the hidden field too
        {c, 1, std::nullopt, "a"},   // past the last index: the first
        {a, -1, std::nullopt, "c"},  // before the first: the last
        {b, -1, std::nullopt, "a"},
        {b, 1, 1, "a"},             // Shift+Enter: backwards
        {b, -1, 0, "c"},            // without Shift the step goes forward whatever its sign
        {a, 2, std::nullopt, "b"},  // a longer step lands on the image and moves one on
    };
    // Each case sets the focus on its own starting field, so no case depends on where the previous
    // one left it.
    for (const Caso& k : casi) {
        k.da->setFocus();
        // The step is passed as a 16-bit value, which is the type SpostaFocus takes.
        SpostaFocus(static_cast<int16_t>(k.passo), k.verso, &f.w);
        EXPECT_EQ(f.Fuoco(), k.atteso) << k.da->objectName().toStdString() << " " << k.passo;
    }
}

// With one field able to take the focus, wrapping in either direction must come back to that same
// field.
TEST(SpostaFocus, TheOnlyFieldThatTakesTheFocusKeepsIt) {
    FinestraInTab f;
    QLineEdit* solo = f.Campo("solo");
    f.Etichetta();
    f.Campo("spento")->setEnabled(false);
    f.Mostra();
    solo->setFocus();
    SpostaFocus(1, std::nullopt, &f.w);
    EXPECT_EQ(f.Fuoco(), "solo");
    SpostaFocus(-1, std::nullopt, &f.w);
    EXPECT_EQ(f.Fuoco(), "solo");
}

// Each test runs with the minimum date set to 01/01/1900. riquadri records every message box as a
// text line such as "MSGBOX|OK|text".
class Controllo : public ::testing::Test {
protected:
    GlobaleProva<QString> minima{gsDataMinima, QStringLiteral("01/01/1900")};
    RiquadriRegistrati riquadri;
};

// In mode 1 the check returns 0 when the field is valid, kDataTroppoPiccola when the date is below
// the minimum, and -2 when the date is malformed. It paints the field with the given valid colour
// or with glColErrore. An empty field passes as type -2 but fails as type -4.
TEST_F(Controllo, DatesAgainstTheMinimumDate) {
    struct Caso {
        const char* testo;
        int tipo;
        int32_t risultato;
        int32_t colore;
    };
    // This colour is what a valid field must be painted with, so each passing case can tell it
    // apart from the window colour.
    const int32_t valido = 0x00FF00;
    const Caso casi[] = {
        {"31/12/1899", -2, kDataTroppoPiccola, glColErrore},
        {"01/01/1900", -2, 0, valido},
        {"2/1/1900", -2, 0, valido},
        {"", -2, 0, valido},
        {"", -4, -2, glColErrore},
        {"32/01/2026", -2, -2, glColErrore},
    };
    for (const Caso& c : casi) {
        // A new field for each case, so a colour left by one case cannot pass for the result of
        // the next.
        QLineEdit campo(c.testo);
        EXPECT_EQ(ControllaCampo(&campo, c.tipo, 1, valido), c.risultato) << c.testo;
        EXPECT_EQ(ColoreSfondo(&campo), c.colore) << c.testo;
    }
    // Mode 1 reports only through the return value and the colour: none of the failures opens a
    // message box.
    EXPECT_TRUE(riquadri.righe.isEmpty());
}

// When no valid colour is passed, a valid field goes back to glColFinestra even after an error
// colour. The text is not reformatted.
TEST_F(Controllo, AValidFieldTakesTheWindowColourWhenNoneIsGiven) {
    QLineEdit campo("15/06/2026");
    ImpostaColoreSfondo(&campo, glColErrore);
    EXPECT_EQ(ControllaCampo(&campo, -2, 1), 0);
    EXPECT_EQ(ColoreSfondo(&campo), glColFinestra);
    EXPECT_EQ(campo.text(), "15/06/2026");
}

// Mode 2 shows the message in a box, fills the out-parameter and gives the focus back to the
// field. Mode 3 fills the message and paints the field with the error colour.
TEST_F(Controllo, MessagesAndFocusAsAsked) {
    FinestraInTab f;
    QLineEdit* data = f.Campo("data");
    QLineEdit* altro = f.Campo("altro");
    data->setText("31/12/1899");
    f.Mostra();
    // The focus starts elsewhere so that its return to the date field can be observed.
    altro->setFocus();

    QString messaggio;
    EXPECT_EQ(ControllaCampo(data, -2, 2, std::nullopt, &messaggio, true), kDataTroppoPiccola);
    EXPECT_EQ(messaggio, "Data troppo piccola");
    EXPECT_EQ(riquadri.righe, QStringList{"MSGBOX|OK|Data troppo piccola"});
    EXPECT_EQ(f.Fuoco(), "data");
    // Mode 2 gives the focus back without colouring.
    EXPECT_EQ(ColoreSfondo(data), kColSfondoFinestra);

    data->setText("pippo");
    messaggio.clear();
    EXPECT_EQ(ControllaCampo(data, -2, 3, std::nullopt, &messaggio), -2);
    EXPECT_EQ(messaggio, "Data errata");
    EXPECT_EQ(ColoreSfondo(data), glColErrore);
}

TEST_F(Controllo, ACheckThatFailsWithAnErrorMarksTheFieldAsWrong) {
    // The date itself is valid, so the error result and colour can only come from the check
    // failing.
    QLineEdit campo("01/01/2026");
    // A type code that is no whole number of 16 bits makes the check itself fail.
    EXPECT_EQ(ControllaCampo(&campo, 1e9, 1), -2);
    EXPECT_EQ(ColoreSfondo(&campo), glColErrore);
}

// Two calls with true followed by one call with false bring back the default pointer, so Clessidra
// does not count how deeply it is nested.
TEST(Clessidra, TheEarlierPointerComesBack) {
    EXPECT_EQ(PuntatoreAttuale(), kPuntatorePredefinito);
    Clessidra(true);
    Clessidra(true);
    EXPECT_EQ(PuntatoreAttuale(), kPuntatoreClessidra);
    Clessidra(false);
    EXPECT_EQ(PuntatoreAttuale(), kPuntatorePredefinito);

    // An override pointer set before the hourglass must be the one that returns when the hourglass
    // ends.
    QApplication::setOverrideCursor(Qt::IBeamCursor);
    Clessidra(true);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Clessidra(false);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    // Qt keeps override cursors on a stack. Emptying it here leaves no override for later tests.
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
    }
}

// A form with a field array and the key-release handler of its fields.
class FormaConTasti : public QWidget {
    Q_OBJECT
public:
    // Each call adds "Index|KeyCode|Shift|index of the focused field". The last part comes from
    // kProprietaIndice, or is -1 when nothing has the focus.
    QStringList tasti;
public slots:
    // The handler is found by its name. A form without txtAppo_KeyUp makes the call below throw
    // ErrMembroMancante.
    void txt_KeyUp(int Index, int KeyCode, int Shift) {
        tasti << QStringLiteral("%1|%2|%3|%4")
                     .arg(Index)
                     .arg(KeyCode)
                     .arg(Shift)
                     .arg(focusWidget() ? focusWidget()->property(kProprietaIndice).toInt() : -1);
    }
};

// The two fields named txt form an array whose indexes, 20 and 30, are held in kProprietaIndice.
TEST(LanciaHelpCampo, FocusesTheFieldAndRunsItsKeyHandler) {
    FormaConTasti f;
    for (int i : {20, 30}) {
        auto* e = new QLineEdit(&f);
        e->setObjectName("txt");
        e->setProperty(kProprietaIndice, i);
    }
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The expected "30|113|0|30" shows the handler ran with index 30, key 113 and Shift 0, while
    // field 30 already had the focus.
    LanciaHelpCampo(&f, 30, 113);
    EXPECT_EQ(f.tasti, QStringList{"30|113|0|30"});

    try {
        // No field has index 40, so the call must throw Errore with ErrIndice. FAIL is reached
        // only if nothing is thrown.
        LanciaHelpCampo(&f, 40, 113);
        FAIL();
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErrIndice);
    }
    // A window without txtAppo_KeyUp.
    auto* appo = new QLineEdit(&f);
    appo->setObjectName("txtAppo");
    appo->setProperty(kProprietaIndice, 1);
    try {
        // The txtAppo field exists but the form has no txtAppo_KeyUp slot, and the call must throw
        // ErrMembroMancante for it.
        LanciaHelpCampo(&f, 1, 113, true);
        FAIL();
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErrMembroMancante);
    }
}

// Only oiNoHelp equal to 1 hides a window, and that window's property becomes 2. A value of 0 or
// no property at all leaves the window on screen.
TEST(NascondiForms, HidesOnlyTheWindowsThatAskForIt) {
    QWidget chiede, non, senza;
    chiede.setProperty("oiNoHelp", 1);
    non.setProperty("oiNoHelp", 0);
    for (QWidget* w : {&chiede, &non, &senza}) {
        w->show();
    }
    NascondiForms();
    EXPECT_FALSE(chiede.isVisible());
    EXPECT_EQ(chiede.property("oiNoHelp").toInt(), 2);
    EXPECT_TRUE(non.isVisible());
    EXPECT_TRUE(senza.isVisible());
}

// The whole text is selected whatever the cursor position. Called with no window, the call acts on
// the box that has the focus.
TEST(SelezionaTesto, SelectsTheWholeTextOfTheFocusedBox) {
    FinestraInTab f;
    QLineEdit* e = f.Campo("e");
    auto* multi = new QPlainTextEdit("riga uno\nriga due", &f.w);
    e->setText("abcdef");
    f.Mostra();
    e->setFocus();
    // With the cursor in the middle of the text, a partial selection would show in the comparison.
    e->setCursorPosition(2);
    SelezionaTesto(&f.w);
    EXPECT_EQ(e->selectedText(), "abcdef");
    multi->setFocus();
    SelezionaTesto();
    // 17 is "riga uno" (8) plus the line break (1) plus "riga due" (8).
    EXPECT_EQ(multi->textCursor().selectedText().size(), 17);
}

}  // namespace

#include "FunVarie_test.moc"
