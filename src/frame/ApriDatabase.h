#pragma once

#include "suite/db/GestConnessione.h"

#include <QString>
#include <functional>
#include <memory>

// Opening the company database: the primary connection's open with its login roads, the test
// that tells a data source from a database file, and the second handle for the lookup
// component.

// How a database is opened on a connection: (connection, database name, connect text) -> the
// name it is open under. Empty: GestConnessione::ApriDb. Tests put a scripted server here.
using AperturaDb = std::function<QString(GestConnessione& conn, const QString& nomeDb,
                                         const QString& connessione)>;

// True when the name is an ODBC data source: it begins with "ODBC;" or ends with ".dsn" (any
// case), or holds no "." at all (a data-source name); false for a database file path.
bool EConnessioneOdbc(const QString& psNome);

// Opens the company database on the connection and returns the name it is open under; "" when
// the user gave up a refused SQL login; "Err: " and the code when the open failed (the error
// has been shown). The roads:
//  - a data-source name: the SQL login comes from the host ("SqlLogin", "SqlPwd", after
//    "ChiediPwdSql" when the host has no login yet) into "DbSqlPubUID"/"DbSqlPubPWD", unless
//    the connection already holds a password; a refused login (3059) asks "&Riprovare" (the
//    host is asked for the login again) or "&Annulla";
//  - a file or a full "ODBC;" connect text: the password goes into "DbAccPWD"; a wrong one
//    (3031) is told and gives "Err: 3031". A SQLite file has no password: it is not asked for.
// Any other failed open is shown in the error box and gives "Err: " and its code. A damaged
// database (3343) is not handled here: it reaches the caller, which offers the repair; so do
// failures of the host while the login is read.
QString ApriDatabase(GestConnessione& pConn, const QString& psNomeDb, const QString& psPassword,
                     const QString& psConnect, const AperturaDb& apertura = {});

// What the second handle is opened on: the database name and connect text of the suite's DAO
// open. An "ODBC;" name is the connect text itself; a ".dsn" file gives "ODBC;FIleDSN=" and a
// data-source name "ODBC;DSN=", each followed by the name, ";" and the account
// ("UID={user}", and ";PWD={password}" when there is one; values in braces with "}" doubled,
// so no value can add attributes of its own); a file path is opened as it is.
struct ConnessioneDao {
    QString nomeDb;       // empty for an ODBC data source
    QString connessione;  // empty for a database file
};
ConnessioneDao TestoConnessioneDao(const QString& psNome, const QString& psUtente,
                                   const QString& psPassword);

// A second connection to the same database on the same backend (the suite's DAO database
// object), for the lookup component: opened under the name with the connect text above, the
// user and password also given as the SQL login. Errors reach the caller.
std::unique_ptr<GestConnessione> PrepConnect(const QString& psNome, const QString& psUtente,
                                             const QString& psPassword,
                                             const AperturaDb& apertura = {});
