#pragma once

// The company parameters and the user's shared settings, read once at start-up into the state of
// ParametriAzienda.h, after the primary connection is open. Errors reach the caller: a failing
// host call, a failing currency read, a "Mag.NumDecQta" that is no number (13) or a focus
// colour that is no number (13). Empty company parameters take their defaults.

// Reads the company parameters (LeggiParametriDitta), then the intermediate-rounding flag
// (setting Tutti/"ArrUnitIntermedio" equal to "S").
void ImpostaParametriPrg();

// Reads everything of ParametriAzienda.h but gbArrUnitIntermedio: the working date, the
// company description, the decimals of quantities, the currencies and their decimals, the field
// colours, the window state, the options, the lookup component's database handle (PrepConnect
// on gsNomeDbPar with the host's SQL login), the date format and the shared object; it also
// clears gbInChiusura and giStatoAiuto.
void LeggiParametriDitta();
