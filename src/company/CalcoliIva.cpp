/*
 * Computes VAT on a taxable amount, adds VAT to an amount, extracts the net from a gross amount
 * and applies plain or composite percentages. Every result goes through one rounding helper, whose
 * mode letter ArrotondaPerEccesso picks from the company setting and the decimals. AggiungiIva and
 * ScorporaIva both call CalcImpostaIva, so they share its VAT rounding. CalcPercCy relies on
 * SeparaPerc to split a composite percentage.
 */
#include "company/CalcoliIva.h"

#include "company/ContestoAzienda.h"
#include "company/Sconti.h"
#include "frame/ConfrontaValori.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Numeri.h"

#include <cmath>

namespace {

// Lire amounts always go the "S" way, whatever the setting.
bool ArrotondaPerEccesso(const ContestoAzienda& az, int16_t decimali) {
    return az.gsArrotIvaEuro.compare(u"S", Qt::CaseInsensitive) == 0 || decimali < 2;
}

double Arrotondato(double valore, const QString& modo, int decimali) {
    return UtilDbase::Arrotonda(valore, modo, 1, -decimali);
}

bool Zero(double valore) {
    return Cifre15(valore) == 0;
}

}  // namespace

double CalcImpostaIva(const ContestoAzienda& az, const Variant& pvImponibile,
                      const Variant& pvAliquota, int16_t piDecimali) {
    const double imponibile = pvImponibile.numero();
    QString modo = QStringLiteral("A");
    if (ArrotondaPerEccesso(az, piDecimali)) {
        // 100.05 at 22% gives 22.011: rounded up that is 22.02, to the nearest 22.01. A taxable of
        // 0 takes "S".
        modo = imponibile >= 0 ? QStringLiteral("S") : QStringLiteral("I");
    }
    return Arrotondato(pvAliquota.numero() * imponibile / 100, modo, piDecimali);
}

double AggiungiIva(const ContestoAzienda& az, const Variant& pvImporto, const Variant& pvAliquota,
                   int16_t piDecimali, const QString& psModo) {
    const double aliquota = pvAliquota.numero();
    if (Zero(aliquota)) {
        return pvImporto.numero();
    }
    // The amount is rounded before its VAT is computed, so the VAT added is that of the amount
    // actually returned.
    const double x = Arrotondato(pvImporto.numero(), psModo, piDecimali);
    return x + CalcImpostaIva(az, x, aliquota, piDecimali);
}

double ScorporaIva(const ContestoAzienda& az, const Variant& pvLordo, const Variant& pvAliquota,
                   int16_t piDecimali) {
    const QString modo =
        ArrotondaPerEccesso(az, piDecimali) ? QStringLiteral("T") : QStringLiteral("A");
    const double aliquota = pvAliquota.numero();
    const double lordo = pvLordo.numero();
    if (Zero(aliquota)) {
        return lordo;
    }
    const int n = NumDecArrot(pvLordo, piDecimali);
    const double esatto = lordo * 100 / (aliquota + 100);
    double netto = Arrotondato(esatto, modo, n);
    if (modo == u"A") {
        const double iva = CalcImpostaIva(az, netto, aliquota, piDecimali);
        // With two decimals, gross 0.97 at 22% gives an exact net of 0.79508, rounded to 0.80,
        // with VAT 0.176 rounded to 0.18. Since 0.98 exceeds 0.97, the net is truncated to 0.79.
        if (ConfrontaValori(netto + iva, lordo, -8) == 1) {
            netto = Arrotondato(esatto, QStringLiteral("T"), n);
        }
    }
    return netto;
}

double CalcPercCy(Currency& pcImporto, double pdPerc, int16_t piDecimali) {
    // Exactly 100 is already composite: it splits into rate 1 and base 100, so it yields 1% of the
    // amount.
    if (ConfrontaValori(pdPerc, 100, -8) == -1) {
        return pcImporto.toDouble() * pdPerc / 100;
    }
    double aliquota = 0;
    double base = 0;
    SeparaPerc(pdPerc, aliquota, base);
    // 2200.5 on 200: rate 22 and base 50, so the amount becomes 100 and the result is 22.
    pcImporto = Currency::daDouble(
        Arrotondato(pcImporto.toDouble() * base / 100, QStringLiteral("A"), piDecimali));
    return pcImporto.toDouble() * aliquota / 100;
}

void SeparaPerc(double pdPerc, double& pdAliquota, double& pdBase) {
    const double intera = std::floor(pdPerc);
    pdAliquota = Arrotondato(intera / 100, QStringLiteral("A"), 2);
    // The four decimals of the fraction, read as a whole number ("0,5000" gives 5000).
    const QString cifre = FormattaNumeroIt(pdPerc - intera, 4, false).trimmed().mid(2);
    pdBase = Arrotondato(UtilDbase::Valore(cifre, true) / 100, QStringLiteral("A"), 2);
    if (Zero(pdBase)) {
        pdBase = 100;
    }
}
