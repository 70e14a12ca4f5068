#pragma once

#include <QString>

class CalcolatorePiede;
class GestRecordset;

// Writes the totals of a footer calculation that did not fail into the header row on which
// the changeable recordset `psChiave` of `pgRecs` stands: TotMerce, TotSpese, TotIva, TotDocum,
// TotImpon and, for the sales documents that have the column, ImponRitAcc.
void ScriviTotaliPiede(GestRecordset& pgRecs, const QString& psChiave,
                       const CalcolatorePiede& pcCalc, bool pbImponRitAcc);
