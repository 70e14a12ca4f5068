/*
 * Copies a footer calculation's totals into the current row of the recordset named by the key:
 * Modifica opens the row, each ScriviCampo fills one column, and Aggiorna stores them.
 */
#include "run/TotaliPiede.h"

#include "run/ServiziEvasione.h"
#include "suite/db/GestRecordset.h"

void ScriviTotaliPiede(GestRecordset& pgRecs, const QString& psChiave,
                       const CalcolatorePiede& pcCalc, bool pbImponRitAcc) {
    pgRecs.Modifica(psChiave);
    pgRecs.ScriviCampo(psChiave, u"TotMerce", pcCalc.odTotMerce);
    pgRecs.ScriviCampo(psChiave, u"TotSpese", pcCalc.odTotSpese);
    pgRecs.ScriviCampo(psChiave, u"TotIva", pcCalc.odTotIva);
    // The TotDocum column takes the calculator's odTotFattura.
    pgRecs.ScriviCampo(psChiave, u"TotDocum", pcCalc.odTotFattura);
    pgRecs.ScriviCampo(psChiave, u"TotImpon", pcCalc.odTotImponibile);
    if (pbImponRitAcc) {
        pgRecs.ScriviCampo(psChiave, u"ImponRitAcc", pcCalc.odTotImpRitAcc);
    }
    // Aggiorna comes last, after every column, including ImponRitAcc, has been set.
    pgRecs.Aggiorna(psChiave);
}
