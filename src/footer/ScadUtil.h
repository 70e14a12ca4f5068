#pragma once

#include "suite/values/Currency.h"
#include "suite/values/Data.h"

#include <QString>
#include <cstdint>
#include <vector>

struct ContestoAzienda;

// What the due dates of one document come to. The arrays are indexed 1 .. numScad; element 0
// is there and not used. numErrori and errori hold this call's trail ("Errore n°" number " : "
// text " in Calcolo scadenze", 30 lines at most, then fourteen dots, then only counted).
struct Scadenze {
    std::vector<Data> date = std::vector<Data>(1);
    std::vector<double> importi = std::vector<double>(1, 0.0);  // stamps included
    std::vector<double> bolli = std::vector<double>(1, 0.0);
    int16_t numScad = 0;  // may be negative when the payment says so: no instalment then
    int16_t numErrori = 0;
    QString errori;
};

// The stamp of each instalment: percentage of the instalment, rounded with its own mode to a
// multiple of its step, then held between its bounds (0: none).
struct BolloScadenze {
    Currency perc;
    Currency passo;
    QString modo;
    double minimo = 0;
    double massimo = 0;
};

// Splits the amount to pay of a document of the company az (pdImporto without its VAT, pdIva the
// VAT) into instalments by the payment terms psPagamento, dates them from ptDataDoc, moves them out
// of the customer's excluded months and adds each its stamp. Reads Pagamenti and PianoConti; writes
// nothing and raises nothing: failures are in the trail.
Scadenze CalcolaScadenze(const ContestoAzienda& az, const Data& ptDataDoc, double pdImporto,
                         double pdIva, const QString& psPagamento, const QString& psGruppo,
                         const QString& psMastro, const QString& psConto, int16_t piNumDec,
                         const BolloScadenze& pBollo);

// The minimum when set (> 0) and the value is below it; else the maximum when set and the
// value is above it; else the value. Compared at 8 decimals.
double LimitaMinMax(double pdMinimo, double pdMassimo, double pdValore);
