/*
 * Shows the frame's windows, optionally modally, and answers whether any of them is busy.
 * Funzione118 runs a modal show in a local QEventLoop. FineModale quits that loop when the window
 * hides, and the window's destroyed signal quits it when the window is deleted. A QPointer then
 * tells the two cases apart, so the caller's pointer can be cleared. Failures come back as
 * negative numbers, minus 100 plus the error number, and no exception leaves the function.
 */
#include "suite/db/UtilDbase.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace {

constexpr int32_t kBaseErrore = 100;

// Ends a modal show when the window hides itself.
class FineModale : public QObject {
public:
    explicit FineModale(QEventLoop& ciclo) : m_ciclo(ciclo) {}

protected:
    // Returns the base result, so the Hide event still reaches the window; only the loop is told
    // to stop.
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() == QEvent::Hide) {
            m_ciclo.quit();
        }
        return QObject::eventFilter(oggetto, evento);
    }

private:
    QEventLoop& m_ciclo;
};

// Any state other than 0, 1 and 2, such as -1, shows the window without changing whether it is
// minimised or maximised.
void MostraConStato(QWidget* f, int16_t stato) {
    switch (stato) {
        case 0:
            f->showNormal();
            break;
        case 1:
            f->showMinimized();
            break;
        case 2:
            f->showMaximized();
            break;
        default:
            f->show();
            break;
    }
}

}  // namespace

int32_t UtilDbase::Funzione118(QWidget*& pgForm, int16_t piStato, int16_t piModale, bool) {
    if (!pgForm) {
        return -(kBaseErrore + 91);
    }
    try {
        if (piModale != 1) {
            MostraConStato(pgForm, piStato);
            pgForm->raise();
            pgForm->activateWindow();
            return 0;
        }
        // The QPointer becomes null if the window is deleted while the loop runs; that is how the
        // code knows afterwards whether the window still exists.
        const QPointer<QWidget> finestra(pgForm);
        // The earlier modality is saved so it can be restored once the modal show ends.
        const Qt::WindowModality prima = finestra->windowModality();
        finestra->setWindowModality(Qt::ApplicationModal);
        QEventLoop ciclo;
        FineModale fine(ciclo);
        finestra->installEventFilter(&fine);
        // A deleted window sends no Hide, so its destroyed signal must also end the loop. The
        // connection is made before the show so that it covers deletion at any point.
        QObject::connect(finestra, &QObject::destroyed, &ciclo, &QEventLoop::quit);
        MostraConStato(finestra, piStato);
        finestra->raise();
        finestra->activateWindow();
        // A window that did not become visible would never send Hide, so the loop is entered only
        // when the show took effect.
        if (finestra->isVisible()) {
            ciclo.exec();
        }
        if (finestra) {
            finestra->removeEventFilter(&fine);
            finestra->setWindowModality(prima);
        } else {
            // The caller's pointer would dangle after the deletion, so it is cleared.
            pgForm = nullptr;
        }
        return 0;
    } catch (const Errore& e) {
        return -(kBaseErrore + e.numero());
    } catch (...) {
        // Any other exception is reported with the number recorded by ErroreCorrente.
        return -(kBaseErrore + ErroreCorrente::Leggi().numero);
    }
}

bool UtilDbase::FormInUso(const QList<QWidget*>& pcForms) {
    for (const QWidget* f : pcForms) {
        // Null entries in the list are skipped.
        if (f && f->property("obInUso").toBool()) {
            return true;
        }
    }
    // overrideCursor returns the top of the application's override-cursor stack, so only the
    // cursor set last counts.
    const QCursor* cursore = QApplication::overrideCursor();
    return cursore && cursore->shape() == Qt::WaitCursor;
}

bool UtilDbase::InElenco(const QString& psVoce, const QString& psElenco,
                         const QString& psSeparatore, int piOpzione) {
    const Qt::CaseSensitivity cs = piOpzione == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString voce = psVoce.trimmed();
    // Items are trimmed at the comparison, not at the split. With "," as separator, the list "a, b
    // ,c" holds "b", and option 1 lets "B" match it.
    const QStringList voci = psElenco.split(psSeparatore);
    for (const QString& v : voci) {
        if (v.trimmed().compare(voce, cs) == 0) {
            return true;
        }
    }
    return false;
}
