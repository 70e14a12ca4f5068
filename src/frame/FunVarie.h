#pragma once

#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>
#include <optional>

class QWidget;

// Small recurring jobs on the fields and windows of every form: select the text of the field
// in use, move the focus along the tab order, check a field (dates against the minimum date)
// and colour it, the hourglass, hiding the windows before a lookup list, and the "..." button
// of a code field. ConfrontaValori (frame/ConfrontaValori.h) belongs to the same group.
//
// The "active form" is the window that has the focus; the procedures that act on it also take
// the window, for callers that know it.

// Selects the whole text of the control that has the focus in the active form. Never raises.
void SelezionaTesto(QWidget* pgForm = nullptr);

// Moves the focus piPasso places along the tab order of the form (the controls of the window
// in their focus order; the tab index of a control is its place in it). With pvVerso the step
// is |piPasso|, backwards when pvVerso is 1 (Shift). Controls that cannot take the focus
// (without tab stop, labels and images, disabled or hidden) are skipped one place at a time in
// the step's direction; past either end the order wraps. A focus control outside the tab
// order raises 438.
Variant SpostaFocus(int16_t piPasso, std::optional<int> pvVerso = std::nullopt,
                    QWidget* pgForm = nullptr);

// The result ControllaCampo gives for a date earlier than the minimum date.
inline constexpr int32_t kDataTroppoPiccola = -657434;

// Checks a field (UtilDbase::VerificaCampo with the type code pvTipo) and then a date that is
// not empty against gsDataMinima. A field in error (-2 or kDataTroppoPiccola; also a check
// that fails with an error, which gives -2) is handled as piModo says: 1 the error colour
// glColErrore, 2 the focus back to it, 3 both, more the focus only. A field that passes gets
// pvColore (glColFinestra when left out). pvMessaggio receives the reason ("Data troppo
// piccola" for a date below the minimum); with pbMessaggio the reason is also shown in a
// message box. Returns the field check's result or kDataTroppoPiccola.
int32_t ControllaCampo(QWidget* ctl, const Variant& pvTipo, int16_t piModo,
                       std::optional<int32_t> pvColore = std::nullopt,
                       QString* pvMessaggio = nullptr, bool pbMessaggio = false);

// The mouse pointer shapes ControllaCampo's neighbours know: 0 the default, 11 the hourglass.
inline constexpr int16_t kPuntatorePredefinito = 0;
inline constexpr int16_t kPuntatoreClessidra = 11;

// true: the hourglass, keeping the pointer shown before (nothing when it already is the
// hourglass); false: the pointer kept comes back (the default when none was kept).
void Clessidra(bool pbAttiva);
// The pointer shape on screen now.
int16_t PuntatoreAttuale();

// Hides, from the last window opened to the first, each visible window whose property
// "oiNoHelp" is above 0, setting it to 2. Windows without the property are left alone.
void NascondiForms();

// The "..." button of a code field: the element piIndice of the window's array "txt" (of
// "txtAppo" with pbAppoggio) gets the focus, pending events run, then the window's slot
// txt_KeyUp(int Index, int KeyCode, int Shift) (or txtAppo_KeyUp) is called with piIndice,
// piTasto and 0, as if the key had been released in the field. A missing element raises 9, a
// window without the slot 438.
Variant LanciaHelpCampo(QWidget* frm, int16_t piIndice, int16_t piTasto, bool pbAppoggio = false);
