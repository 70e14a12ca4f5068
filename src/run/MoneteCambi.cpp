/*
 * Builds the query for the currencies that need a rate: quote headers left-joined to their
 * currency rows, narrowed by the engine's WHERE clause, then grouped so each currency appears
 * once.
 */
#include "run/MoneteCambi.h"

#include "run/scEvaPrev.h"

QString PrepSqlMoneteCambi(const scEvaPrev& pgEvaPrev) {
    return QStringLiteral(
               "SELECT PreVenTest.Moneta, Monete.Descrizione"
               " FROM PreVenTest LEFT JOIN Monete ON PreVenTest.Moneta = Monete.Moneta") +
           pgEvaPrev.PrepSqlWhere() +
           QStringLiteral(
               " and PreVenTest.Moneta IS NOT NULL"
               " and (Monete.Cee <> 'S' OR Monete.Cee IS NULL)"
               " GROUP BY PreVenTest.Moneta, Monete.Descrizione, Monete.NumDec, Monete.NumDecGest");
}
