#pragma once

#include "suite/db/AmbitoTrans.h"
#include "suite/values/Variant.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>

class DbAperto;
class Dialetto;
class GestConnessione;

// Schema access to an open database (what the suite reached through DAO's table
// definitions). Every call reads the database afresh; a database that is not open raises.
class SchemaDb {
public:
    bool EsisteTabella(const QString& tabella) const;
    // False also when the table does not exist.
    bool EsisteCampo(const QString& tabella, const QString& campo) const;
    QStringList Tabelle() const;
    // The column names of a table, in order; empty when it does not exist.
    QStringList Campi(const QString& tabella) const;

private:
    friend class GestConnessione;
    SchemaDb(GestConnessione& conn, QString nomeDb) : m_conn(&conn), m_nomeDb(std::move(nomeDb)) {}
    GestConnessione* m_conn;
    QString m_nomeDb;
};

// A connection of the suite's database library: the company database (usually one) opened
// under its name, properties, statements, transactions and schema access.
//
// A name with a "." is a SQLite file; an "ODBC;" connect text or a ".dsn" file goes through
// ODBC toward a PostgreSQL server; any other name is a PostgreSQL database (or libpq
// service) on the server.
// Every failure raises `Errore` with the program's number (3022 duplicate key, 3146 other
// driver failure, 3260 data locked, 3343 damaged database, ...).
class GestConnessione {
public:
    GestConnessione();
    ~GestConnessione();
    GestConnessione(const GestConnessione&) = delete;
    GestConnessione& operator=(const GestConnessione&) = delete;

    // Opens the database (a SQLite file must exist) and returns the name it is open under,
    // the name as given. The options are the suite's and take no effect here, nor does the
    // connect text (a server is reached by the name itself). The login: on a server name
    // "DbSqlPubUID"/"DbSqlPubPWD" (empty: libpq's defaults), refused with 3059; through an
    // "ODBC;" text the password "DbAccPWD" (else "DbSqlPubPWD") replaces the text's, wrong
    // with 3031; a ".dsn" file takes the SQL login. Opening a name that is already open
    // reopens it.
    QString ApriDb(const QString& nomeDb, int opzioni = 0, bool esclusivo = false,
                   bool solaLettura = false, const QString& connessione = {});
    // Creates an empty database under the name and opens it (makedb, test fixtures). An
    // existing one is refused with 3146 unless `sostituisci`, which removes it first.
    QString CreaDb(const QString& nomeDb, bool sostituisci = false);
    // Closes one database (an empty name: every one); an open transaction is rolled back.
    void ChiudiDb(const QString& nomeDb = {});
    bool Aperto(const QString& nomeDb = {}) const;

    // Runs one statement (no rows come back) and returns the rows it changed. Option 64
    // ("sent unchanged") is what every statement gets anyway: the layer never rewrites SQL.
    // Only one statement per call: text after the first one is refused (3146).
    int64_t EseguiSql(const QString& nomeDb, const QString& sql, int opzione = 0);

    // Properties by name (any case): "DbAccPWD", "DbSqlPubUID", "DbSqlPubPWD" are kept for
    // the open; "<database>:DbTipoSql" reads true on a database server, false on a file;
    // "DbSecondiAttesa" is how long a busy database is waited for (default 60 s) before
    // error 3260. The type code is the suite's and takes no effect.
    Variant LeggiProprieta(const QString& nome, int tipo = 12) const;
    void ScriviProprieta(const QString& nome, int tipo, const Variant& valore);

    // Schema access (the suite's DAO database object).
    SchemaDb DatabaseDao(const QString& nomeDb = {});
    // The dialect of the open database: callers build SQL that differs between engines
    // through it.
    const Dialetto& DialettoDb(const QString& nomeDb = {});

    // Begins a transaction scope (see AmbitoTrans): a transaction when none is open on the
    // database, a savepoint inside it otherwise.
    AmbitoTrans IniziaTrans(const QString& nomeDb = {});
    // Depth of the open scopes (0: no transaction).
    int LivelloTrans(const QString& nomeDb = {});
    // A savepoint scope for code that goes on after a failed statement inside a transaction
    // (on PostgreSQL a failure spoils the whole transaction until it is rolled back to a
    // savepoint): inside a transaction a savepoint, on every engine, that the code rolls
    // back when the statement failed and commits otherwise; outside one an empty scope (a
    // failed statement there changes nothing).
    //
    //     AmbitoTrans punto = conn.PuntoSalvataggio(nomeDb);
    //     try { conn.EseguiSql(nomeDb, sql); punto.Conferma(); }
    //     catch (const Errore&) { punto.Annulla(); /* the transaction goes on */ }
    AmbitoTrans PuntoSalvataggio(const QString& nomeDb = {});

    // The open database by name (an empty name: the only or first one opened); raises 3146
    // when it is not open. For the layer's own classes.
    DbAperto& Db(const QString& nomeDb = {});

private:
    int SecondiAttesa() const;
    QString Chiave(const QString& nomeDb) const;

    std::map<QString, std::unique_ptr<DbAperto>> m_db;  // by name, lower case
    QString m_primo;
    QMap<QString, Variant> m_proprieta;  // by name, lower case
};
