#pragma once

#include "suite/db/BackendDb.h"
#include "suite/values/Data.h"
#include "suite/values/Variant.h"

#include <QString>
#include <QStringList>
#include <QStringView>

struct TabellaSchema;

// What the SQL of the two engines writes differently. Callers never test the engine: they
// ask the dialect of their connection (`GestConnessione::DialettoDb`) for these pieces.
class Dialetto {
public:
    virtual ~Dialetto() = default;

    virtual QString Nome() const = 0;

    // ---- Pieces for the callers' SQL ----

    // The first n rows of a whole select, ORDER BY included (the suite's "Select top n").
    virtual QString PrimeRighe(const QString& select, int n) const;
    // Literals of dates (with or without the time) and of flags.
    virtual QString LetteraleData(const Data& data, bool conOra) const;
    virtual QString LetteraleFlag(bool valore) const;
    // Two text expressions compared with `op` ("=", "<>", "<", ...) without regard to the
    // case of ASCII letters ("È" and "è" stay apart). Text columns already compare this way;
    // this is for expressions and values that are not plain columns.
    virtual QString ConfrontoTesto(const QString& a, QStringView op, const QString& b) const = 0;
    // Text expressions joined, a Null part taken as "" (the suite's "&").
    virtual QString Concatena(const QStringList& parti) const;

    // ---- For the layer ----

    // The column type of a kind, as written in CREATE TABLE.
    virtual QString TipoColonna(const ColonnaTabella& colonna) const = 0;
    // CREATE TABLE and CREATE INDEX statements of a table.
    virtual QStringList CreaTabella(const TabellaSchema& tabella) const = 0;
    // Appended to the select that re-reads a row before changing it (a row lock on a server).
    virtual QString SuffissoBloccoRiga() const { return {}; }
    // True when a failed statement spoils the whole transaction (then the layer runs its
    // inserts inside a transaction under a savepoint).
    virtual bool ErroreGuastaTransazione() const { return false; }

    // The SQLite dialect.
    static const Dialetto& Sqlite();

    // The literal of a value that both engines read alike: texts quoted with quotes doubled,
    // numbers with "." and at most 15 significant digits (amounts exact), dates
    // 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS', flags -1/0, Null as NULL, Empty as ''. A text
    // holding a NUL character raises 3146; a number that is not finite raises 6.
    static QString Letterale(const Variant& valore);
    // A text quoted as an SQL string literal (quotes doubled; NUL raises 3146).
    static QString LetteraleTesto(QStringView testo);

    // ---- Pieces of the conversion run's quote queries (DialettoEvasione.cpp) ----

    // A condition: the text expression begins with `prefisso`, compared without regard to
    // the case of ASCII letters. The prefix matches literally: "%", "_" and the escape
    // character in it are escaped, so what the user typed never acts as a pattern.
    virtual QString IniziaCon(const QString& espressione, QStringView prefisso) const;
    // An UPDATE of `tabella` limited to the rows whose key columns `chiave` come back from
    // `sorgente`, the FROM and WHERE of a select (beginning with " FROM") in which `tabella`
    // stands under its own name: the suite's update over a join, also for outer joins from
    // the table updated. `assegnazioni` are "Column = expression" (the column may be
    // qualified with `tabella`).
    virtual QString AggiornaRigheDi(const QString& tabella, const QStringList& assegnazioni,
                                    const QStringList& chiave, const QString& sorgente) const;

protected:
    // CREATE TABLE over the engine's column definitions, with the primary key and the
    // indexes, which every engine writes alike.
    static QStringList IstruzioniTabella(const TabellaSchema& tabella, QStringList righe);
};

// The SQLite dialect: NOCASE text columns, REAL amounts, dates as ISO text.
class DialettoSqlite : public Dialetto {
public:
    QString Nome() const override { return QStringLiteral("SQLite"); }
    QString ConfrontoTesto(const QString& a, QStringView op, const QString& b) const override;
    QString TipoColonna(const ColonnaTabella& colonna) const override;
    QStringList CreaTabella(const TabellaSchema& tabella) const override;

    // The kind of a column from the type SQLite declares for it (what TipoColonna writes).
    static TipoCampo TipoDaDichiarato(const char* dichiarato, int* lunghezza);
};
