#pragma once
// The boxes of the program for tests: the headless answers with their lines kept in memory, or
// the real interactive boxes (tests run with EVASPRE_UI=auto), and a way to act on the box
// that opens next.

#include "PiattaformaFinta.h"
#include "frame/Riquadri.h"
#include "frame/RiquadriQt.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Headless answers whose lines go into `righe`; `copione` as in a script file.
class RiquadriRegistrati {
public:
    QStringList righe;

    explicit RiquadriRegistrati(QStringList copione = {})
        : m_installato(ImpostaRiquadri,
                       std::make_unique<RiquadriAutomatici>(
                           std::move(copione), [this](const QString& r) { righe << r; })) {}

private:
    Installato<Riquadri, RiquadriAutomatici> m_installato;
};

// The boxes shown for real, as to a user.
class RiquadriInterattivi {
public:
    RiquadriInterattivi() : m_installato(ImpostaRiquadri, std::make_unique<RiquadriQt>()) {}

private:
    Installato<Riquadri, RiquadriQt> m_installato;
};

// Runs `azione` on the next modal window once it is on screen (polling the event loop).
inline void QuandoModale(std::function<void(QWidget*)> azione, int tentativi = 200) {
    QTimer::singleShot(5, [azione, tentativi] {
        QWidget* modale = QApplication::activeModalWidget();
        if (modale && modale->isVisible()) {
            azione(modale);
        } else if (tentativi > 0) {
            QuandoModale(azione, tentativi - 1);
        }
    });
}
