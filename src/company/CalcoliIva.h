#pragma once

#include "suite/values/Currency.h"
#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>

struct ContestoAzienda;

// VAT and percentages of amounts. With the company setting az.gsArrotIvaEuro "S", and always for
// amounts with fewer than 2 decimals (lire), VAT is rounded up (down for a negative taxable)
// and an extracted net is truncated; otherwise both round to the nearest. Amounts and rates
// are numbers or numeric texts; any other text raises error 13.

// Rate x taxable / 100, rounded to piDecimali.
double CalcImpostaIva(const ContestoAzienda& az, const Variant& pvImponibile,
                      const Variant& pvAliquota, int16_t piDecimali);

// The amount, rounded to piDecimali with psModo, plus its VAT; a rate of 0 gives the amount
// unrounded.
double AggiungiIva(const ContestoAzienda& az, const Variant& pvImporto, const Variant& pvAliquota,
                   int16_t piDecimali, const QString& psModo);

// The net amount inside a gross one; a rate of 0 gives the gross amount unrounded. Rounding to
// the nearest never lets net plus VAT exceed the gross amount.
double ScorporaIva(const ContestoAzienda& az, const Variant& pvLordo, const Variant& pvAliquota,
                   int16_t piDecimali);

// The percentage of a fixed-point amount. Below 100 pdPerc is plain: amount x pdPerc / 100.
// From 100 on it is composite: its whole part / 100 is the rate and its four decimals / 100
// the share of the amount it applies to (0 = all); the amount is then replaced by that share,
// rounded to piDecimali, and the rate applies to it. The result is not rounded.
double CalcPercCy(Currency& pcImporto, double pdPerc, int16_t piDecimali);

// Splits a composite percentage into its rate and its base (the share, 100 for none).
void SeparaPerc(double pdPerc, double& pdAliquota, double& pdBase);
