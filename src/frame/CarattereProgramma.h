#pragma once

#include <QFont>

class QWidget;

// The font the windows are drawn for. Their layouts are in twips, measured on a small
// sans-serif font of 8 points; a wider font cuts their captions. Every window, message box
// and list takes it from the application font; the resolution factors scale it per window.
inline constexpr char kFamigliaCarattere[] = "Liberation Sans";
inline constexpr double kPuntiCarattere = 8;

QFont CarattereProgramma();

// Makes CarattereProgramma the application's font and has every window, when shown, widen the
// labels whose caption it still cannot hold (AdattaEtichette). Called by the start-up before any
// window exists; a second call changes nothing.
void ImpostaCarattereProgramma();

// Widens each label of the window (its own controls, not those a layout places) whose caption
// is wider than the label: toward the side its alignment leaves free (a right-aligned label to
// the left, a left-aligned one to the right, a centred one to both), never over another
// control nor past its container. Word-wrapped labels and images are left as they are.
void AdattaEtichette(QWidget* pgFinestra);
