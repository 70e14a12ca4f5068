/*
 * Maps the suite's text and background-colour properties onto Qt widgets. A colour is kept as a
 * dynamic property, so reading it back returns exactly the value set, and is also turned into a
 * QColor by ColoreQt and written into the palette role the widget paints its background with. Text
 * reads and writes test the widget kind in a fixed order and act on the first match.
 */
#include "suite/ui/ProprietaControlli.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Widgets whose background is the window background (the palette's base).
bool SfondoBase(const QWidget* w) {
    // Any combo box counts here, editable or not, as do item views and every widget CasellaDiTesto
    // accepts.
    return CasellaDiTesto(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QComboBox*>(w);
}

// Indices not listed fall back to the window role.
QPalette::ColorRole RuoloSistema(int indice) {
    switch (indice) {
        case 5:  // window background
            return QPalette::Base;
        case 8:  // window text
            return QPalette::Text;
        case 13:  // highlight
            return QPalette::Highlight;
        case 14:  // highlighted text
            return QPalette::HighlightedText;
        case 18:  // button text
            return QPalette::ButtonText;
        case 15:  // button face
            return QPalette::Button;
        default:
            return QPalette::Window;
    }
}

}  // namespace

QColor ColoreQt(int32_t colore) {
    const auto v = static_cast<uint32_t>(colore);
    if (v & 0x80000000u) {
        // A system colour: the low byte picks a role of the application palette, e.g. 0x8000000F
        // gives index 15, the button role.
        return QApplication::palette().color(RuoloSistema(static_cast<int>(v & 0xFFu)));
    }
    // RGB stored as 0x00BBGGRR: 0x00123456 gives red 0x56, green 0x34 and blue 0x12; bits 24 to 30
    // are ignored.
    return QColor(static_cast<int>(v & 0xFFu), static_cast<int>((v >> 8) & 0xFFu),
                  static_cast<int>((v >> 16) & 0xFFu));
}

int32_t ColoreSfondo(const QWidget* controllo) {
    if (!controllo) {
        return 0;
    }
    const QVariant v = controllo->property(kProprietaColore);
    if (v.isValid()) {
        return static_cast<int32_t>(v.toLongLong());
    }
    // A widget never coloured reports the default of its kind, not its current palette colour.
    return SfondoBase(controllo) ? kColSfondoFinestra : kColFacciaPulsante;
}

void ImpostaColoreSfondo(QWidget* controllo, int32_t colore) {
    if (!controllo) {
        return;
    }
    // The palette colour is looked up now, so a system colour keeps the value the application
    // palette has at this moment.
    controllo->setProperty(kProprietaColore, colore);
    QPalette p = controllo->palette();
    const QColor c = ColoreQt(colore);
    if (SfondoBase(controllo)) {
        p.setColor(QPalette::Base, c);
    } else {
        p.setColor(QPalette::Window, c);
        p.setColor(QPalette::Button, c);
        // Without auto-fill a plain widget does not paint its Window role, so the new colour would
        // not show.
        controllo->setAutoFillBackground(true);
    }
    controllo->setPalette(p);
}

bool CasellaDiTesto(const QWidget* controllo) {
    if (qobject_cast<const QLineEdit*>(controllo) || qobject_cast<const QTextEdit*>(controllo) ||
        qobject_cast<const QPlainTextEdit*>(controllo) ||
        qobject_cast<const QAbstractSpinBox*>(controllo)) {
        return true;
    }
    const auto* combo = qobject_cast<const QComboBox*>(controllo);
    // A combo box that is not editable is a list choice, not a text box.
    return combo && combo->isEditable();
}

QString TestoControllo(const QWidget* controllo) {
    if (const auto* e = qobject_cast<const QLineEdit*>(controllo)) {
        return e->text();
    }
    if (const auto* t = qobject_cast<const QTextEdit*>(controllo)) {
        return t->toPlainText();
    }
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(controllo)) {
        return t->toPlainText();
    }
    if (const auto* l = qobject_cast<const QLabel*>(controllo)) {
        return l->text();
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(controllo)) {
        return b->text();
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(controllo)) {
        return g->title();
    }
    if (const auto* c = qobject_cast<const QComboBox*>(controllo)) {
        return c->currentText();
    }
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(controllo)) {
        // A spin box gives its displayed text, prefix and suffix included.
        return s->text();
    }
    return {};
}

void ImpostaTestoControllo(QWidget* controllo, const QString& testo) {
    if (auto* e = qobject_cast<QLineEdit*>(controllo)) {
        e->setText(testo);
    } else if (auto* t = qobject_cast<QTextEdit*>(controllo)) {
        t->setPlainText(testo);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(controllo)) {
        p->setPlainText(testo);
    } else if (auto* l = qobject_cast<QLabel*>(controllo)) {
        l->setText(testo);
    } else if (auto* b = qobject_cast<QAbstractButton*>(controllo)) {
        b->setText(testo);
    } else if (auto* g = qobject_cast<QGroupBox*>(controllo)) {
        g->setTitle(testo);
    } else if (auto* c = qobject_cast<QComboBox*>(controllo)) {
        // On a combo box that is not editable, Qt selects the item with this text when one exists.
        c->setCurrentText(testo);
    }
}
