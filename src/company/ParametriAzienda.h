#pragma once

#include "company/OggettoComune.h"
#include "suite/Data.h"
#include "suite/GestConnessione.h"

#include <QString>
#include <cstdint>
#include <memory>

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

// Field colours, as 32-bit colour values (the high bit marks a system colour).
extern int32_t glColErrore;
extern int32_t glColFinestra;
extern int32_t glColGotFocus;
extern int32_t glColLostFocus;
extern int32_t glColForm;  // 0: keep the designed colours

// "2" opens forms maximised, "" as designed.
extern QString gsStatoFinestra;

// Options: VAT rounding ("S" rounds VAT up and truncates extracted nets), the keypad's decimal
// key, the lookup options, the state of the lookup list and the rounding of unit prices.
extern QString gsArrotIvaEuro;
extern QString gsTastierinoVirgola;
extern QString gsDecodHelpAbil;
extern bool gbDecodHelpPersKey;
extern int16_t giStatoAiuto;
extern bool gbArrUnitIntermedio;

// What start-up hands to the help component: a second handle on the company database (opened
// with the SQL login, released at the close), the date format and the shared object.
extern std::unique_ptr<GestConnessione> gDbDao;
extern QString gsFormatoData;
extern std::unique_ptr<OggettoComune> gOggettoComune;
