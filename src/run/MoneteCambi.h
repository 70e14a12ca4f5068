#pragma once

#include <QString>

class scEvaPrev;

// The currencies whose exchange rate a run must be given: one row ("PreVenTest.Moneta",
// "Monete.Descrizione") per currency of the quotes the engine's filter selects that is not
// flagged as a member currency ("Monete.Cee" "S"). A currency without a Monete row, or with
// no flag, counts as foreign: its rate is asked rather than taken as 0. Quotes without a
// currency give no row.
QString PrepSqlMoneteCambi(const scEvaPrev& pgEvaPrev);
