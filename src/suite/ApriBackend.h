#pragma once

#include "suite/BackendDb.h"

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

// Opens the backend that serves a database name; the name must exist.
std::unique_ptr<BackendDb> ApriBackend(const QString& nome, const ParametriApertura& parametri);

// True when a database exists under the name.
bool EsisteDatabase(const QString& nome);

// Creates an empty database under the name and opens it. An existing one is refused with
// 3146 unless `sostituisci`, which removes it first.
std::unique_ptr<BackendDb> CreaDatabaseVuoto(const QString& nome, bool sostituisci,
                                             const ParametriApertura& parametri);
