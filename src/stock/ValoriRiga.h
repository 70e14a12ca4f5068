#pragma once

#include <QString>
#include <cstdint>

struct ContestoAzienda;

// The values of one movement row net of VAT, and its unit value. When psPrezziIvati is "S"
// and the VAT kind psTipoIva "0" or "1" (any case), the VAT at pdAliquota is taken out of the
// three totals (in the movement currency at piNumDec decimals, in lire and in euro at the
// company's decimals of each); otherwise the totals pass unchanged. The unit value is the net
// total over the quantity truncated to piNumDecUnit decimals, the net total itself for a
// quantity of 0.
void ScorporaValoriRiga(const ContestoAzienda& az, double pdQta, const QString& psTipoIva,
                        double pdAliquota, const QString& psPrezziIvati, int16_t piNumDec,
                        int16_t piNumDecUnit, double pdValTotale, double pdValLire,
                        double pdValEuro, double& pdValUnitario, double& pdNettoTotale,
                        double& pdNettoLire, double& pdNettoEuro);

// The share of a movement's expenses that falls on one unit of a row, rounded to the nearest
// at the euro's unit decimals (giNumDecGestEuro).
//
// psTipoRipart is the reason's basis, "V" by value or "Q" by quantity (any other: nothing is
// spread); pdImportoSpese the movement's expense figure, a percentage of the unit value when
// psModoRipart is "P" and an amount to spread otherwise (a negative figure asks for the other
// mode, by its absolute value); pdBaseRipart the movement's total value or quantity. The share
// is 0 for a zero figure or total (compared at 8 decimals) and for a zero quantity.
double CalcQuotaSpese(const ContestoAzienda& az, const QString& psTipoRipart, double pdImportoSpese,
                      double pdBaseRipart, const QString& psModoRipart, double pdQta,
                      double pdValTotale, double pdValUnitario);
