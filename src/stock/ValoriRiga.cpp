/*
 * Two row calculations without any recordset. ScorporaValoriRiga takes VAT out of a row's three
 * totals when its prices include it, and derives the unit value from the net total. CalcQuotaSpese
 * turns a movement's expense figure into the share falling on one unit of a row, using that unit
 * value or the row's quantity or total against the movement's base.
 */
#include "stock/ValoriRiga.h"

#include "company/CalcoliIva.h"
#include "company/ContestoAzienda.h"
#include "frame/ConfrontaValori.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"

#include <cmath>

void ScorporaValoriRiga(const ContestoAzienda& az, double pdQta, const QString& psTipoIva,
                        double pdAliquota, const QString& psPrezziIvati, int16_t piNumDec,
                        int16_t piNumDecUnit, double pdValTotale, double pdValLire,
                        double pdValEuro, double& pdValUnitario, double& pdNettoTotale,
                        double& pdNettoLire, double& pdNettoEuro) {
    const bool scorpora =
        (Uguale(psTipoIva, "0") || Uguale(psTipoIva, "1")) && Uguale(psPrezziIvati, "S");
    if (scorpora) {
        pdNettoTotale = ScorporaIva(az, pdValTotale, pdAliquota, piNumDec);
        pdNettoLire = ScorporaIva(az, pdValLire, pdAliquota, az.giNumDecLire);
        pdNettoEuro = ScorporaIva(az, pdValEuro, pdAliquota, az.giNumDecEuro);
    } else {
        pdNettoTotale = pdValTotale;
        pdNettoLire = pdValLire;
        pdNettoEuro = pdValEuro;
    }
    // For a net total of 100, a quantity of 8 gives 12.50 and a quantity of 3 gives 33.33 at 2
    // unit decimals, truncated rather than rounded.
    pdValUnitario = pdQta == 0
                        ? pdNettoTotale
                        : UtilDbase::Arrotonda(pdNettoTotale / pdQta, u"T", 1, -piNumDecUnit);
}

double CalcQuotaSpese(const ContestoAzienda& az, const QString& psTipoRipart, double pdImportoSpese,
                      double pdBaseRipart, const QString& psModoRipart, double pdQta,
                      double pdValTotale, double pdValUnitario) {
    // A negative figure flips the mode: "V" becomes "P", and any other mode, "P" included, becomes
    // "V". For example, -5 with mode "V" is read as 5 percent.
    const double importo = std::fabs(pdImportoSpese);
    QString modo = psModoRipart;
    if (pdImportoSpese < 0) {
        modo = Uguale(psModoRipart, "V") ? QStringLiteral("P") : QStringLiteral("V");
    }
    const bool perValore = Uguale(psTipoRipart, "V");
    const bool perQuantita = Uguale(psTipoRipart, "Q");
    // The mode is flipped before these checks, and the zero quantity is tested here so the
    // division below never divides by it.
    if (ConfrontaValori(importo, 0.0, -8) == 0 || (!perValore && !perQuantita) ||
        ConfrontaValori(pdBaseRipart, 0.0, -8) == 0 || pdQta == 0) {
        return 0;
    }
    double quota = 0;
    // By percentage, a figure of 10 on a unit value of 25 gives 2.5. Otherwise, with a quantity
    // basis, a row of 4 out of a base of 20 and an amount of 100 gives 4/20*100/4 = 5 per unit.
    if (Uguale(modo, "P")) {
        quota = importo * pdValUnitario / 100;
    } else {
        const double base = perQuantita ? pdQta : pdValTotale;
        quota = base / pdBaseRipart * importo / pdQta;
    }
    return UtilDbase::Arrotonda(quota, u"A", 1, -az.giNumDecGestEuro);
}
