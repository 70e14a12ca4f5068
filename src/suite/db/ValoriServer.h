#pragma once

#include "suite/db/BackendQt.h"
#include "suite/db/Cella.h"
#include "suite/values/Variant.h"

#include <QVariant>
#include <cstddef>

// Values between the layer and a server backend.

// A value in PostgreSQL's text form (DateStyle ISO) into a cell of the kind the layer asks
// for: amounts exact from NUMERIC, dates and timestamps as they stand (local time, no
// conversion), texts into the arena.
Cella CellaDaTestoPg(FamigliaValore famiglia, TipoCampo tipo, const char* p, size_t n,
                     ArenaTesti& arena);
// The same from a value Qt's ODBC driver read (NUMERIC as its text).
Cella CellaDaQVariant(FamigliaValore famiglia, TipoCampo tipo, const QVariant& valore,
                      ArenaTesti& arena);
// A value bound for a column of the given kind: Null and Empty NULL, flags -1/0, amounts as
// their exact decimal text (a double through ODBC), dates as ISO text. A text holding NUL
// raises 3146; an array raises 13.
QVariant ValoreDaLegare(const Variant& valore, TipoCampo tipo, BackendQt::Via via);
