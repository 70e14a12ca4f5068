#pragma once

#include "suite/db/BackendDb.h"

#include <QString>
#include <QStringList>
#include <vector>

// An index of a table in the schema.
struct IndiceSchema {
    QString nome;  // unique within its table; the database names it Table_Name
    QStringList colonne;
    bool unico = false;
};

// A table of the company database as the schema files define it.
struct TabellaSchema {
    QString nome;
    std::vector<ColonnaTabella> colonne;
    QStringList chiave;  // primary key columns
    std::vector<IndiceSchema> indici;
    QString origine;  // "file:line" of its definition, for messages
};

// The type number that the suite's schema objects (DAO) give a column of this kind: 4 whole
// number, 5 amount, 7 double, 10 text with a length, 12 text without limit, 8 date and
// timestamp, 1 flag; -1 for a kind the schema cannot hold.
int TipoDao(const ColonnaTabella& colonna);

// Demo rows of a table: the column names and, per row, the values as written in the file.
struct RigheDemo {
    QString tabella;
    QStringList colonne;
    std::vector<QStringList> righe;  // a null QString stands for NULL
    QString origine;
};

// The definitions of the company database's tables, read from the schema files. Each table
// is defined once; that definition serves makedb, the dialects and the tests' fixtures
// (suite/db/ScriviSchema.h writes it to a database).
//
// File format (schema/<area>.tables, UTF-8, one item a line; "#" starts a comment):
//
//     table LockGest                     a table; the indented lines below belong to it
//         Tipo        text(10)           a column: name and kind
//         Anno        integer
//         Ora         timestamp
//         primary key Tipo, Anno, NumReg
//         index Utente Utente             index NAME on columns (comma-separated)
//         unique index Ora Ora, Utente    a unique index
//
//     demo LibriIva                      demo rows (makedb --demo); first line the columns
//         Anno | TipoReg | Pref | RegimeMargine
//         2026 | V       | A    | N
//
// Kinds: integer, amount (four decimals), double, text(n) (at most n characters), text
// (no limit), date, timestamp, flag. Primary-key columns are NOT NULL. Demo values are
// trimmed; "..." keeps blanks and "|", NULL (any case) or nothing is Null; they are written
// through the recordset layer, which converts them to the column's kind.
class Schema {
public:
    // Every schema file built into the program (":/schema/*.tables"), in name order.
    static const Schema& Incorporato();
    // One file's text; `origine` names it in messages. A mistake raises 3146 with the file
    // and line.
    static Schema DaTesto(const QString& testo, const QString& origine);

    // Adds the tables and demo rows of another schema; a table defined twice raises 3146.
    void Unisci(const Schema& altro);

    const std::vector<TabellaSchema>& Tabelle() const { return m_tabelle; }
    const std::vector<RigheDemo>& Demo() const { return m_demo; }
    const TabellaSchema* Tabella(QStringView nome) const;  // nullptr when not defined
    // A column of a table, both names without regard to case; nullptr when either is not
    // defined.
    const ColonnaTabella* Colonna(QStringView tabella, QStringView campo) const;

private:
    std::vector<TabellaSchema> m_tabelle;
    std::vector<RigheDemo> m_demo;
};
