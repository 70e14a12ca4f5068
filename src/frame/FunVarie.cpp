/*
 * Implements the forms' shared helpers for text selection, the mouse pointer, hiding windows and
 * the code field's "..." button. The pointer goes through Qt's application-wide override-cursor
 * stack: a program shape number is mapped to a Qt shape, and the stack is emptied before each
 * change, so these helpers leave at most one override in place. Clessidra keeps the shape it
 * replaces in a file-level variable, so switching the hourglass on and then off brings back what
 * was shown before. LanciaHelpCampo reaches the form's key-up slot by its name through Qt's
 * meta-object system.
 */
#include "frame/FunVarie.h"

#include "frame/ArrayControlli.h"
#include "frame/CaselleTesto.h"
#include "suite/ui/ProprietaControlli.h"
#include "suite/values/Errore.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMetaMethod>
#include <QWidget>

namespace {

// The pointer shape kept by the hourglass switch, for the life of the process.
int16_t miPuntatoreSalvato = kPuntatorePredefinito;

// Unknown numbers, like 1, give the arrow.
Qt::CursorShape FormaQt(int16_t forma) {
    switch (forma) {
        case 1:
            return Qt::ArrowCursor;
        case 2:
            return Qt::CrossCursor;
        case 3:
            return Qt::IBeamCursor;
        case 11:
            return Qt::WaitCursor;
        case 12:
            return Qt::ForbiddenCursor;
        case 13:
            return Qt::BusyCursor;
        case 99:
            return Qt::PointingHandCursor;
        default:
            return Qt::ArrowCursor;
    }
}

// Shapes with no number here, the arrow included, read back as 1, so an arrow override reads 1
// rather than kPuntatorePredefinito.
int16_t FormaDaQt(Qt::CursorShape forma) {
    switch (forma) {
        case Qt::WaitCursor:
            return 11;
        case Qt::CrossCursor:
            return 2;
        case Qt::IBeamCursor:
            return 3;
        case Qt::ForbiddenCursor:
            return 12;
        case Qt::BusyCursor:
            return 13;
        case Qt::PointingHandCursor:
            return 99;
        default:
            return 1;
    }
}

void ImpostaPuntatore(int16_t forma) {
    // Each restore pops one override, so the loop empties the whole stack, including overrides
    // pushed by other code.
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
    }
    // The default shape pushes no override at all, leaving each widget's own cursor in force.
    if (forma != kPuntatorePredefinito) {
        QApplication::setOverrideCursor(QCursor(FormaQt(forma)));
    }
}

QWidget* FinestraAttiva(QWidget* pgForm) {
    // The given form's top-level window first, then the active window, then the window of the
    // focus widget; nullptr when none exists.
    if (pgForm) {
        return pgForm->window();
    }
    if (QWidget* a = QApplication::activeWindow()) {
        return a;
    }
    QWidget* f = QApplication::focusWidget();
    return f ? f->window() : nullptr;
}

}  // namespace

void SelezionaTesto(QWidget* pgForm) {
    QWidget* finestra = FinestraAttiva(pgForm);
    QWidget* attivo = finestra ? finestra->focusWidget() : nullptr;
    // An editable combo box keeps its text in its line edit, so the selection is made there.
    if (auto* combo = qobject_cast<QComboBox*>(attivo); combo && combo->isEditable()) {
        attivo = combo->lineEdit();
    }
    // A control that is not a text box is left untouched.
    if (!attivo || !CasellaDiTesto(attivo)) {
        return;
    }
    Seleziona(attivo, 0, static_cast<int>(TestoControllo(attivo).size()));
}

void Clessidra(bool pbAttiva) {
    if (pbAttiva) {
        const int16_t attuale = PuntatoreAttuale();
        // Returning here keeps the saved shape from becoming the hourglass itself, which would
        // leave the hourglass on after switching off.
        if (attuale == kPuntatoreClessidra) {
            return;
        }
        miPuntatoreSalvato = attuale;
        ImpostaPuntatore(kPuntatoreClessidra);
    } else {
        // The saved shape is not reset, so a second switch-off shows it again.
        ImpostaPuntatore(miPuntatoreSalvato);
    }
}

int16_t PuntatoreAttuale() {
    const QCursor* c = QApplication::overrideCursor();
    // No override in force reads as the default shape, 0.
    return c ? FormaDaQt(c->shape()) : kPuntatorePredefinito;
}

void NascondiForms() {
    const QWidgetList finestre = QApplication::topLevelWidgets();
    for (auto it = finestre.crbegin(); it != finestre.crend(); ++it) {
        QWidget* f = *it;
        const QVariant noHelp = f->property("oiNoHelp");
        // Windows without the property, with a value of 0 or below, or already hidden are skipped.
        if (!noHelp.isValid() || noHelp.toInt() <= 0 || !f->isVisible()) {
            continue;
        }
        f->setProperty("oiNoHelp", 2);
        f->hide();
    }
}

Variant LanciaHelpCampo(QWidget* frm, int16_t piIndice, int16_t piTasto, bool pbAppoggio) {
    const QString nome = pbAppoggio ? QStringLiteral("txtAppo") : QStringLiteral("txt");
    QWidget* campo = ElementoArray(frm, nome, piIndice);
    if (!campo) {
        throw Errore(ErrIndice, DescrizioneErrore(ErrIndice),
                     nome + u'(' + QString::number(piIndice) + u')');
    }
    campo->setFocus(Qt::OtherFocusReason);
    // Lets the focus change and its handlers run before the slot is called.
    QCoreApplication::processEvents();
    // indexOfMethod needs the exact normalised signature, such as "txt_KeyUp(int,int,int)"; any
    // other parameter list is not found.
    const QByteArray firma = (nome + QStringLiteral("_KeyUp(int,int,int)")).toLatin1();
    const int indice = frm->metaObject()->indexOfMethod(firma.constData());
    if (indice < 0) {
        throw Errore(ErrMembroMancante, DescrizioneErrore(ErrMembroMancante),
                     QString::fromLatin1(firma));
    }
    // DirectConnection runs the slot at once on this thread; whether the call succeeded is not
    // checked.
    frm->metaObject()->method(indice).invoke(frm, Qt::DirectConnection, Q_ARG(int, piIndice),
                                             Q_ARG(int, piTasto), Q_ARG(int, 0));
    // Always an empty value; failures surface only as the errors raised above.
    return {};
}
