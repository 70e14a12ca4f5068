#pragma once

#include "frame/ImpostazioniVideo.h"
#include "suite/values/Data.h"

#include <QString>
#include <cstdint>

// The company parameters and the user's shared settings, read once at start-up and fixed for
// the life of the process (only giStatoAiuto changes later). Until they are read they hold
// the defaults below: those of a company that keeps its books in euro, with the currency
// records missing (2 decimals each).

extern ::Data gtDataLavoro;
extern QString gsDescAzie;

// Decimals of quantities: the first read serves the error window's masks, the second the rest.
extern int16_t giNumDecQtaMasc;
extern int16_t giNumDecQta;

// Currencies: the account currency, the lira and euro codes and the lira/euro rate, which
// stays text ("1936,27") and is read as a number where it is used.
extern QString gsMoneta;
extern QString gsCodLira;
extern QString gsCodEuro;
extern QString gsOperCambio;
extern QString gsCambioLiraEuro;

// Decimals of amounts and of management values (unit prices, costs) of the two currencies.
extern int16_t giNumDecLire;
extern int16_t giNumDecGestLire;
extern int16_t giNumDecEuro;
extern int16_t giNumDecGestEuro;

// Options: VAT rounding ("S" rounds VAT up and truncates extracted nets), the keypad's decimal
// key, the lookup options, the state of the lookup list and the rounding of unit prices.
extern QString gsArrotIvaEuro;
extern QString gsTastierinoVirgola;
extern QString gsDecodHelpAbil;
extern bool gbDecodHelpPersKey;
extern int16_t giStatoAiuto;
extern bool gbArrUnitIntermedio;

// The help component's database handle (gDbDao), the date format and the shared object start-up
// hands it, and the form colours: frame/ImpostazioniVideo.h.
