#pragma once

#include <QString>
#include <vector>

// How a server backend writes the placeholders of a statement.
enum class StileSegnaposto {
    Dollaro,  // PostgreSQL: $1, $2, ... (numbered: a value may serve several places)
    Domanda,  // ODBC: one "?" per place, bound in the order of the places
};

// A statement as a server backend sends it.
struct IstruzioneSql {
    QString testo;         // the statement, placeholders rewritten, ";" and comments after it cut
    int numParametri = 0;  // values to bind: the highest placeholder number
    std::vector<int> posizioni;  // per place, in order: the 0-based value it takes
    bool solaLettura = false;    // a SELECT, VALUES, SHOW or TABLE: it writes nothing
    bool cambiaSchema = false;   // CREATE, DROP, ALTER, ...
};

// Reads a statement the way PostgreSQL reads its text (quoted strings, quoted names, comments,
// dollar quoting): the layer's placeholders "?N" (and plain "?", numbered in order) become
// the backend's. One statement per call: anything but blanks, comments and ";" after the
// first one raises 3146, so that no text can smuggle in a second statement.
IstruzioneSql AnalizzaSql(const QString& sql, StileSegnaposto stile);
