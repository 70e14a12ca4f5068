#pragma once

#include "suite/db/BackendDb.h"
#include "suite/db/Cella.h"
#include "suite/values/Variant.h"

#include <QStringView>

// The value a column of the given kind stores: "" and Empty become Null (numeric columns
// included); texts are read as numbers (locale-free rules) or dates ("dd/mm/yyyy" or ISO);
// a value that does not fit the kind raises 13; a text holding a NUL character raises 3146.
Variant ValorePerColonna(const Variant& valore, TipoCampo tipo);
// The same, straight into a recordset's cell (texts into its arena).
Cella CellaPerColonna(const Variant& valore, TipoCampo tipo, ArenaTesti& arena);

// A value converted to one of the suite's type codes: 2 16-bit whole number, 3 32-bit, 4
// and 5 double, 6 amount, 7 date, 8 text, 11 flag. Null and Empty give 0, "" or false (a
// date code gives ""). Any other code leaves the value as it is.
Variant ConvertiTipo(const Variant& valore, int codice);

// What a Null reads as through LeggiCampo: "" for texts and dates, 0 of the kind for
// numbers, false for flags, Empty for expressions.
Variant NulloLetto(TipoCampo tipo);

// A text holding a NUL character raises 3146 (PostgreSQL cannot store it).
void ControllaNul(QStringView testo);
