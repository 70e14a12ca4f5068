#pragma once

#include <cstdint>

class IndicatoreAvanz;
struct ContestoAzienda;

// Writes the unload unit values (ValScaricoLire, ValScarico) of each detail row of a
// level-managed article of the movement: the average of its level rows' values weighted by
// their stock quantities (a level row of quantity 0 or less adds its value once), at the
// amount decimals of lire and euro; the plain sums when the quantities add up to 0. One sums
// query per such row. No transaction of its own; a failure reaches the caller.
void AggValoriScarico(const ContestoAzienda& az, IndicatoreAvanz& pgIndicatore, int16_t piAnno,
                      int32_t plNumReg);
