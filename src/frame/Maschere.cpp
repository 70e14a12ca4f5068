#include "frame/Maschere.h"

#include "frame/Agganci.h"
#include "frame/MsgCom.h"
#include "suite/values/ConfrontaTesti.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

QList<QPointer<QWidget>>& Caricate() {
    static QList<QPointer<QWidget>> caricate;
    return caricate;
}

// Drops the windows that went without an unload: destroyed (or `distrutta`, being destroyed
// now), or closed by the user (Qt clears the delete-on-close mark that loading set once a
// close is accepted). True when any went.
bool TogliDistrutte(const QWidget* distrutta = nullptr) {
    return Caricate().removeIf([distrutta](const QPointer<QWidget>& f) {
        return f.isNull() || f.data() == distrutta || !f->testAttribute(Qt::WA_DeleteOnClose);
    }) > 0;
}

bool g_fineSegnalata = false;

// The window's mark of being in use, which UtilDbase::FormInUso reads too.
constexpr char kInUso[] = "obInUso";
// A close put off while the window was in use (RinviaChiusura).
constexpr char kChiusuraRinviata[] = "obChiusuraRinviata";

// The process ends once the last window has gone (told once, until a window is loaded again).
void DopoUscita() {
    TogliDistrutte();
    if (Caricate().isEmpty() && !g_fineSegnalata) {
        g_fineSegnalata = true;
        FineProcesso();
    }
}

}  // namespace

QList<QWidget*> MaschereCaricate() {
    TogliDistrutte();
    QList<QWidget*> elenco;
    for (const auto& f : std::as_const(Caricate())) {
        elenco << f.data();
    }
    return elenco;
}

void CaricaForm(QWidget* pgForm) {
    if (!pgForm || MaschereCaricate().contains(pgForm)) {
        return;
    }
    g_fineSegnalata = false;
    Caricate() << QPointer<QWidget>(pgForm);
    // Closed by the user is unloaded too: the window goes once its close is accepted.
    pgForm->setAttribute(Qt::WA_DeleteOnClose);
    // A window deleted without an unload leaves the collection too.
    QObject::connect(pgForm, &QObject::destroyed, qApp, [pgForm] {
        TogliDistrutte(pgForm);
        DopoUscita();
    });
    InvocaMetodo(pgForm, "Form_Load");
}

bool InvocaMetodo(QObject* pgOggetto, const char* psNome) {
    if (!pgOggetto) {
        return false;
    }
    const QByteArray firma = QByteArray(psNome) + "()";
    if (pgOggetto->metaObject()->indexOfMethod(firma.constData()) < 0) {
        return false;
    }
    return QMetaObject::invokeMethod(pgOggetto, psNome, Qt::DirectConnection);
}

bool ScaricaForm(QWidget* pgForm) {
    if (!pgForm || !MaschereCaricate().contains(pgForm)) {
        return true;
    }
    const QPointer<QWidget> finestra(pgForm);
    if (!pgForm->close()) {
        return false;
    }
    Caricate().removeAll(finestra);
    TogliDistrutte();
    if (finestra) {
        finestra->hide();
        finestra->deleteLater();
    }
    DopoUscita();
    return true;
}

int IndiceForm(const QString& psNome) {
    const QList<QWidget*> elenco = MaschereCaricate();
    for (qsizetype i = 0; i < elenco.size(); ++i) {
        if (Uguale(elenco[i]->objectName(), psNome)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool FormCaricata(const QString& psNome) {
    return IndiceForm(psNome) >= 0;
}

bool FinestraModaleAperta() {
    return QApplication::activeModalWidget() != nullptr || MsgComVisibile();
}

MascheraInUso::MascheraInUso(QWidget* pgForm) : m_form(pgForm), m_prima(pgForm->property(kInUso)) {
    pgForm->setProperty(kInUso, true);
}

MascheraInUso::~MascheraInUso() {
    if (!m_form) {
        return;
    }
    m_form->setProperty(kInUso, m_prima);
    if (m_prima.toBool() || !m_form->property(kChiusuraRinviata).toBool()) {
        return;
    }
    m_form->setProperty(kChiusuraRinviata, QVariant());
    // Not from here: the handler that held the mark, and the code that called it (a button's
    // click, a grid's write), still work on the window.
    QTimer::singleShot(0, m_form.data(), [f = m_form] { ScaricaForm(f); });
}

bool RinviaChiusura(QWidget* pgForm, QCloseEvent* pgEvento) {
    if (!pgForm->property(kInUso).toBool()) {
        return false;
    }
    pgEvento->ignore();
    pgForm->setProperty(kChiusuraRinviata, true);
    return true;
}

bool AltraMascheraInUso(const QWidget* pgForm) {
    const QWidget* propria = pgForm ? pgForm->window() : nullptr;
    const QWidgetList finestre = QApplication::topLevelWidgets();
    return std::any_of(finestre.cbegin(), finestre.cend(), [propria](const QWidget* f) {
        return f != propria && f->property(kInUso).toBool();
    });
}

void RipristinaForm(QWidget* pgForm) {
    const Qt::WindowStates stato = pgForm->windowState();
    if (stato & Qt::WindowMinimized) {
        pgForm->setWindowState(stato & ~Qt::WindowMinimized);
    }
    if (!pgForm->isVisible()) {
        pgForm->show();
    }
}

bool DaiFocus(QWidget* pgForm) {
    if (!pgForm || !pgForm->isVisible() || !pgForm->isEnabled()) {
        return false;
    }
    if (QWidget* modale = QApplication::activeModalWidget(); modale && modale != pgForm->window()) {
        return false;
    }
    pgForm->activateWindow();
    pgForm->raise();
    return true;
}
