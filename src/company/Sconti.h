#pragma once

#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>

// Discount chains and discounted prices. A chain is a text of percentages joined by "+"
// (a discount) and "-" (a surcharge), such as "10+5-3"; the first needs no sign, a comma is the
// decimal point and blanks may stand anywhere. Two signs in a row make it invalid. Prices,
// discounts and quantities are numbers or numeric texts; any other text raises error 13.

// True when the chain holds only digits, signs, blanks and commas and no two signs in a row.
bool ControllaEspressSconti(const QString& psSconti);

// The single discount equivalent to the chain, starting from pdInizio: each percentage v turns
// t into 100 - (100 - t) * (100 - v) / 100. Rounded to piDecimali ("A"), or not when -999.
// An invalid chain, or any failure, gives pdInizio and sets *pbErrore when given.
double CalcScontoEquivalente(const QString& psSconti, bool* pbErrore, double pdInizio,
                             int16_t piDecimali);

// The decimals to round an amount to: piDecimali.
int16_t NumDecArrot(const Variant& pvImporto, int16_t piDecimali);

// Price less its discount percentage, rounded to piDecimali when pbArrotonda, else to 8.
double ApplicaSconto(const Variant& pvPrezzo, const Variant& pvSconto, int16_t piDecimali,
                     bool pbArrotonda);
double ApplicaScontoArr(const Variant& pvPrezzo, const Variant& pvSconto, bool pbArrotonda,
                        int16_t piDecimali);

// Discounted unit price times the quantity; the product is not rounded.
double CalcImportoRiga(const Variant& pvPrezzo, const Variant& pvQuantita, const Variant& pvSconto,
                       bool pbArrotonda, int16_t piDecimali);
