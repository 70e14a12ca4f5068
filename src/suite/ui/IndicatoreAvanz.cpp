/*
 * Drives a progress display: Avvia picks a window through Finestra and shows it, and the value
 * setters store what they get and call Disegna, which finds the bar and labels by object name and
 * copies the maximum, value and message into them. Chiudi, also run by the destructor, hides the
 * window, destroys the own one and resets the numbers and message.
 */
#include "suite/ui/IndicatoreAvanz.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace {

// False both without an application object and under a bare QCoreApplication or QGuiApplication,
// so windows are used only when a widget application runs.
bool ConFinestre() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QLabel* Etichetta(QWidget* padre, const char* nome, const QString& testo) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The display's own window, with the controls an assigned window offers.
std::unique_ptr<QWidget> CreaFinestraPropria() {
    // A title bar without the usual window buttons; the object names below are the ones Disegna
    // looks up, so this window and an assigned one are drawn the same way.
    auto w = std::make_unique<QWidget>(nullptr,
                                       Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    w->setObjectName(QStringLiteral("IndicatoreAvanz"));
    auto* griglia = new QGridLayout(w.get());
    griglia->addWidget(Etichetta(w.get(), "LabMsgElab", QString()), 0, 0, 1, 3);
    auto* barra = new QProgressBar(w.get());
    barra->setObjectName(QStringLiteral("proDaFare"));
    barra->setTextVisible(false);
    griglia->addWidget(barra, 1, 0, 1, 3);
    griglia->addWidget(Etichetta(w.get(), "LabFatti", QString()), 2, 0, Qt::AlignRight);
    griglia->addWidget(Etichetta(w.get(), "LabDi", QStringLiteral("di")), 2, 1, Qt::AlignCenter);
    griglia->addWidget(Etichetta(w.get(), "labDaFare", QString()), 2, 2, Qt::AlignLeft);
    w->resize(360, 110);
    return w;
}

template <typename T>
T* Controllo(QWidget* finestra, const char* nome) {
    return finestra ? finestra->findChild<T*>(QString::fromLatin1(nome)) : nullptr;
}

}  // namespace

IndicatoreAvanz::IndicatoreAvanz() = default;

IndicatoreAvanz::~IndicatoreAvanz() {
    Chiudi();
}

void IndicatoreAvanz::AssegnaForm(QWidget* form) {
    m_assegnata = form;
}

// The assigned window wins while it exists, since the QPointer turns null when that widget is
// destroyed and the own window takes over; the own window is built once and reused until Chiudi.
QWidget* IndicatoreAvanz::Finestra() {
    if (!ConFinestre()) {
        return nullptr;
    }
    if (m_assegnata) {
        return m_assegnata;
    }
    if (!m_propria) {
        m_propria = CreaFinestraPropria();
    }
    return m_propria.get();
}

void IndicatoreAvanz::Avvia(int, const QString& titolo, int, bool, bool, int, const QString&, int,
                            bool, const Variant&) {
    m_titolo = titolo.trimmed();
    m_mostrata = Finestra();
    if (m_mostrata) {
        if (!m_titolo.isEmpty()) {
            m_mostrata->setWindowTitle(m_titolo);
        }
        m_mostrata->show();
        m_mostrata->raise();
    }
    Disegna();
}

void IndicatoreAvanz::AvviaInForm(QWidget*& form, int32_t massimo, const QString& titolo, int, bool,
                                  bool, int, const QString&) {
    AssegnaForm(form);
    // Set before Avvia so that its closing Disegna already draws the new maximum and a zero value.
    m_massimo = massimo;
    m_valore = 0;
    Avvia(0, titolo, 0, true, true, 0, QString(), 0, true);
}

void IndicatoreAvanz::Funzione23(int, bool, bool) {}

void IndicatoreAvanz::ImpostaMassimo(int32_t massimo, int32_t) {
    m_massimo = massimo;
    Disegna();
}

void IndicatoreAvanz::Valore(int32_t& valore, const Variant& messaggio, bool) {
    m_valore = valore;
    if (!messaggio.isVuotoONull()) {
        m_messaggio = messaggio.testo();
    }
    Disegna();
}

void IndicatoreAvanz::Messaggio(const QString& testo) {
    m_messaggio = testo;
    Disegna();
}

void IndicatoreAvanz::Chiudi() {
    if (m_mostrata) {
        m_mostrata->hide();
    }
    // Resetting the own window destroys it; an assigned window is only hidden and stays assigned
    // for the next Avvia.
    m_mostrata = nullptr;
    m_propria.reset();
    m_massimo = 0;
    m_valore = 0;
    m_messaggio.clear();
}

bool IndicatoreAvanz::Visibile() const {
    return m_mostrata && m_mostrata->isVisible();
}

void IndicatoreAvanz::Disegna() {
    QWidget* w = m_mostrata;
    if (!w) {
        return;
    }
    if (auto* barra = Controllo<QProgressBar>(w, "proDaFare")) {
        // A negative maximum gives the empty range 0..0, and the bar value is clamped into the
        // range: maximum 10 with value 15 puts the bar at 10 while the labels still read 15 and
        // 10.
        const int massimo = std::max(m_massimo, 0);
        barra->setRange(0, massimo);
        barra->setValue(std::clamp(m_valore, 0, massimo));
    }
    // An empty message leaves the label's previous text in place.
    if (auto* l = Controllo<QLabel>(w, "LabMsgElab"); l && !m_messaggio.isEmpty()) {
        l->setText(m_messaggio);
    }
    if (auto* l = Controllo<QLabel>(w, "LabFatti")) {
        l->setText(QString::number(m_valore));
    }
    if (auto* l = Controllo<QLabel>(w, "labDaFare")) {
        l->setText(QString::number(m_massimo));
    }
    // repaint draws at once, without waiting for the event loop.
    if (w->isVisible()) {
        w->repaint();
    }
}

namespace {
std::function<QWidget*()> mfFinestraInElab;
}  // namespace

QWidget* FinestraInElab() {
    return mfFinestraInElab ? mfFinestraInElab() : nullptr;
}

std::function<QWidget*()> InstallaFinestraInElab(std::function<QWidget*()> carica) {
    // Returning the previous loader lets a caller put it back later; an empty function makes
    // FinestraInElab return null.
    return std::exchange(mfFinestraInElab, std::move(carica));
}
