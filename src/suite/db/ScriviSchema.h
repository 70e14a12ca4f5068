#pragma once

#include "suite/db/Schema.h"

#include <QString>
#include <QStringList>

class GestConnessione;

// Creates the tables of the schema (all, or those named) on an open database, in one
// transaction. A name that the schema does not define raises 3146.
void CreaTabelle(const Schema& schema, GestConnessione& conn, const QString& nomeDb,
                 const QStringList& soloTabelle = {});
// Writes the schema's demo rows (of the tables named, or all) through the recordset layer.
void ScriviDemo(const Schema& schema, GestConnessione& conn, const QString& nomeDb,
                const QStringList& soloTabelle = {});
