#pragma once

#include <QString>
#include <cstdint>

class QWidget;

// The roads to the end of the program. The process ends when no window is loaded any more:
// every window is unloaded, the hidden main window last, after the links to the database and
// the menu host have been released. A close that cannot happen yet (a window in use, a modal
// window open) is put off and tried again by the main window's timer until it can.

// Retry intervals of the deferred close, in milliseconds: after a start-up failure, and once
// ChiudiProgramma has armed the close.
inline constexpr int16_t kAttesaRichiesta = 3000;
inline constexpr int16_t kAttesaChiusura = 100;

// Closes at once (pbSubito) or arms the deferred close, tried every 100 ms while it cannot
// happen. Any error shows "Non riesco a chiudere il programma".
void ChiudiProgramma(bool pbSubito);

// Requests the deferred close after a start-up failure (first attempt after 1 ms, then every
// 3 s while it cannot happen); the process will end with a non-zero status. Always true.
bool RichiediChiusura();

// One close attempt: when no window is in use and no modal window is open, ChiudiTuttoPrg runs
// and the answer is true (whatever it achieved); otherwise nothing happens and the answer is
// false. The close flag is reset to 0.
bool TentaChiusura(int16_t& piChiudi);

// Closes every window and releases the links. False, with nothing closed, while a modal window
// is open (gsRispFine becomes "Maschera Modal"); false when a window refused its unload (it is
// shown again, and so is the main window with "Chiusura in corso"). The links are released and
// the main window unloaded only when every other window has gone; true when no window is left.
bool ChiudiTutto();

// Unloads the loaded windows from the last one back, skipping those with the given caption.
// False when a window refuses (the walk stops and that window is shown again); true when only
// windows with that caption are left.
bool ChiudiMaschere(const QString& psCaption);

// The unload hook of a launched window (its unload handler calls it with true): unless the
// host's "fine" is running, back to the launching program (its osKeyLancia, osKeySecLancia,
// osParamLancia) or, without a launcher, to the menu; then the deferred close is armed and the
// window's secondary key (osKeySec) released at the host.
void FineForm(QWidget* pgForm, bool pbRitorno);

// Asks the host to bring back the program so keyed (the menu-client holder is created again
// when it had been released). Host errors reach the caller.
void LanciaProgrammaMenu(const QString& psKey, const QString& psKeySec, const QString& psParam);

// Brings the menu forward; "Il menu non è più disponibile" when the host cannot be reached.
void AttivaMenu();

// The exit status of the process: 0, or 1 once a failure (of start-up, or of opening the
// requested window) has asked for the close.
int CodiceUscita();
void ImpostaCodiceUscita(int piCodice);
