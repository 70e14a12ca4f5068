#pragma once

#include "suite/db/Cella.h"
#include "suite/db/LetteraliSql.h"
#include "suite/values/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class Dialetto;

// The kinds of column of the company database. Every engine stores them its own way; the
// layer reads and writes them as these kinds.
enum class TipoCampo : uint8_t {
    Sconosciuto,  // an expression: read by what the engine hands back
    Intero,       // whole number
    Importo,      // amount with four decimals, read into Currency
    Doppio,       // other numbers, 64-bit floating point
    Testo,        // text, compared without regard to ASCII case
    Data,         // date without time
    DataOra,      // date and time, local time
    Flag,         // -1 true, 0 false
};

// A whole number the engine handed back, into a cell of the kind the layer asks for: a flag
// (true when not 0), an amount, a double, else the whole number. A text column is read by the
// backend itself, which has the engine's own digits at hand.
inline Cella CellaDaIntero(int64_t v, TipoCampo tipo) {
    switch (tipo) {
        case TipoCampo::Flag:
            return Cella::DaFlag(v != 0);
        case TipoCampo::Importo:
            return Cella::DaValuta(Currency::daIntero(v));
        case TipoCampo::Doppio:
            return Cella::DaDoppio(static_cast<double>(v));
        default:
            return Cella::DaIntero(v);
    }
}

// One column of a result, as the engine describes it.
struct InfoColonna {
    QString nome;            // the name in the result (alias or column name)
    QString tabella;         // the table it comes from ("" for expressions)
    QString colonnaOrigine;  // its name in that table ("" for expressions)
    TipoCampo tipo = TipoCampo::Sconosciuto;
    int lunghezza = 0;  // maximum characters of a text, 0 without limit
};

// One column of a table.
struct ColonnaTabella {
    QString nome;
    TipoCampo tipo = TipoCampo::Sconosciuto;
    int lunghezza = 0;
    bool predefinito = false;  // the database fills it when an insert leaves it out
};

// A table as the database holds it: columns in order and primary key (column names).
struct InfoTabella {
    QString nome;
    std::vector<ColonnaTabella> colonne;
    QStringList chiave;
    bool esiste() const { return !colonne.empty(); }
    int indiceColonna(QStringView nome) const;  // -1 when absent (case-insensitive)
    // Ends the reading of a table from the catalogue: the key's columns in their key order (the
    // catalogue gives each its position), and the name once the table has columns.
    void Completa(const QString& nomeTabella, std::vector<std::pair<int, QString>> posizioniChiave);
};

// A prepared statement. Parameters and columns are numbered from 0. Every failure raises an
// `Errore` with the program's number.
class IstruzioneDb {
public:
    virtual ~IstruzioneDb() = default;

    virtual int NumParametri() const = 0;
    // Binds a value for a column of the given kind (the kind fixes how dates and flags are
    // stored); Null and Empty bind NULL.
    virtual void Lega(int indice, const Variant& valore, TipoCampo tipo) = 0;
    // Runs to the next row: true when a row is ready, false when the statement is done.
    virtual bool Passo() = 0;
    // Back to the start, bindings cleared; never fails.
    virtual void Azzera() = 0;

    virtual int NumColonne() const = 0;
    virtual InfoColonna Colonna(int indice) const = 0;
    // The value of a column of the current row read as the given kind; NULL reads as Null.
    virtual Variant Valore(int indice, TipoCampo tipo) const = 0;
    // The fast road of recordsets: a column of the current row read as a cell of the given
    // kind (texts into the arena), and a cell bound for a column of the given kind. A text
    // cell stays bound by reference: its arena outlives the run.
    virtual Cella LeggiCella(int indice, TipoCampo tipo, ArenaTesti& arena) const = 0;
    virtual void LegaCella(int indice, const Cella& cella, TipoCampo tipo) = 0;
    // Rows changed by the last run of a writing statement.
    virtual int64_t RigheCambiate() const = 0;
    // True when the statement does not write.
    virtual bool SolaLettura() const = 0;
};

// One open database on one engine. Narrow on purpose: statements, transactions, schema.
class BackendDb {
public:
    virtual ~BackendDb() = default;

    virtual const Dialetto& dialetto() const = 0;
    // True on a database server (the "DbTipoSql" property), false on an embedded file.
    virtual bool SuServer() const = 0;
    // True when, inside a transaction, no other connection can change any row (SQLite's
    // IMMEDIATE transactions): rows read inside it stay the latest until it ends.
    virtual bool ScrittoreEsclusivo() const = 0;

    virtual std::unique_ptr<IstruzioneDb> Prepara(const QString& sql) = 0;
    // True when statements with the same text up to their literals should share one prepared
    // statement, the literals bound as values (LetteraliSql.h): an embedded engine, whose
    // parse and plan cost more than the run of a statement on a key.
    virtual bool LegaLetterali() const { return false; }
    // How the engine reads those literals (LetteraliSql.h).
    virtual FormaSql FormaLetterali() const { return FormaSql::Sqlite; }

    // Transactions: the outermost one and savepoints inside it.
    virtual void Inizia() = 0;
    virtual void Conferma() = 0;
    virtual void Annulla() = 0;
    virtual void CreaPunto(const QString& nome) = 0;
    virtual void RilasciaPunto(const QString& nome) = 0;
    virtual void TornaAlPunto(const QString& nome) = 0;

    // Schema: the table as the database holds it (no columns when it does not exist), and
    // the names of every table.
    virtual InfoTabella LeggiTabella(const QString& nome) = 0;
    virtual QStringList Tabelle() = 0;

    // Seconds to wait for a database that another connection holds, before error 3260.
    virtual void ImpostaAttesa(int secondi) = 0;
};
