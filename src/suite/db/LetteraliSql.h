#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

// The way an engine reads a statement's text and its literals.
enum class FormaSql : uint8_t {
    Sqlite,
    // PostgreSQL: a number has the type the server gives its literal (int4, int8, numeric)
    // and is bound with that type, a text untyped (its type comes from where it stands, as
    // a quoted literal's does, so a citext column still compares without regard to case);
    // DATE '...', TIMESTAMP '...', TRUE and FALSE are bound with their types.
    Postgres,
};

// A literal value taken out of a statement's text.
struct LetteraleLegato {
    // Decimale (PostgreSQL only): a number with a point or an exponent, kept as its text so
    // that NUMERIC gets it exactly.
    enum Tipo : uint8_t { Intero, Doppio, Testo, Decimale };
    Tipo tipo = Intero;
    int64_t intero = 0;
    double doppio = 0;
    size_t inizio = 0, lunghezza = 0;  // a text, a decimal: its UTF-8 bytes in LetteraliSql::testi
};

// Callers write their values into the statement's text, so nearly every statement of a run is
// a text never seen before and the engine would parse and plan each one again. The values
// compared with a column ("Col = 'x'", "Num >= -3", "SET Col = 5") become placeholders here:
// statements that differ only in those values share one text, prepared once, and take the
// values as bound parameters, which the engine treats exactly as the literals they were
// (neither has a type affinity of its own).
struct LetteraliSql {
    QString testo;  // the statement with "?" in place of the literals taken out
    std::vector<LetteraleLegato> valori;
    std::string testi;  // the UTF-8 bytes of the texts taken out

    // Reads `sql` the way the engine of `forma` reads it. Only SELECT, INSERT, UPDATE, DELETE,
    // REPLACE and WITH statements give up their literals, and only literals that follow a
    // comparison or an assignment (never an ORDER BY position, a LIMIT, a list or a DDL default);
    // a statement that already has placeholders, or whose text the reading does not follow,
    // is left whole. False when nothing was taken out (`testo` is then not set). On
    // PostgreSQL a typed value's placeholder carries its type ("?::int4").
    bool Separa(const QString& sql, FormaSql forma = FormaSql::Sqlite);
};
