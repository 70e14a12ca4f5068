#pragma once

#include "frame/ImpostazioniVideo.h"
#include "suite/values/Data.h"

#include <QString>
#include <cstdint>

// The company parameters and the user's shared settings, read once at start-up
// (ImpostaParametriPrg) and fixed for the life of the process (only giStatoAiuto changes
// later). They keep the names the program has always given them. Until they are read they
// hold the defaults below: those of a company that keeps its books in euro, with the
// currency records missing (2 decimals each).
struct ParametriAzienda {
    ::Data gtDataLavoro;
    QString gsDescAzie;

    // Decimals of quantities: the first read serves the error window's masks, the second the
    // rest.
    int16_t giNumDecQtaMasc = 0;
    int16_t giNumDecQta = 0;

    // Currencies: the account currency, the lira and euro codes and the lira/euro rate, which
    // stays text ("1936,27") and is read as a number where it is used.
    QString gsMoneta = QStringLiteral("Euro");
    QString gsCodLira = QStringLiteral("L.");
    QString gsCodEuro = QStringLiteral("Euro");
    QString gsOperCambio = QStringLiteral("/");
    QString gsCambioLiraEuro = QStringLiteral("1936,27");

    // Decimals of amounts and of management values (unit prices, costs) of the two
    // currencies.
    int16_t giNumDecLire = 2;
    int16_t giNumDecGestLire = 2;
    int16_t giNumDecEuro = 2;
    int16_t giNumDecGestEuro = 2;

    // Options: VAT rounding ("S" rounds VAT up and truncates extracted nets), the keypad's
    // decimal key, the lookup options, the state of the lookup list and the rounding of unit
    // prices.
    QString gsArrotIvaEuro = QStringLiteral("A");
    QString gsTastierinoVirgola;
    QString gsDecodHelpAbil = QStringLiteral("N");
    bool gbDecodHelpPersKey = false;
    int16_t giStatoAiuto = 0;
    bool gbArrUnitIntermedio = false;
};

// The help component's database handle (gDbDao), the date format and the shared object start-up
// hands it, and the form colours: frame/ImpostazioniVideo.h.
