/*
 * Rounds amounts by the company's brackets. ArrotondaTabella picks the lire or euro cache by kind,
 * and ArrotondaDaTabella reads the table when that cache is not loaded yet. ArrotondaDaTabella
 * then rounds with the first bracket whose bound reaches the amount, and ArrotondaTabella marks
 * the cache loaded after each call.
 */
#include "company/ArrotondaTabelle.h"

#include "company/ContestoAzienda.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Numeri.h"

#include <algorithm>

TabellaArrot gTabArrotLire;
TabellaArrot gTabArrotEuro;

namespace {

bool TipoLire(const QString& tipo) {
    return tipo.compare(u"L", Qt::CaseInsensitive) == 0;
}

}  // namespace

double ArrotondaTabella(const ContestoAzienda& az, const Variant& pvImporto, QString& psTipo) {
    TabellaArrot& tab = TipoLire(psTipo) ? gTabArrotLire : gTabArrotEuro;
    const double r =
        ArrotondaDaTabella(az, pvImporto, psTipo, tab.FinoA, tab.ValArrot, tab.TipoArrot);
    // The flag is set even when the table was empty, so the read happens once per cache.
    tab.iCaricata = 1;
    return r;
}

double ArrotondaDaTabella(const ContestoAzienda& az, const Variant& pvImporto,
                          const QString& psTipo, std::vector<double>& FinoA,
                          std::vector<double>& ValArrot, std::vector<QString>& TipoArrot) {
    const bool lire = TipoLire(psTipo);
    if ((lire && gTabArrotLire.iCaricata != 1) || (!lire && gTabArrotEuro.iCaricata != 1)) {
        LeggiTabellaArrot(az, psTipo, FinoA, ValArrot, TipoArrot);
    }
    // An empty table leaves FinoA and ValArrot empty beside the single "Nessuno", so n is 0 and
    // the currency's decimals apply.
    const size_t n = std::min({FinoA.size(), ValArrot.size(), TipoArrot.size()});
    if (n == 0 || TipoArrot.front().compare(u"Nessuno", Qt::CaseInsensitive) == 0) {
        return UtilDbase::Arrotonda(pvImporto, u"A", 1,
                                    -(lire ? az.giNumDecLire : az.giNumDecEuro));
    }
    // Amounts above every bound take the last bracket.
    size_t scelto = n - 1;
    const double importo = Cifre15(UtilDbase::Valore(pvImporto, false));
    for (size_t i = 0; i < n; ++i) {
        // Both sides go through Cifre15 so they compare at the same precision. With bounds 1000
        // and 5000, an amount of 1200 picks index 1 and 9000 keeps the last.
        if (Cifre15(FinoA[i]) >= importo) {
            scelto = i;
            break;
        }
    }
    return UtilDbase::Arrotonda(pvImporto, TipoArrot[scelto], ValArrot[scelto]);
}
