#pragma once

class QKeyEvent;

// The key codes the forms' key handlers work with: the desktop's virtual-key numbers (letters
// and digits their capital ASCII code, F1 112 to F12 123, Enter 13, the keypad's decimal key
// 110, ...). The shift state is StatoShift (frame/modHTMLHelp.h).

inline constexpr int kTastoInvio = 13;
inline constexpr int kTastoEsc = 27;
inline constexpr int kTastoPagSu = 33;
inline constexpr int kTastoPagGiu = 34;
inline constexpr int kTastoBarra = 92;  // "\": the find-and-replace comparison key
inline constexpr int kTastoDecimale = 110;
inline constexpr int kTastoF2 = 113;
inline constexpr int kTastoF5 = 116;
inline constexpr int kTastoF10 = 121;

// The key code of a Qt key event; 0 for a key that has none.
int CodiceTasto(const QKeyEvent* evento);
