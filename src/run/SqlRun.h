#pragma once

#include "suite/values/CodiciTipo.h"
#include "suite/values/Variant.h"

#include <QString>
#include <QStringList>

struct ContestoAzienda;
class GestRecordset;

// Small pieces shared by the engine's SQL builders.

// The current user of the company's host link; raises 5 without a host link.
QString UtenteRun(const ContestoAzienda& az);
// The literal of a value with its Automation type code (2 integer, 3 long, 7 date, 8 text).
QString Lett(const Variant& valore, int tipo);

// The columns of a row of the company's database read by its code, as the lookup component
// reads them; a code without a row gives empty values.
QStringList LeggiColonne(const ContestoAzienda& az, GestRecordset& recs, const QString& tabella,
                         const QString& campoCodice, const QString& codice,
                         const QStringList& colonne);
