#pragma once

#include "suite/values/Variant.h"

#include <QString>

class QWidget;

// Screen-resolution scaling. The windows are designed for an 800 x 600 screen; a factor
// enlarges or reduces a window as a whole: its size and font, and the position, size and font
// of its controls. A factor above 0 multiplies, 0 asks for the screen factor, -1 means no
// scaling, -2 "not set here, take the next rule", any other negative value counts as 1.
//
// What a window offers, by name (Qt properties; a missing one is skipped):
//  - "odRisVidVal" (double): set to the factor chosen;
//  - "osRisVidKey" (text): its own key in [Risoluzione Video];
//  - "osKeySec" (text): its secondary key; the window key is then gsKeyPrg + "-" + osKeySec.
// A control that is an element of a control array carries its index in the property "Index".

// The resolved factors, set once at start-up (LeggiFattoriRisoluzione); each message box
// replaces gdRisMsgCom with the factor it took.
extern double gdRisGenerale;
extern double gdRisPersBase;
extern double gdRisMsgCom;
extern double gdRisStaVid;

// The name of the property that holds a control's index in its control array.
inline constexpr char kProprietaIndice[] = "Index";

// Reads [Risoluzione Video] "Generale", "PersBase" (only when "Generale" is -2), "MsgCom",
// "StaVid" and "Help" from the INI files (gsFileIni, gsFileIniDb) and resolves them into the
// four module factors. Returns the help factor, which the caller hands to the lookup component.
double LeggiFattoriRisoluzione();

// Chooses the factor of `pgForm` (pdFattore -2: the window's configured one), records it in its
// "odRisVidVal" and, unless pbSoloFattore, reduces it so the window fits the screen and scales
// the window by it. pdFattore returns the factor chosen (-1 when scaling is off, -2 when
// gdRisGenerale is -1). The exceptions are triples (control name, index or -1, mode): mode bit
// 1 keeps the position, 2 the size, 4 the fonts. Returns the factor, 1 when scaling is off.
// Never raises: a step that fails is skipped.
double AdattaRisoluzione(QWidget* pgForm, bool pbSoloFattore, double& pdFattore,
                         const Variant::Array& pvEccezioni = {});

// Multiplies the window's size and font and each control's position, size and font by
// pdFattore (nothing when it is 1, 0 or less). Images that do not stretch stay as they are;
// controls placed by a layout keep the layout's placement and have their size limits, the
// layout its margins and spacing, scaled. Never raises.
void RidimensionaControlli(QWidget* pgForm, double pdFattore,
                           const Variant::Array& pvEccezioni = {});
