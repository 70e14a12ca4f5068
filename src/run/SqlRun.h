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
// The group, mastro and conto of an account code as typed: the group is the first two
// characters; with a "-" in the code the mastro is characters 4 and 5 and the conto runs
// from character 7, otherwise the mastro is characters 3 and 4 and the conto runs from
// character 5. Nothing is checked; a short code gives short or empty parts.
void SeparaContoRun(const QString& codice, QString& gruppo, QString& mastro, QString& conto);

// The columns of a row read by its code, as the lookup component reads them; a code without
// a row gives empty values.
QStringList LeggiColonne(GestRecordset& recs, const QString& tabella, const QString& campoCodice,
                         const QString& codice, const QStringList& colonne);
