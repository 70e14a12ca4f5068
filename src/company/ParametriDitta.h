#pragma once

struct ContestoAzienda;

// The company parameters and the user's shared settings, read once at start-up into the
// context start-up hands over (the program's own), after the primary connection is open: the
// currencies are read from its database and the host answers through its host link. Errors
// reach the caller: a failing host call, a failing currency read, a "Mag.NumDecQta" that is no
// number (13) or a focus colour that is no number (13). Empty company parameters take their
// defaults.

// Reads the company parameters (LeggiParametriDitta), then the intermediate-rounding flag
// (setting Tutti/"ArrUnitIntermedio" equal to "S").
void ImpostaParametriPrg(ContestoAzienda& az);

// Reads everything of ParametriAzienda.h but gbArrUnitIntermedio: the working date, the
// company description, the decimals of quantities, the currencies and their decimals, the field
// colours, the window state, the options, the lookup component's database handle (PrepConnect
// on gsNomeDbPar with the host's SQL login), the date format and the shared object; it also
// clears gbInChiusura and giStatoAiuto.
void LeggiParametriDitta(ContestoAzienda& az);
