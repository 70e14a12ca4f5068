/*
 * Watches a form and all its widgets through one event filter, acting as the form's key preview.
 * It turns focus and key events of control-array elements into calls of the form's named slots.
 * eventFilter sorts each event of the form's window: new children are watched too, keys go to
 * TastoGiu and TastoSu only on the focused widget, and focus changes go to Entra and Esce. Entra
 * and Esce keep m_attivo, the one control taken as focused, and Fuoco calls the form's slot or the
 * txt default. Handlers run inside Riporta, so a thrown error becomes a message.
 */
#include "company/GestoreMaschera.h"

#include "company/CaricaMaschera.h"
#include "company/TastiMaschera.h"
#include "frame/ArrayControlli.h"
#include "frame/CaselleTesto.h"
#include "frame/CodiciTasto.h"
#include "frame/FunVarie.h"
#include "frame/MsgCom.h"
#include "frame/modHTMLHelp.h"

#include <QApplication>
#include <QChildEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QWidget>

namespace {

// Runs a handler and shows any std::exception with MsgErrfrm. An error from MsgErrfrm itself is
// dropped so the event still finishes. Exceptions not derived from std::exception are not caught
// here.
template <typename F>
void Riporta(F&& gestore) {
    try {
        gestore();
    } catch (const std::exception&) {
        try {
            MsgErrfrm();
        } catch (...) {
            // Nothing more can be told.
        }
    }
}

}  // namespace

// Parented to the form, so it is destroyed with it and Di finds it as a direct child.
GestoreMaschera::GestoreMaschera(const ContestoAzienda& az, QWidget* frm)
    : QObject(frm), m_az(&az), m_frm(frm) {
    setObjectName(QStringLiteral("GestoreMaschera"));
    Sorveglia(frm);
}

// One framework per form: a second call returns the first, so no second event filter is installed.
GestoreMaschera* GestoreMaschera::Installa(const ContestoAzienda& az, QWidget* frm) {
    if (GestoreMaschera* g = Di(frm)) {
        return g;
    }
    return new GestoreMaschera(az, frm);
}

