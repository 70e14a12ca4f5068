#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class QCloseEvent;
class QObject;

// The program's loaded windows, in the order they were loaded: the hidden main window first.
// A window is loaded from CaricaForm until ScaricaForm (or its destruction); it may be hidden
// meanwhile. A window's name is its objectName(), its caption its windowTitle(). What a window
// offers by name to the frame is reached through Qt properties and invokable methods:
//  - "Form_Load" (invokable, optional): the load handler, run by CaricaForm;
//  - its close event is the unload handler: ignoring the event refuses the unload.
// When the last window is unloaded the installed end of the process runs (frame/Agganci.h).

// The loaded windows, in load order.
QList<QWidget*> MaschereCaricate();

// Loads a window: it joins the loaded windows, then its load handler runs (errors inside it
// are the handler's own). Loading a loaded window does nothing.
void CaricaForm(QWidget* pgForm);

// Unloads a window: its unload handler (close event) runs and may refuse. True when the window
// was unloaded: it leaves the loaded windows, is hidden and deleted once control is back in the
// event loop. A window that is not loaded answers true.
bool ScaricaForm(QWidget* pgForm);

// The 0-based position among the loaded windows of the first one with that name (any case),
// -1 when there is none.
int IndiceForm(const QString& psNome);
// True when a loaded window has that name (any case).
bool FormCaricata(const QString& psNome);

// True while a modal window (the program's message box, a system box, a modal form) is open:
// no other window can then be shown or take the focus.
bool FinestraModaleAperta();

// Marks a window in use for the life of the object (its property "obInUso", which
// UtilDbase::FormInUso reads): the host's "fine" and the deferred close wait meanwhile, and so
// does a close of the window itself (RinviaChiusura). The window's earlier mark comes back on
// every way out; when the mark goes, a close put off meanwhile is carried out on the next turn
// of the event loop, once the handler that held the mark (and whatever called it) has returned.
class MascheraInUso {
public:
    explicit MascheraInUso(QWidget* pgForm);
    ~MascheraInUso();
    MascheraInUso(const MascheraInUso&) = delete;
    MascheraInUso& operator=(const MascheraInUso&) = delete;

private:
    QPointer<QWidget> m_form;
    QVariant m_prima;
};

// The first step of the close event of a window whose handlers let waiting events in under a
// MascheraInUso: while the window is in use, a close (its title bar, Alt+F4, its own
// "&Annulla") is not carried out under the handler that is still running: the event is ignored,
// the close remembered and carried out once the window is no longer in use. True when it was
// put off.
bool RinviaChiusura(QWidget* pgForm, QCloseEvent* pgEvento);

// True while a window other than pgForm is marked in use. The program's windows answer one
// button at a time: a button handler that lets waiting clicks in (a run, a grid being built)
// must not have another window's button act in the middle of it.
bool AltraMascheraInUso(const QWidget* pgForm);

// Brings a loaded window back on screen as the user left it before hiding or minimising it:
// a minimised window returns to the state it had before (a maximised one maximised again).
// The host's window state is for the first show only.
void RipristinaForm(QWidget* pgForm);

// Gives the window the focus: false when it cannot take it (hidden, disabled, or a modal
// window other than it is open).
bool DaiFocus(QWidget* pgForm);

// Calls a method without arguments that a window offers by name (Q_INVOKABLE or a slot); false
// when it has none. Errors of the method reach the caller.
bool InvocaMetodo(QObject* pgOggetto, const char* psNome);
