#pragma once

#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>
#include <vector>

struct ContestoAzienda;

// Rounding by the company's brackets (tables ArrotLire and ArrotEuro): each bracket holds the
// amounts up to its bound FinoA and rounds them with its mode ("A", "S", "I", "T") to a
// multiple of its step. Each table is read once per process into its cache; an empty table,
// or one whose first mode is "Nessuno", rounds to the currency's decimals instead.

// One cache: three parallel arrays in the order of FinoA, and the loaded flag (1 = loaded).
struct TabellaArrot {
    std::vector<double> FinoA;
    std::vector<double> ValArrot;
    std::vector<QString> TipoArrot;
    int16_t iCaricata = 0;
};

// The two caches, for the life of the process.
extern TabellaArrot gTabArrotLire;
extern TabellaArrot gTabArrotEuro;

// Rounds by the lire brackets when psTipo is "L", else by the euro brackets.
double ArrotondaTabella(const ContestoAzienda& az, const Variant& pvImporto, QString& psTipo);

// Reads the kind's table into the arrays when its cache is not loaded yet, then rounds.
double ArrotondaDaTabella(const ContestoAzienda& az, const Variant& pvImporto,
                          const QString& psTipo, std::vector<double>& FinoA,
                          std::vector<double>& ValArrot, std::vector<QString>& TipoArrot);

// The table read of ArrotondaDaTabella: the rows of ArrotLire ("L") or ArrotEuro, by FinoA.
// No rows: TipoArrot becomes the one element "Nessuno" and the other arrays stay as they are.
void LeggiTabellaArrot(const ContestoAzienda& az, const QString& psTipo, std::vector<double>& FinoA,
                       std::vector<double>& ValArrot, std::vector<QString>& TipoArrot);
