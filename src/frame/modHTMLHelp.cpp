/*
 * Routes F1 to the .chm help file named by launch field "H". Forms pass key codes to the int
 * version of GestisciTastoHelp, or InstallaTastoHelp puts a filter on a window and all its
 * controls that feeds Qt key events to the same code. The shift state picks the contents, the
 * index or a context page, whose id is searched from the focused control up to the window.
 * ImpostaFileHelpDaLancio must set gsFileHelp before F1 can find any file.
 */
#include "frame/modHTMLHelp.h"

#include "frame/MsgCom.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/HtmlHelp.h"

#include <QApplication>
#include <QChildEvent>
#include <QDir>
#include <QKeyEvent>
#include <QWidget>

QString gsFileHelp;

namespace {

// A null widget, or one without the property (toInt of an invalid QVariant), gives 0, which every
// caller treats as no id.
int32_t IdHelp(const QWidget* w) {
    return w ? w->property(kProprietaHelp).toInt() : 0;
}

// The key preview of one window: every key press of the window and its controls.
class FiltroTastoHelp : public QObject {
public:
    // Parented to the window, so the filter is deleted with it; the constructor covers the window
    // and the controls it already has.
    explicit FiltroTastoHelp(QWidget* finestra) : QObject(finestra), m_finestra(finestra) {
        Sorveglia(finestra);
    }

    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() == QEvent::KeyPress) {
            // True eats the press; any other key, or F1 without a help file, goes on to its
            // target.
            return GestisciTastoHelp(static_cast<QKeyEvent*>(evento), m_finestra);
        }
        // Controls added later arrive as ChildAdded on any watched widget, so they and their own
        // children are watched too.
        if (evento->type() == QEvent::ChildAdded) {
            if (auto* figlio = qobject_cast<QWidget*>(static_cast<QChildEvent*>(evento)->child())) {
                Sorveglia(figlio);
            }
        }
        return QObject::eventFilter(oggetto, evento);
    }

private:
    void Sorveglia(QWidget* w) {
        w->installEventFilter(this);
        for (QWidget* figlio : w->findChildren<QWidget*>()) {
            figlio->installEventFilter(this);
        }
    }

    QWidget* m_finestra;
};

}  // namespace

void ImpostaFileHelpDaLancio(const QString& osParam) {
    gsFileHelp = UtilDbase::CampoParametro(osParam, u"H").trimmed();
}

QString FileHelpChm() {
    QString s = gsFileHelp;
    if (!s.isEmpty() && !s.endsWith(QStringLiteral(".chm"), Qt::CaseInsensitive)) {
        if (s.size() < 4) {
            return {};
        }
        // E.g. "guida.hlp" becomes "guida.chm"; the last four characters are replaced whatever
        // they are.
        s = s.left(s.size() - 4) + QStringLiteral(".chm");
        if (!UtilDbase::EsisteFile(s)) {
            s.clear();
        }
    }
    return s;
}

bool GestisciTastoHelp(int& piKeyCode, int piShift, QWidget* pgForm, int32_t plContesto) {
    if (piKeyCode != kTastoF1) {
        return false;
    }
    const QString file = FileHelpChm();
    if (UtilDbase::Vuoto(file)) {
        return false;
    }
    // The key counts as consumed from here on, even when only the missing-file message is shown.
    piKeyCode = 0;
    if (!UtilDbase::EsisteFile(file) && !HtmlHelpAttivo().SegnalaFileMancante()) {
        // A viewer that would open nothing and say nothing: the program tells the user.
        msgCom(QStringLiteral("Impossibile aprire la guida: il file \"%1\" non esiste.")
                   .arg(QDir::toNativeSeparators(file)));
        return true;
    }
    if (piShift == kShiftCtrl) {
        HelpArgomento(pgForm, file);
    } else if (piShift == kShiftAlt) {
        HelpParolaChiave(pgForm, file);
    } else {
        // Ctrl+Alt gives 6, which is neither 2 nor 4, so it lands here like plain F1.
        const int32_t id = plContesto >= 0 ? plContesto : HelpContextIDAttivo(pgForm);
        HelpContesto(pgForm, file, id);
    }
    return true;
}

int StatoShift(Qt::KeyboardModifiers modificatori) {
    return (modificatori & Qt::ShiftModifier ? kShiftMaiusc : 0) +
           (modificatori & Qt::ControlModifier ? kShiftCtrl : 0) +
           (modificatori & Qt::AltModifier ? kShiftAlt : 0);
}

bool GestisciTastoHelp(QKeyEvent* evento, QWidget* pgForm) {
    if (!evento || evento->key() != Qt::Key_F1) {
        return false;
    }
    int codice = kTastoF1;
    // -1 lets the focused control choose the context.
    if (!GestisciTastoHelp(codice, StatoShift(evento->modifiers()), pgForm, -1)) {
        return false;
    }
    evento->accept();
    return true;
}

void InstallaTastoHelp(QWidget* pgForm) {
    if (pgForm) {
        new FiltroTastoHelp(pgForm);
    }
}

int32_t HelpContextIDAttivo(QWidget* pgForm) {
    QWidget* attiva = QApplication::activeWindow();
    if (!attiva) {
        attiva = pgForm;
    }
    QWidget* controllo = attiva ? attiva->focusWidget() : nullptr;
    // No focus, or focus on the window itself: the window's own id.
    if (!controllo || controllo == attiva) {
        return IdHelp(pgForm);
    }
    int32_t id = IdHelp(controllo);
    if (id >= 1) {
        return id;
    }
    id = HelpContextIDContenitore(controllo);
    // The container search yields only ids of 1 or more, or 0, so a 0 here falls back to the
    // window's id.
    return id != 0 ? id : IdHelp(pgForm);
}

int32_t HelpContextIDContenitore(QWidget* controllo) {
    QWidget* contenitore =
        controllo && !controllo->isWindow() ? controllo->parentWidget() : nullptr;
    if (!contenitore) {
        return 0;
    }
    const int32_t id = IdHelp(contenitore);
    // Climbing stops after the first window: its id is read, but nothing above a window is looked
    // at.
    return id < 1 ? HelpContextIDContenitore(contenitore) : id;
}

void HelpArgomento(QWidget* proprietario, const QString& file) {
    HtmlHelpAttivo().Esegui(proprietario, file, HtmlHelp::kMostraIndice, 0);
}

void HelpParolaChiave(QWidget* proprietario, const QString& file) {
    HtmlHelpAttivo().Esegui(proprietario, file, HtmlHelp::kMostraParole, 0);
}

void HelpContesto(QWidget* proprietario, const QString& file, int32_t contesto) {
    // The contents are opened first, then the context page of the same file is requested.
    HelpArgomento(proprietario, file);
    HtmlHelpAttivo().Esegui(proprietario, file, HtmlHelp::kMostraContesto, contesto);
}
