#pragma once

#include "suite/db/BackendDb.h"
#include "suite/db/Cella.h"
#include "suite/values/Variant.h"

#include <QVariant>
#include <cstddef>
#include <string>

// Values between the layer and a server backend.

// How the value of a result column is read, whatever kind the layer asks for.
enum class FamigliaValore : uint8_t { Testo, Intero, Decimale, Reale, Booleano, Data, DataOra };

// A value in PostgreSQL's text form (DateStyle ISO) into a cell of the kind the layer asks
// for: amounts exact from NUMERIC, dates and timestamps as they stand (local time, no
// conversion), texts into the arena.
Cella CellaDaTestoPg(FamigliaValore famiglia, TipoCampo tipo, const char* p, size_t n,
                     ArenaTesti& arena);
// The same from a value Qt's ODBC driver read (NUMERIC as its text).
Cella CellaDaQVariant(FamigliaValore famiglia, TipoCampo tipo, const QVariant& valore,
                      ArenaTesti& arena);
// A value bound for a column of the given kind, in PostgreSQL's text form: false for NULL
// (Null and Empty), flags -1/0, amounts as their exact decimal text, dates as ISO text, a
// whole number bound for a whole-number column rounded as the server would round it. A text
// holding NUL raises 3146; an array raises 13.
bool TestoDaLegare(const Variant& valore, TipoCampo tipo, std::string& testo);
// The same for Qt's ODBC driver: amounts as doubles unless bound for a text.
QVariant ValoreDaLegare(const Variant& valore, TipoCampo tipo);
