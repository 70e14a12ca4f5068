/*
 * Converts amounts between lire, euro and a third currency. ConvInEuro and ConvInLire pick the
 * rate and operator from the currency code: the company's lira rate, a fixed 1 for euro, or the
 * caller's rate otherwise. They apply them and round through Arrotondato by table, by decimals or
 * not at all. ConvertiValori chains the two to fill the lire, euro and own-currency figures of one
 * amount, and ConvLireEuro and ConvEuroLire each run it in one direction. All company settings
 * come from the ContestoAzienda passed in.
 */
#include "company/ConversioneValute.h"

#include "company/ArrotondaTabelle.h"
#include "company/ContestoAzienda.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"

namespace {

QString MonetaDi(const ContestoAzienda& az, const std::optional<Variant>& pvMoneta) {
    // Without a currency, the company's own gsMoneta is assumed.
    return pvMoneta ? pvMoneta->testo() : az.gsMoneta;
}

// A third currency's rate must be a number other than 0: dividing by nothing or multiplying
// by nothing would write a wrong amount without a word.
double CambioTerzaMoneta(const Variant& cambio, const QString& moneta, const char* origine) {
    const double r = UtilDbase::Vuoto(cambio) ? 0 : cambio.numero();
    if (r == 0) {
        throw Errore(ErrDivisioneZero,
                     QStringLiteral("Cambio mancante o uguale a zero per la moneta ") + moneta,
                     QString::fromLatin1(origine));
    }
    return r;
}

double Arrotondato(const ContestoAzienda& az, double valore, bool arrotonda,
                   const std::optional<Variant>& pvDecimali, int16_t decimaliDefault,
                   bool arrTabella, const QString& tipoTabella) {
    // Table rounding wins over pbArrotonda and the decimals: ArrotondaTabella, with type "E" or
    // "L", decides alone.
    if (arrTabella) {
        QString tipo = tipoTabella;
        return ArrotondaTabella(az, valore, tipo);
    }
    if (arrotonda) {
        // Explicit decimals win over the company default; with 2 decimals, 12.3456 becomes 12.35.
        const int n = pvDecimali ? pvDecimali->intero() : decimaliDefault;
        return UtilDbase::Arrotonda(valore, u"A", 1, -n);
    }
    return valore;
}

}  // namespace

double ConvInEuro(const ContestoAzienda& az, const Variant& pvImporto, const Variant& pvCambio,
                  const std::optional<Variant>& pvOperatore, const std::optional<Variant>& pvMoneta,
                  bool pbArrotonda, const std::optional<Variant>& pvDecimali, bool pbArrTabella) {
    const QString moneta = MonetaDi(az, pvMoneta);
    double cambio = 1;
    QString operatore;
    if (Uguale(moneta, az.gsCodLira)) {
        // The company's rate; an empty one counts as 0, which leaves the amount undivided.
        cambio = az.gsCambioLiraEuro.isEmpty() ? 0 : Variant(az.gsCambioLiraEuro).numero();
        operatore = az.gsOperCambio;
    } else if (Uguale(moneta, az.gsCodEuro)) {
        cambio = 1;
        operatore = QStringLiteral("*");
    } else {
        cambio = CambioTerzaMoneta(pvCambio, moneta, "ConvInEuro");
        operatore = pvOperatore ? pvOperatore->testo() : az.gsOperCambio;
    }
    const double importo = UtilDbase::Valore(pvImporto, true);
    double valore = 0;
    // Operator "/" divides by the rate and any other operator multiplies: with "/" and a rate of
    // 2000, 1,000,000 lire give 500 euro.
    if (Uguale(operatore, QStringLiteral("/"))) {
        valore = cambio == 0 ? importo : importo / cambio;
    } else {
        valore = importo * cambio;
    }
    return Arrotondato(az, valore, pbArrotonda, pvDecimali, az.giNumDecEuro, pbArrTabella,
                       QStringLiteral("E"));
}

