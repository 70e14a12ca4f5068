#pragma once

#include "suite/values/CodiciTipo.h"
#include "suite/values/Variant.h"

#include <QString>
#include <QStringList>

class Dialetto;
class GestRecordset;

// Small pieces shared by the engine's SQL builders.

// The dialect of the company database open on the primary connection (gConn, gsNomeDb).
const Dialetto& DialettoRun();
// The current user of the menu host; raises 5 without a host link.
QString UtenteRun();
// The literal of a value with its Automation type code (2 integer, 3 long, 7 date, 8 text).
QString Lett(const Variant& valore, int tipo);

// The columns of a row read by its code, as the lookup component reads them; a code without
// a row gives empty values.
QStringList LeggiColonne(GestRecordset& recs, const QString& tabella, const QString& campoCodice,
                         const QString& codice, const QStringList& colonne);
