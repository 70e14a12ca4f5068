/*
 * Gives line edits, spin boxes and multi-line edits one way to read and change their selection.
 * LineaDi resolves a QLineEdit, either the box itself or the editor inside a spin box. CursoreDi
 * copies the QTextCursor of a QTextEdit or QPlainTextEdit. Reads work on that copy. Writes edit
 * the copy and hand it back through ImpostaCursore, since textCursor returns a copy.
 */
#include "frame/CaselleTesto.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace {

QLineEdit* LineaDi(QWidget* casella) {
    if (auto* e = qobject_cast<QLineEdit*>(casella)) {
        return e;
    }
    if (auto* s = qobject_cast<QAbstractSpinBox*>(casella)) {
        // A spin box whose editor is not found yields null, so it reads like an unsupported
        // control.
        return s->findChild<QLineEdit*>();
    }
    return nullptr;
}

// The const is cast away only to reuse the lookup; callers of this overload only read.
const QLineEdit* LineaDi(const QWidget* casella) {
    return LineaDi(const_cast<QWidget*>(casella));
}

// The cursor of a multi-line box, null for other controls.
bool CursoreDi(const QWidget* casella, QTextCursor& cursore) {
    if (const auto* t = qobject_cast<const QTextEdit*>(casella)) {
        cursore = t->textCursor();
        return true;
    }
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(casella)) {
        cursore = p->textCursor();
        return true;
    }
    return false;
}

void ImpostaCursore(QWidget* casella, const QTextCursor& cursore) {
    if (auto* t = qobject_cast<QTextEdit*>(casella)) {
        t->setTextCursor(cursore);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(casella)) {
        p->setTextCursor(cursore);
    }
}

}  // namespace

bool CasellaMultiLinea(const QWidget* casella) {
    return qobject_cast<const QTextEdit*>(casella) || qobject_cast<const QPlainTextEdit*>(casella);
}

int SelInizio(const QWidget* casella) {
    if (const QLineEdit* e = LineaDi(casella)) {
        // With no selection, the start is the caret and SelLunghezza gives 0.
        return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    }
    QTextCursor c;
    return CursoreDi(casella, c) ? c.selectionStart() : 0;
}

int SelLunghezza(const QWidget* casella) {
    if (const QLineEdit* e = LineaDi(casella)) {
        return e->hasSelectedText() ? e->selectionLength() : 0;
    }
    QTextCursor c;
    return CursoreDi(casella, c) ? c.selectionEnd() - c.selectionStart() : 0;
}

QString SelTesto(const QWidget* casella) {
    if (const QLineEdit* e = LineaDi(casella)) {
        return e->selectedText();
    }
    QTextCursor c;
    if (!CursoreDi(casella, c)) {
        return {};
    }
    // The document's own paragraph separators read as the line breaks they stand for.
    QString t = c.selectedText();
    t.replace(QChar::ParagraphSeparator, u'\n');
    return t;
}

void Seleziona(QWidget* casella, int inizio, int lunghezza) {
    if (QLineEdit* e = LineaDi(casella)) {
        e->setSelection(inizio, lunghezza);
        return;
    }
    QTextCursor c;
    if (CursoreDi(casella, c)) {
        // Anchor at inizio, position at the end. Example: inizio 2 and lunghezza 3 select
        // positions 2 to 5, with the caret at 5.
        c.setPosition(inizio);
        c.setPosition(inizio + lunghezza, QTextCursor::KeepAnchor);
        ImpostaCursore(casella, c);
    }
}

void SostituisciSelezione(QWidget* casella, const QString& testo) {
    if (QLineEdit* e = LineaDi(casella)) {
        e->insert(testo);
        return;
    }
    QTextCursor c;
    if (CursoreDi(casella, c)) {
        // Writing the copy back leaves the caret after the inserted text.
        c.insertText(testo);
        ImpostaCursore(casella, c);
    }
}
