#pragma once

#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>

class QWidget;
struct ContestoAzienda;

// The keys common to every form. A form's key-down stage hands each key to GestTastiCtrl and,
// when it was not taken, to GestTastiToolbar; its key-press stage keeps the character
// TastoVirgola gives back. The form framework (GestoreMaschera.h) does both for every form
// loaded with CaricaMaschera. Key codes and shift states as in frame/CodiciTasto.h.

// Shared by the three procedures for the whole life of the process: the last key handed to
// GestTastiCtrl and its shift state, and whether an Enter belongs to a multi-line text box.
extern int16_t miUltimoKeyCode;
extern int16_t miUltimoShift;
extern bool gbInvioMultiLinea;
// The last texts entered at the prompts "Stringa da cercare" and "Sostituire con", and how
// the search compares: Empty until the first Ctrl+Alt key, then 1 (letter case ignored) or 0
// (exact).
extern QString msTestoCerca;
extern QString msTestoSostituisci;
extern Variant mvModoConfronto;

// Key-down handling; 1 when the key was taken (piKeyCode then 0), 0 when not:
//  - F1: the help (frame/modHTMLHelp.h), of the focused control;
//  - Ctrl and Ctrl+Shift: the key is offered to the menu host with "TastiCtrl" (the key code,
//    negative with Shift). A reply that reads as 1 takes the key; a reply starting with "D" or
//    "N" takes it and types the rest, trimmed, into the focused "txt" field (as its selection
//    in a multi-line box, as its whole text otherwise); other replies leave the key. Errors of
//    the host reach the caller;
//  - Ctrl+Alt (and Shift): "\" sets how the search compares (Shift exact, else letter case
//    ignored); F finds, S replaces, PageDown and PageUp find or (with Shift) replace again,
//    in the focused text box;
//  - Enter and Shift+Enter: the next or previous field in tab order. With
//    pbInvioMultiLinea, Enter stays in a multi-line box unless its whole text is selected;
//    without pbInvioGriglia it stays in a grid (also in a cell being edited).
int16_t GestTastiCtrl(const ContestoAzienda& az, int& piKeyCode, int piShift, QWidget* frm,
                      bool pbInvioGriglia = false, bool pbInvioMultiLinea = true);

// The toolbar keys of the suite: the program's forms have no toolbars, so no key is taken (0).
int16_t GestTastiToolbar(int& piKeyCode, int piShift, QWidget* frm);

// Key-press filter: the character to keep (0 drops it). With az.gsTastierinoVirgola "S" the
// keypad's decimal key without Shift types ","; Escape is dropped; Enter is dropped unless
// gbInvioMultiLinea.
int16_t TastoVirgola(const ContestoAzienda& az, int16_t piKeyAscii);

// The find-and-replace step of GestTastiCtrl, for the shift states 6 and 7: 1 when the key
// was taken (piKeyCode then 0).
int16_t GestCercaSostituisci(int& piKeyCode, int piShift, QWidget* frm);
