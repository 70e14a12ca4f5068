#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;
struct ContestoAzienda;

// The form framework of a form loaded with CaricaMaschera: it sees every key of the form
// before its controls (key preview) and routes the events of the form's control arrays to the
// form's slots, so that a form is written as the desktop forms of the suite were:
//
//   class frmEsempio : public QWidget {
//       Q_OBJECT
//   public slots:
//       void txt_GotFocus(int Index);                        // optional
//       void txt_LostFocus(int Index);                       // optional
//       void txt_KeyUp(int Index, int KeyCode, int Shift);   // optional
//   };
//
// - Key down: GestTastiCtrl, then GestTastiToolbar (or the form's own stage, ImpostaKeyDown);
//   a key whose code comes back 0 goes no further. Shift, Ctrl and Alt pressed alone are not
//   handed on: only the keys they combine with.
// - Key press: the character TastoVirgola gives back (or the form's own, ImpostaKeyPress): a
//   dropped Enter stays out of a multi-line box, a "." may become ",".
// - Key release, focus in, focus out of an element of any control array (object name plus
//   "Index", frame/ArrayControlli.h): the form's slot <name>_KeyUp(int,int,int),
//   <name>_GotFocus(int), <name>_LostFocus(int) when it has one. Without its own handler an
//   element of "txt" gets the framework's: on entry SelezionaTesto and ColoraCampiMaschera,
//   on leaving RipristinaColoreCampo. The control that has the focus when the window opens
//   is entered; a window that goes to the back (a message box, a lookup list) and comes
//   forward again neither leaves nor enters its control.
// An error of a handler is shown with MsgErrfrm; none leaves the event.
class GestoreMaschera : public QObject {
    Q_OBJECT

public:
    using StadioTasto = std::function<void(int& piKeyCode, int piShift)>;
    using StadioCarattere = std::function<void(int& piKeyAscii)>;

    // The form's framework, created on first call, over the company context the form works in
    // (its options: the keypad's decimal key, the host link for Ctrl keys). The context must
    // outlive the form.
    static GestoreMaschera* Installa(const ContestoAzienda& az, QWidget* frm);
    // The form's framework, null when it has none.
    static GestoreMaschera* Di(const QWidget* frm);

    // Replace the key-down or key-press stage (an empty function restores the standard one).
    void ImpostaKeyDown(StadioTasto stadio) { m_keyDown = std::move(stadio); }
    void ImpostaKeyPress(StadioCarattere stadio) { m_keyPress = std::move(stadio); }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    GestoreMaschera(const ContestoAzienda& az, QWidget* frm);
    void Sorveglia(QWidget* w);
    bool TastoGiu(QWidget* destinatario, QKeyEvent* evento);
    void TastoSu(QWidget* destinatario, QKeyEvent* evento);
    // A control gets or loses the focus, as the form's handlers see it.
    void Entra(QWidget* controllo);
    void Esce(QWidget* controllo);
    void Fuoco(QWidget* controllo, bool entra);
    // Calls the form's slot when it has one; false when it has none.
    bool Chiama(const QByteArray& firma, int a, int b = 0, int c = 0, int argomenti = 1);

    const ContestoAzienda* m_az;
    QWidget* m_frm;
    QPointer<QWidget> m_attivo;  // the control last entered and not yet left
    StadioTasto m_keyDown;
    StadioCarattere m_keyPress;
    bool m_inInvio = false;
};