GestoreMaschera* GestoreMaschera::Di(const QWidget* frm) {
    return frm ? frm->findChild<GestoreMaschera*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Only widgets that exist now are filtered; later ones are added on ChildAdded in eventFilter.
void GestoreMaschera::Sorveglia(QWidget* w) {
    w->installEventFilter(this);
    for (QWidget* figlio : w->findChildren<QWidget*>()) {
        figlio->installEventFilter(this);
    }
}

bool GestoreMaschera::eventFilter(QObject* oggetto, QEvent* evento) {
    auto* w = qobject_cast<QWidget*>(oggetto);
    // Events of widgets under another top-level window are passed on untouched.
    if (!w || w->window() != m_frm->window()) {
        return QObject::eventFilter(oggetto, evento);
    }
    switch (evento->type()) {
        case QEvent::ChildAdded:
            if (auto* figlio = qobject_cast<QWidget*>(static_cast<QChildEvent*>(evento)->child())) {
                Sorveglia(figlio);
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // A key reaches the focus control first, then the containers that leave it: it is
            // handled once, where it arrives.
            QWidget* fuoco = m_frm->window()->focusWidget();
            // m_inInvio skips the substitute key event that TastoGiu sends itself.
            if (w != (fuoco ? fuoco : m_frm) || m_inInvio) {
                break;
            }
            auto* tasto = static_cast<QKeyEvent*>(evento);
            if (evento->type() == QEvent::KeyPress) {
                return TastoGiu(w, tasto);
            }
            TastoSu(w, tasto);
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
            // Focus moves to and from popups are ignored. A window losing activation does not make
            // its control leave, so Entra sees the same control again when the window returns.
            if (motivo == Qt::PopupFocusReason) {
                break;
            }
            if (evento->type() == QEvent::FocusIn) {
                Entra(w);
            } else if (motivo != Qt::ActiveWindowFocusReason) {
                Esce(w);
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(oggetto, evento);
}

bool GestoreMaschera::TastoGiu(QWidget* destinatario, QKeyEvent* evento) {
    int codice = CodiceTasto(evento);
    // Shift, Ctrl and Alt alone are no keys of the form: only what they combine with is.
    const bool modificatore = evento->key() == Qt::Key_Shift || evento->key() == Qt::Key_Control ||
                              evento->key() == Qt::Key_Alt || evento->key() == Qt::Key_Meta ||
                              evento->key() == Qt::Key_AltGr;
    // The stage gets codice by reference; a stage that sets it to 0 has the event accepted here,
    // keeping it from the control.
    if (codice != 0 && !modificatore) {
        const int shift = StatoShift(evento->modifiers());
        Riporta([&] {
            if (m_keyDown) {
                m_keyDown(codice, shift);
            } else if (GestTastiCtrl(*m_az, codice, shift, m_frm) <= 0) {
                GestTastiToolbar(codice, shift, m_frm);
            }
        });
        if (codice == 0) {
            evento->accept();
            return true;
        }
    }
    const QString testo = evento->text();
    // Only keys that type exactly one character go through the key-press stage.
    if (testo.size() != 1) {
        return false;
    }
    const int carattere = testo.front().unicode();
    int tenuto = carattere;
    Riporta([&] {
        if (m_keyPress) {
            m_keyPress(tenuto);
        } else {
            tenuto = TastoVirgola(*m_az, static_cast<int16_t>(carattere));
        }
    });
    // Unchanged character: the control handles the original event.
    if (tenuto == carattere) {
        return false;
    }
    if (tenuto == 0) {
        // Escape and Enter type nothing in a line box anyway: only what a box would type is
        // kept out, so that windows keep their own Escape and Enter.
        if (carattere >= 32 || (carattere == kTastoInvio && CasellaMultiLinea(destinatario))) {
            evento->accept();
            return true;
        }
        return false;
    }
    // Another character: a copy of the event carrying the new text is sent to the same control and
    // the original is swallowed. For example, if the stage turns 46 into 44, the control receives
    // a KeyPress with character 44.
    const QChar nuovo(static_cast<char16_t>(tenuto));
    QKeyEvent sostituto(QEvent::KeyPress, evento->key(), evento->modifiers(), QString(nuovo),
                        evento->isAutoRepeat());
    m_inInvio = true;
    QCoreApplication::sendEvent(destinatario, &sostituto);
    m_inInvio = false;
    evento->accept();
    return true;
}

void GestoreMaschera::TastoSu(QWidget* destinatario, QKeyEvent* evento) {
    // Only array elements (index 0 or more) get KeyUp, and auto-repeated releases send none.
    const int indice = IndiceArray(destinatario);
    if (indice < 0 || evento->isAutoRepeat()) {
        return;
    }
    const QByteArray firma = destinatario->objectName().toLatin1() + "_KeyUp(int,int,int)";
    Chiama(firma, indice, CodiceTasto(evento), StatoShift(evento->modifiers()), 3);
}

void GestoreMaschera::Entra(QWidget* controllo) {
    // The control that had the focus when the window went to the back gets it again when the
    // window comes forward: no entry. Another control entered then, or while the previous one
    // never told it left, first has the previous one leave.
    if (controllo == m_attivo) {
        return;
    }
    if (m_attivo) {
        Esce(m_attivo);
    }
    m_attivo = controllo;
    Fuoco(controllo, true);
}

void GestoreMaschera::Esce(QWidget* controllo) {
    if (controllo != m_attivo) {
        return;
    }
    m_attivo = nullptr;
    Fuoco(controllo, false);
}

void GestoreMaschera::Fuoco(QWidget* controllo, bool entra) {
    // Controls outside any array get no focus handling, not even the txt default.
    const int indice = IndiceArray(controllo);
    if (indice < 0) {
        return;
    }
    const QString nome = controllo->objectName();
    const QByteArray firma =
        nome.toLatin1() + (entra ? QByteArrayLiteral("_GotFocus(int)") : "_LostFocus(int)");
    // A slot of the form replaces the default; only elements named txt (any case) get the default
    // colouring.
    if (Chiama(firma, indice) || nome.compare(QStringLiteral("txt"), Qt::CaseInsensitive) != 0) {
        return;
    }
    Riporta([&] {
        if (entra) {
            SelezionaTesto(m_frm);
            ColoraCampiMaschera(controllo, false);
        } else {
            RipristinaColoreCampo(controllo, false);
        }
    });
}

bool GestoreMaschera::Chiama(const QByteArray& firma, int a, int b, int c, int argomenti) {
    const QMetaObject* meta = m_frm->metaObject();
    // The signature is normalized before lookup, so spacing in firma does not matter. It is looked
    // up on the form's own meta object, so slots of the form class count.
    const int indice = meta->indexOfMethod(QMetaObject::normalizedSignature(firma.constData()));
    if (indice < 0) {
        return false;
    }
    const QMetaMethod metodo = meta->method(indice);
    // Invoked synchronously; true is returned once the slot exists, even if it threw.
    Riporta([&] {
        if (argomenti == 3) {
            metodo.invoke(m_frm, Qt::DirectConnection, Q_ARG(int, a), Q_ARG(int, b), Q_ARG(int, c));
        } else {
            metodo.invoke(m_frm, Qt::DirectConnection, Q_ARG(int, a));
        }
    });
    return true;
}
