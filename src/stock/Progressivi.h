#pragma once

#include <QString>
#include <cstdint>

class GestRecordset;
struct ContestoAzienda;

// The most numbered quantity progressives (ProgrQta1.., ProgrQtaIniz1..) of ArticoliProg: a
// reason that names a higher one is refused.
inline constexpr int kProgrQtaMax = 10;

// Carries one movement row into the year's stock progressives of one warehouse (psModo "A")
// or takes it back ("D"). The row's quantity and values come from the posting state
// (StatoPosting: mdQtaAggMag, mdValEuro, mdValLire); the header joined with its reason is
// open under psMovTes, the row joined with its article under psMovDett (fields named after
// psTab), the article's cost row under psChiaveCosti. pbScambiaCarScar swaps the reason's
// load and unload for this warehouse (the destination of a transfer).
//
// Finds the progressive row of the movement's year, warehouse, article and levels (its
// recordset is left under psChiaveProg for the caller to close), creating it with every
// number at 0 when posting; un-posting a row that does not exist does nothing. Loads,
// unloads, their valuation at the reason's cost and the numbered progressive are added by
// relative statements, so that two workstations posting the same article both count; an
// opening-value row replaces the opening stock (its old values kept in the posting state for
// the cost update). The last load and unload dates only move forward (an empty date is the
// earliest). pdVarGiacenza: the change of stock on hand; piAggMedio: the factor of the row in
// the average load cost (0 unless the reason's AggMedioCar is "S").
void AggArticoliProg(const ContestoAzienda& az, const QString& psMagazzino, bool pbScambiaCarScar,
                     const QString& psModo, GestRecordset& pgRecs, const QString& psMovTes,
                     const QString& psMovDett, const QString& psTipoRiga, const QString& psTab,
                     QString& psChiaveProg, const QString& psChiaveCosti, double& pdVarGiacenza,
                     int16_t& piAggMedio);
