#pragma once

#include <QString>

class QWidget;

// The text and the selection of a text box, as the desktop offered them on every text box:
// the selection's start (the caret when nothing is selected), its length and its text, in
// characters of the box's plain text. Line edits, multi-line edits and spin boxes take part;
// for any other control the reads give 0 or "" and the writes do nothing.

bool CasellaMultiLinea(const QWidget* casella);

int SelInizio(const QWidget* casella);
int SelLunghezza(const QWidget* casella);
QString SelTesto(const QWidget* casella);

// Selects `lunghezza` characters from `inizio` (the caret goes to the selection's end).
void Seleziona(QWidget* casella, int inizio, int lunghezza);
// Replaces the selection (or inserts at the caret) with `testo`.
void SostituisciSelezione(QWidget* casella, const QString& testo);