double ConvInLire(const ContestoAzienda& az, const Variant& pvImporto, const Variant& pvCambio,
                  const std::optional<Variant>& pvOperatore, const std::optional<Variant>& pvMoneta,
                  bool pbArrotonda, const std::optional<Variant>& pvDecimali, bool pbArrTabella) {
    const QString moneta = MonetaDi(az, pvMoneta);
    double cambio = 1;
    QString operatore;
    if (Uguale(moneta, az.gsCodLira)) {
        // An empty company rate counts as 1.
        cambio = az.gsCambioLiraEuro.isEmpty() ? 1 : Variant(az.gsCambioLiraEuro).numero();
        operatore = az.gsOperCambio;
    } else if (Uguale(moneta, az.gsCodEuro)) {
        cambio = 1;
        operatore = QStringLiteral("/");
    } else {
        cambio = CambioTerzaMoneta(pvCambio, moneta, "ConvInLire");
        // Unlike ConvInEuro, a third currency gets no company default operator here.
        if (!pvOperatore) {
            throw Errore(ErrTipo,
                         QStringLiteral("Operatore del cambio mancante per la moneta ") + moneta,
                         QStringLiteral("ConvInLire"));
        }
        operatore = pvOperatore->testo();
    }
    const double importo = UtilDbase::Valore(pvImporto, true);
    double valore = 0;
    // Reversed from ConvInEuro: "*" divides and anything else multiplies, so the operator that
    // took an amount to euro brings it back. With "/" and rate 2000, 500 euro become 1,000,000
    // lire.
    if (Uguale(operatore, QStringLiteral("*"))) {
        valore = cambio == 0 ? importo : importo / cambio;
    } else {
        valore = importo * cambio;
    }
    // Rounded with the lire decimals giNumDecLire and table type "L".
    return Arrotondato(az, valore, pbArrotonda, pvDecimali, az.giNumDecLire, pbArrTabella,
                       QStringLiteral("L"));
}

