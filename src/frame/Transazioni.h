#pragma once

#include "suite/db/AmbitoTrans.h"
#include "suite/values/Variant.h"

#include <QString>

class GestConnessione;
class GestRecordset;

// Transactions on the company database. Every caller passes the defaults, which work on
// the primary connection gConn and the database gsNomeDb.
//
// IniziaTransazione returns the caller's scope; the caller commits or rolls back that scope
// (see AmbitoTrans). A procedure that began nothing and rolls back in its error handler
// passes an empty scope (`AmbitoTrans nessuna;`): nothing happens and its caller's
// transaction stays open. No isolation statement is sent: SQLite has none, and PostgreSQL's
// default READ COMMITTED is already what it gives for READ UNCOMMITTED.
// A failing begin, commit or rollback raises its error to the caller.
AmbitoTrans IniziaTransazione(const Variant& opzione = Variant(), bool flag = true,
                              GestConnessione* connessione = nullptr, bool usaPrincipale = true,
                              const QString& nomeDb = {});
void ConfermaTransazione(AmbitoTrans& ambito, const Variant& opzione = Variant(), bool flag = true,
                         GestConnessione* connessione = nullptr, bool usaPrincipale = true,
                         const QString& nomeDb = {});
void AnnullaTransazione(AmbitoTrans& ambito, const Variant& opzione = Variant(), bool flag = true,
                        GestConnessione* connessione = nullptr, bool usaPrincipale = true,
                        const QString& nomeDb = {});

// Writes one field of the current row of the recordset under the key: the empty-date
// placeholder "01/01/100" (as text, or the date 1 January 100) becomes an empty value.
void ScriviCampoData(GestRecordset& rs, const QString& chiave, const QString& campo,
                     const Variant& valore);

// Schema checks on the open company database (an empty name: gsNomeDb). Any failure of the
// check gives false, never "exists".
bool EsisteCampo(const QString& tabella, const QString& campo, const QString& nomeDb = {});
bool EsisteTabella(const QString& tabella, const QString& nomeDb = {});
