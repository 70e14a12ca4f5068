#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

class QWidget;

// What the desktop of the suite called a control's "Text" or "Caption" and its "BackColor",
// on Qt widgets.
//
// Colours are the suite's 32-bit values: an RGB value &H00BBGGRR, or a system colour (top bit
// set, the low byte its index: &H80000005 the window background, &H8000000F the button face).
// A widget's colour is kept in its property "BackColor" and shown through its palette; a
// widget never coloured has the colour of its kind: text boxes, lists and grids the window
// background, every other control and the windows themselves the button face.

inline constexpr int32_t kColSfondoFinestra = static_cast<int32_t>(0x80000005u);
inline constexpr int32_t kColFacciaPulsante = static_cast<int32_t>(0x8000000Fu);

// The name of the property that holds a widget's colour.
inline constexpr char kProprietaColore[] = "BackColor";

// The Qt colour of a colour value (a system colour from the application's palette).
QColor ColoreQt(int32_t colore);

// A widget's background colour, and a new one.
int32_t ColoreSfondo(const QWidget* controllo);
void ImpostaColoreSfondo(QWidget* controllo, int32_t colore);

// True for the widgets the user types text into (line and multi-line text boxes, spin boxes,
// editable combo boxes).
bool CasellaDiTesto(const QWidget* controllo);

// A control's text: a text box's text, a label's or a button's caption, a combo box's current
// text; "" for other controls. The new text goes where the same read takes it from.
QString TestoControllo(const QWidget* controllo);
void ImpostaTestoControllo(QWidget* controllo, const QString& testo);
