#pragma once

#include "suite/db/BackendDb.h"

#include <QString>
#include <memory>

// Where a database name leads.
enum class TipoOrigineDb {
    FileSqlite,  // a name with a "." (a file path)
    Server,      // a data-source name: no "."
    Odbc,        // a full "ODBC;" connect text or a ".dsn" file
};
TipoOrigineDb ClassificaNomeDb(const QString& nome);

struct ParametriApertura {
    QString connessione;  // the connect text
    QString utente;       // SQL login
    QString password;
    int secondiAttesa = 60;
};

// Opens the backend that serves a database name; the name must exist. A data-source name
// is a database on the PostgreSQL server (or a libpq service), an "ODBC;" text or ".dsn"
// file goes through ODBC (toward PostgreSQL only), anything else is a SQLite file.
std::unique_ptr<BackendDb> ApriBackend(const QString& nome, const ParametriApertura& parametri);

// True when a database exists under the name (a file, or a database on the server, asked
// with the login of the parameters). ODBC data sources are only opened: 3146.
bool EsisteDatabase(const QString& nome, const ParametriApertura& parametri = {});

// Creates an empty database under the name and opens it. An existing one is refused with
// 3146 unless `sostituisci`, which removes it first.
std::unique_ptr<BackendDb> CreaDatabaseVuoto(const QString& nome, bool sostituisci,
                                             const ParametriApertura& parametri);

// Removes a database: the file (with its journal), or the database on the server, ending
// the sessions still open on it. Nothing happens when there is none.
void EliminaDatabase(const QString& nome, const ParametriApertura& parametri = {});