Variant ConvertiValori(const ContestoAzienda& az, const Variant& pvImporto, const Variant& pvCambio,
                       const QString& psOperatore, const std::optional<Variant>& pvMoneta,
                       Variant& pvValLire, Variant& pvValEuro, Variant& pvValMoneta, bool pbArrLire,
                       bool pbArrEuro, bool pbArrMoneta, const std::optional<Variant>& pvDecLire,
                       const std::optional<Variant>& pvDecEuro,
                       const std::optional<Variant>& pvDecMoneta, bool pbTabLire, bool pbTabEuro,
                       const QString& psModo, const QString& psOrigineM, bool pbRicalcola) {
    // Missing decimals come from the company; the own currency uses the euro decimals.
    const Variant moneta = pvMoneta ? *pvMoneta : Variant(az.gsMoneta);
    const Variant decLire = pvDecLire ? *pvDecLire : Variant(az.giNumDecLire);
    const Variant decEuro = pvDecEuro ? *pvDecEuro : Variant(az.giNumDecEuro);
    const Variant decMoneta = pvDecMoneta ? *pvDecMoneta : Variant(az.giNumDecEuro);
    const Variant operatore(psOperatore);
    const Variant lira(az.gsCodLira);
    const Variant operLira(az.gsOperCambio);

    // The lira route (the company's rate and operator), with the lire or the euro rounding.
    const auto lireDaEuro = [&](const Variant& euro) {
        // The rate 1 is not read: with the lira code, ConvInLire takes the company rate and
        // operator.
        return Variant(ConvInLire(az, euro, 1, operLira, lira, pbArrLire, decLire, pbTabLire));
    };
    const auto euroDaLire = [&](const Variant& lire) {
        return Variant(ConvInEuro(az, lire, 1, operLira, lira, pbArrEuro, decEuro, pbTabEuro));
    };
    // The amount's own currency, rate and operator to euro, with the euro rounding or none.
    const auto euroDaMoneta = [&](bool arrotondato) {
        return Variant(ConvInEuro(az, pvImporto, pvCambio, operatore, moneta,
                                  arrotondato && pbArrEuro, decEuro, arrotondato && pbTabEuro));
    };

    // Mode M: the amount is lire when psOrigineM is "L" and euro otherwise. The own-currency value
    // comes from that euro with the caller's rate and operator, and it is what M returns.
    if (Uguale(psModo, QStringLiteral("M"))) {
        if (Uguale(psOrigineM, QStringLiteral("L"))) {
            pvValLire = pvImporto;
            // This euro is never rounded, whatever pbArrEuro says.
            pvValEuro =
                Variant(ConvInEuro(az, pvImporto, 1, operLira, lira, false, decEuro, false));
        } else {
            pvValLire = lireDaEuro(pvImporto);
            pvValEuro = Variant(UtilDbase::Valore(pvImporto, true));
        }
        pvValMoneta =
            Variant(ConvInLire(az, pvValEuro, pvCambio, operatore, moneta, pbArrMoneta, decMoneta));
        return pvValMoneta;
    }

    const QString testoMoneta = moneta.testo();
    if (Uguale(testoMoneta, az.gsCodEuro)) {
        pvValLire = lireDaEuro(pvImporto);
        // Without pbRicalcola the euro stays as given; with it, the euro goes back through lire so
        // both figures agree after rounding.
        pvValEuro = pbRicalcola ? euroDaLire(pvValLire) : pvImporto;
        pvValMoneta = pvValEuro;
    } else if (Uguale(testoMoneta, az.gsCodLira)) {
        pvValEuro = euroDaLire(pvImporto);
        pvValLire = pbRicalcola ? lireDaEuro(pvValEuro) : pvImporto;
        pvValMoneta = pvValLire;
    } else {
        const bool modoE = Uguale(psModo, QStringLiteral("E"));
        // Lire come from the unrounded euro, except in mode E with pbRicalcola, where they follow
        // the rounded euro. The euro is the rounded direct conversion, unless pbRicalcola outside
        // mode E takes it back from the lire.
        if (modoE && pbRicalcola) {
            pvValEuro = euroDaMoneta(true);
            pvValLire = lireDaEuro(pvValEuro);
        } else {
            pvValLire = lireDaEuro(euroDaMoneta(false));
            pvValEuro = modoE || !pbRicalcola ? euroDaMoneta(true) : euroDaLire(pvValLire);
        }
        pvValMoneta = pvImporto;
    }
    // The return follows the company currency, lire for a lira company and euro otherwise,
    // whatever the amount's currency.
    return Uguale(az.gsMoneta, az.gsCodLira) ? pvValLire : pvValEuro;
}

double ConvLireEuro(const ContestoAzienda& az, const Variant& pvImporto, bool pbArrTabella,
                    bool pbArrotonda, const std::optional<Variant>& pvDecimali) {
    Variant lire, euro, moneta;
    // The amount is treated as lire in mode E without recalculation, so the euro is euroDaLire
    // with pvDecimali and pbArrTabella governing its rounding, and the lire stay as given.
    ConvertiValori(az, pvImporto, 1, az.gsOperCambio, Variant(az.gsCodLira), lire, euro, moneta,
                   true, pbArrotonda, true, std::nullopt, pvDecimali, std::nullopt, false,
                   pbArrTabella, QStringLiteral("E"), QStringLiteral("E"), false);
    return euro.numero();
}

double ConvEuroLire(const ContestoAzienda& az, const Variant& pvImporto, bool pbArrTabella,
                    bool pbArrotonda, const std::optional<Variant>& pvDecimali) {
    Variant lire, euro, moneta;
    // The amount is treated as euro: the lire come from lireDaEuro with pvDecimali and
    // pbArrTabella, and are returned.
    ConvertiValori(az, pvImporto, 1, az.gsOperCambio, Variant(az.gsCodEuro), lire, euro, moneta,
                   pbArrotonda, true, true, pvDecimali, std::nullopt, std::nullopt, pbArrTabella,
                   false, QStringLiteral("E"), QStringLiteral("E"), false);
    return lire.numero();
}
