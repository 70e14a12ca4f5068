/*
 * Shows or clears a wait override cursor, only in a GUI application and only when the current
 * override differs, so repeated calls do not stack.
 */
#include "run/CursoreAttesa.h"

#include <QCursor>
#include <QGuiApplication>

void CursoreAttesaRun(bool pbAttiva) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return;
    }
    const QCursor* attuale = QGuiApplication::overrideCursor();
    const bool attesa = attuale && attuale->shape() == Qt::WaitCursor;
    if (pbAttiva && !attesa) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (!pbAttiva && attesa) {
        QGuiApplication::restoreOverrideCursor();
    }
}
