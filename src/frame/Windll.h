#pragma once

#include <QByteArray>
#include <cstdint>

// The program's sound signal, the taskbar and the screen factor, over the platform's sound
// device and screen (suite/DispositivoSuono.h, suite/Schermo.h).

// Plays the sound signal that `gsBeepCome` configures: empty, the default beep; "A" or "A;B"
// with A a number, a tone of A hertz for B milliseconds (20 when B is empty); otherwise the
// sound file A. Never raises and never fails a message: without a sound device nothing
// happens, and a duration out of range is clamped.
void Segnale();

// The longest tone, in milliseconds, whose sample count still fits in 32 bits.
inline constexpr int32_t kDurataMassimaTono = INT32_MAX / 11025;

// A complete RIFF WAVE image (PCM, 8 bits, mono, 11025 samples a second) of a pure tone of
// `frequenza` hertz lasting `durata` milliseconds. A negative duration is taken as 0 and one
// above kDurataMassimaTono as that.
QByteArray CreaWavTono(float frequenza, int32_t durata);

// The taskbar: its edge (-1 when there is none), whether it stays on top (-1 true, 0 false)
// and its rectangle in screen pixels (left untouched when there is none). True when it hides
// itself automatically.
bool PosBarraApplicazioni(int16_t& bordo, int16_t& sempreSopra, int32_t& alto, int32_t& sinistra,
                          int32_t& destra, int32_t& basso);

// The height in twips from the top of the screen to a taskbar that sits at the bottom and
// does not hide itself; otherwise the whole screen height.
int32_t PosizionaSopraBarra();

// The screen factor: the smaller of width / 800 and height / 600, to two decimals; never 0.
double FattoreRisoluzione();
