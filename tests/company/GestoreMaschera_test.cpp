// The form framework: the "txt" fields' colours and selection without handlers of the form's
// own, a form's own key-down stage, and errors of a form's handler shown, not thrown.
#include "company/GestoreMaschera.h"
#include "MascheraProva.h"
#include "common/RiquadriFinti.h"
#include "company/CaricaMaschera.h"
#include "frame/CodiciTasto.h"
#include "frame/MsgCom.h"
#include "frame/RisVid.h"
#include "suite/ui/ProprietaControlli.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTest>

namespace {

// Each field is parented to w, which owns and deletes it. Sharing the name "txt" and differing
// only in kProprietaIndice makes them elements of one control array, whose handlers receive the
// index.
QLineEdit* Campo(QWidget* w, int indice, const QString& testo) {
    auto* e = new QLineEdit(testo, w);
    e->setObjectName("txt");
    e->setProperty(kProprietaIndice, indice);
    return e;
}

// Waits for activation so that focus events, and the colours they set, have been delivered before
// the test checks them.
void Mostra(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

TEST(GestoreMaschera, TextFieldsWithoutHandlersOfTheirOwn) {
    MascheraProva prova;
    ContestoMaschera ctx{prova};
    QWidget w;
    QLineEdit* a = Campo(&w, 10, "primo");
    QLineEdit* b = Campo(&w, 20, "secondo");
    // CaricaMaschera installs the framework. The form has no txt_ slots of its own, so the default
    // colouring and selection apply.
    CaricaMaschera(ctx.az, &w, false, true, false);
    Mostra(w);
    // The first field is entered when the window opens.
    EXPECT_EQ(w.focusWidget(), a);
    EXPECT_EQ(ColoreSfondo(a), glColGotFocus);
    b->setFocus(Qt::MouseFocusReason);
    // Moving focus recolours both fields and selects all of the new field's text.
    EXPECT_EQ(ColoreSfondo(a), glColLostFocus);
    EXPECT_EQ(ColoreSfondo(b), glColGotFocus);
    EXPECT_EQ(b->selectedText(), "secondo");
    // One framework a form.
    EXPECT_EQ(GestoreMaschera::Installa(ctx.az, &w), GestoreMaschera::Di(&w));
    EXPECT_EQ(w.findChildren<GestoreMaschera*>().size(), 1);
}

TEST(GestoreMaschera, AFormsOwnKeyDownStage) {
    MascheraProva prova;
    ContestoMaschera ctx{prova};
    QWidget w;
    QLineEdit* a = Campo(&w, 10, "");
    Campo(&w, 20, "");
    CaricaMaschera(ctx.az, &w, false, true, false);
    QStringList visti;
    // The handler gets the key code by reference. Setting it to 0 swallows the key, so F10 never
    // reaches the field.
    GestoreMaschera::Di(&w)->ImpostaKeyDown([&](int& codice, int shift) {
        visti << QString("%1|%2").arg(codice).arg(shift);
        if (codice == kTastoF10) {
            codice = 0;
        }
    });
    Mostra(w);
    a->setFocus();
    QTest::keyClick(a, Qt::Key_F10);
    QTest::keyClick(a, Qt::Key_X, Qt::ShiftModifier);
    // The standard stage is replaced: Enter no longer moves the focus.
    QTest::keyClick(a, Qt::Key_Return);
    // F10 is 121, Shift+X arrives as 88 with shift 1, and Enter as 13. Each key passes through the
    // form's own stage exactly once.
    EXPECT_EQ(visti, (QStringList{"121|0", "88|1", "13|0"}));
    // The swallowed F10 adds nothing. Only the X reaches the field, as "x".
    EXPECT_EQ(a->text(), "x");
    EXPECT_EQ(w.focusWidget(), a);
}

class FormaCheConta : public QWidget {
    Q_OBJECT
public:
    // The framework calls the slots below by name with the field's index. The list records them in
    // call order.
    QStringList eventi;
public slots:
    void txt_GotFocus(int Index) { eventi << QString("Got%1").arg(Index); }
    void txt_LostFocus(int Index) { eventi << QString("Lost%1").arg(Index); }
};

TEST(GestoreMaschera, AWindowThatGoesBackAndComesForwardKeepsItsField) {
    MascheraProva prova;
    ContestoMaschera ctx{prova};
    RiquadriInterattivi interattivi;
    FormaCheConta w;
    Campo(&w, 10, "");
    QLineEdit* b = Campo(&w, 20, "");
    CaricaMaschera(ctx.az, &w, false, true, false);
    Mostra(w);
    b->setFocus();
    // Every modal box that opens is closed at once, so msgCom returns without waiting for input.
    QuandoModale([](QWidget* box) { box->close(); });
    msgCom("Un avviso");
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Only the first entry to field 10 and the move to 20 are recorded. Losing and regaining
    // window activation around the message fires no further Lost or Got events.
    EXPECT_EQ(w.eventi, (QStringList{"Got10", "Lost10", "Got20"}));
}

class FormaCheSbaglia : public QWidget {
    Q_OBJECT
public slots:
    // Fires on key release with index, key code and shift, and throws at once.
    void txt_KeyUp(int, int, int) { throw Errore(3021, "Nessun record corrente", "Prova"); }
};

TEST(GestoreMaschera, AnErrorOfAHandlerIsShownNotThrown) {
    MascheraProva prova;
    ContestoMaschera ctx{prova};
    // Collects the text of every box shown, instead of displaying it.
    RiquadriRegistrati riquadri;
    FormaCheSbaglia w;
    QLineEdit* a = Campo(&w, 10, "");
    CaricaMaschera(ctx.az, &w, false, true, false);
    Mostra(w);
    a->setFocus();
    QTest::keyClick(a, Qt::Key_F2);
    // The framework catches the handler's Errore and shows it in exactly one box whose text starts
    // with its number and description, rather than letting the exception escape the event loop.
    ASSERT_EQ(riquadri.righe.size(), 1);
    EXPECT_TRUE(riquadri.righe.front().contains("Errore(3021): Nessun record corrente"));
}

}  // namespace

#include "GestoreMaschera_test.moc"
