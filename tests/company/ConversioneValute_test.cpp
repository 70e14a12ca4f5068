/*
 * Checks the currency converters against values worked out by hand, using a fresh ContestoLireEuro
 * for each test. In the cases shown, its lira rate 1936,27 divides lire into euro and its account
 * currency is euro. Each parametrised case first writes the company's operator and rate text, then
 * calls ConvInEuro or ConvInLire, or ConvertiValori for the lire, euro and currency twins.
 * Separate tests show that an unusable rate or a missing operator throws Errore with a given
 * number, and that reading the rate text does not depend on the Qt or C locale.
 */
#include "company/ConversioneValute.h"
#include "company/ContestoAzienda.h"

#include "ParametriProva.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>
#include <ostream>

#include <QLocale>
#include <clocale>
#include <optional>

namespace {

using Opz = std::optional<Variant>;
// Passed wherever an optional argument is left out, so the converter falls back to its own
// default.
constexpr auto Manca = std::nullopt;

// One conversion worked by hand. verso "E": ConvInEuro, "L": ConvInLire.
struct CasoCambio {
    const char* nome;
    // Only 'E' selects ConvInEuro; any other character runs ConvInLire.
    char verso;
    const char* operLira;    // gsOperCambio
    const char* cambioLira;  // gsCambioLiraEuro
    Variant importo;
    Variant cambio;
    // The third currency's operator. When it is Manca, ConvInEuro uses the company's operator, as
    // in OperatoreDellaDitta.
    Opz operatore;
    Opz moneta;
    bool arrotonda;
    // When Manca, the converter picks the decimals itself. UnEuro gives 1936 lire, while an
    // explicit 2 gives 1936,27.
    Opz decimali;
    // Compared with EXPECT_DOUBLE_EQ, so unrounded results are written as the same division the
    // code performs, for example 1000 / 1936.27.
    double atteso;
};

// Names the case in the test listing and in a failure.
[[maybe_unused]] void PrintTo(const CasoCambio& c, std::ostream* os) {
    *os << c.nome;
}

// Each parameter gets its own fixture, so a rate written by one case never leaks into the next.
class ConversioneTest : public ::testing::TestWithParam<CasoCambio> {
protected:
    ContestoLireEuro ctx;
};

TEST_P(ConversioneTest, DaIlValoreCalcolatoAMano) {
    const CasoCambio& c = GetParam();
    // Both fields are overwritten on every run. The rate text uses a decimal comma, as the company
    // settings hold it.
    ctx.az.gsOperCambio = QString::fromLatin1(c.operLira);
    ctx.az.gsCambioLiraEuro = QString::fromLatin1(c.cambioLira);
    const double r = c.verso == 'E' ? ConvInEuro(ctx.az, c.importo, c.cambio, c.operatore, c.moneta,
                                                 c.arrotonda, c.decimali)
                                    : ConvInLire(ctx.az, c.importo, c.cambio, c.operatore, c.moneta,
                                                 c.arrotonda, c.decimali);
    EXPECT_DOUBLE_EQ(r, c.atteso);
}

// "L." and "Euro" are the two codes the converters know as lira and euro. "USD" is a third
// currency that needs a rate passed in.
const Variant kLira(QStringLiteral("L."));
const Variant kEuro(QStringLiteral("Euro"));
const Variant kDollaro(QStringLiteral("USD"));

// The lambda names each instance after nome, so names must stay unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    LireEuroTerzaMoneta, ConversioneTest,
    ::testing::Values(
        // 1.936.270 L = 1.000,00 EUR at 1936,27, the rate dividing lire into euro.
        CasoCambio{"LireInEuro", 'E', "/", "1936,27", 1936270, "", Manca, kLira, true, Manca, 1000},
        CasoCambio{"EuroInLire", 'L', "/", "1936,27", 1000, "", Manca, kLira, true, Manca, 1936270},
        // The same rate written for "*": 1 L = 0,000516456899 EUR.
        // 1936270 x 0,000516456899 = 999,99999982673 -> 1000,00.
        CasoCambio{"LireInEuroPer", 'E', "*", "0,000516456899", 1936270, "", Manca, kLira, true,
                   Manca, 1000},
        // 1000 / 0,000516456899 = 1936270,0003355 -> 1936270.
        CasoCambio{"EuroInLirePer", 'L', "*", "0,000516456899", 1000, "", Manca, kLira, true, Manca,
                   1936270},
        // 1000 L = 0,5164568990... EUR; 1 EUR = 1936,27 L.
        CasoCambio{"MilleLire", 'E', "/", "1936,27", 1000, "", Manca, kLira, true, Manca, 0.52},
        CasoCambio{"MilleLireNonArrotondate", 'E', "/", "1936,27", 1000, "", Manca, kLira, false,
                   Manca, 1000 / 1936.27},
        CasoCambio{"UnEuro", 'L', "/", "1936,27", 1, "", Manca, kLira, true, Manca, 1936},
        CasoCambio{"UnEuroDueDecimali", 'L', "/", "1936,27", 1, "", Manca, kLira, true, 2, 1936.27},
        // 0,1234 EUR x 1936,27 = 238,935718.
        CasoCambio{"DecimaliDati", 'L', "/", "1936,27", 0.1234, "", Manca, kLira, true, 2, 238.94},
        // The account currency when no currency is given (euro here).
        CasoCambio{"MonetaDelConto", 'E', "/", "1936,27", 12.345, "", Manca, Manca, true, Manca,
                   12.35},
        // Euro to euro: rate 1, the amount unchanged before rounding.
        CasoCambio{"EuroInEuro", 'E', "/", "1936,27", 12.345, "", Manca, kEuro, false, Manca,
                   12.345},
        CasoCambio{"EuroInEuroArrotondato", 'E', "/", "1936,27", 12.345, "", Manca, kEuro, true,
                   Manca, 12.35},
        CasoCambio{"EuroVersoEuro", 'L', "/", "1936,27", 12.345, "", Manca, kEuro, false, Manca,
                   12.345},
        // An empty lira rate: undivided with "/", 0 with "*"; back to lire times 1.
        CasoCambio{"CambioLiraVuotoDiviso", 'E', "/", "", 1000, "", Manca, kLira, false, Manca,
                   1000},
        CasoCambio{"CambioLiraVuotoPer", 'E', "*", "", 1000, "", Manca, kLira, false, Manca, 0},
        CasoCambio{"CambioLiraVuotoInLire", 'L', "/", "", 1000, "", Manca, kLira, false, Manca,
                   1000},
        // A third currency with its own rate: 100 USD at 1,25 USD per euro = 80 EUR.
        CasoCambio{"DollariInEuro", 'E', "/", "1936,27", 100, "1,25", Variant("/"), kDollaro, true,
                   Manca, 80},
        CasoCambio{"EuroInDollari", 'L', "/", "1936,27", 80, "1,25", Variant("/"), kDollaro, true,
                   2, 100},
        CasoCambio{"DollariInEuroPer", 'E', "/", "1936,27", 100, 0.8, Variant("*"), kDollaro, true,
                   Manca, 80},
        CasoCambio{"EuroInDollariPer", 'L', "/", "1936,27", 80, 0.8, Variant("*"), kDollaro, true,
                   2, 100},
        // The company's operator stands in for a third currency's missing one.
        CasoCambio{"OperatoreDellaDitta", 'E', "/", "1936,27", 100, "1,25", Manca, kDollaro, true,
                   Manca, 80},
        // Currency codes compare without regard to case; Null amounts are 0.
        CasoCambio{"CodiceMinuscolo", 'E', "/", "1936,27", 1936270, "", Manca, Variant("l."), true,
                   Manca, 1000},
        CasoCambio{"ImportoNull", 'E', "/", "1936,27", Variant::Null(), "", Manca, kLira, true,
                   Manca, 0}),
    [](const auto& info) { return std::string(info.param.nome); });

// A third currency without a usable rate is refused: neither an undivided amount nor 0.
TEST(ConversioneTerzaMoneta, CambioZeroOVuotoEUnErrore) {
    // Every rate value that cannot be divided by is tried: empty text, integer 0, double 0, text
    // "0", Null and an empty Variant.
    ContestoLireEuro ctx;
    for (const Variant& cambio :
         {Variant(""), Variant(0), Variant(0.0), Variant("0"), Variant::Null(), Variant()}) {
        for (const char* oper : {"/", "*"}) {
            try {
                // ADD_FAILURE records the case if the call returns instead of throwing.
                ConvInEuro(ctx.az, 100, cambio, Variant(oper), kDollaro, true);
                ADD_FAILURE() << "ConvInEuro " << oper;
            } catch (const Errore& e) {
                EXPECT_EQ(e.numero(), ErrDivisioneZero);
                // The message must name the currency, so the user knows which rate is missing.
                EXPECT_TRUE(e.descrizione().contains(u"USD"));
            }
            EXPECT_THROW(ConvInLire(ctx.az, 100, cambio, Variant(oper), kDollaro, true), Errore);
        }
    }
    // ConvertiValori refuses the same rates. The second call also goes through mode "M", which
    // converts on to the currency.
    Variant lire, euro, moneta;
    EXPECT_THROW(
        ConvertiValori(ctx.az, 100, "", "/", kDollaro, lire, euro, moneta, true, true, true),
        Errore);
    EXPECT_THROW(ConvertiValori(ctx.az, 100, 0, "/", kDollaro, lire, euro, moneta, true, true, true,
                                Manca, Manca, Manca, false, false, QStringLiteral("M")),
                 Errore);
}

TEST(ConversioneTerzaMoneta, OperatoreMancanteVersoLaMonetaEUnErrore) {
    ContestoLireEuro ctx;
    try {
        // Unlike ConvInEuro, converting euro back into a third currency with no operator does not
        // borrow the company's one. It throws ErrTipo.
        ConvInLire(ctx.az, 80, "1,25", Manca, kDollaro, true);
        ADD_FAILURE();
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErrTipo);
    }
}

TEST(ConversioneCambio, UnCambioCheNonENumeroEUnErrore) {
    ContestoLireEuro ctx;
    // A lira rate that is not a number throws ErrTipo rather than being read as 0. A
    // third-currency rate of "uno" is refused as well.
    ctx.az.gsCambioLiraEuro = QStringLiteral("mille");
    try {
        ConvInEuro(ctx.az, 1000, "", Manca, kLira, true);
        ADD_FAILURE();
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErrTipo);
    }
    EXPECT_THROW(ConvInEuro(ctx.az, 100, "uno", Variant("/"), kDollaro, true), Errore);
}

// The rate text reads the same whatever the machine's number format.
TEST(ConversioneCambio, NonDipendeDalleImpostazioniLocali) {
    ContestoLireEuro ctx;
    // The default QLocale is saved so it can be restored after the loop changes it.
    const QLocale prima;
    for (const char* nome : {"C", "en_US", "it_IT", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(nome)));
        // The C locale is switched too, so both Qt and C parsing are exercised. Each locale must
        // still read "1,25" and "1.25" as the same rate, giving 80 euro.
        std::setlocale(LC_ALL, (std::string(nome) + ".UTF-8").c_str());
        EXPECT_DOUBLE_EQ(ConvInEuro(ctx.az, 1936270, "", Manca, kLira, true), 1000) << nome;
        EXPECT_DOUBLE_EQ(ConvInEuro(ctx.az, 100, "1,25", Variant("/"), kDollaro, true), 80) << nome;
        EXPECT_DOUBLE_EQ(ConvInEuro(ctx.az, 100, "1.25", Variant("/"), kDollaro, true), 80) << nome;
    }
    // Puts the process back in the C locale and the saved Qt locale, so later tests parse as
    // before.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(prima);
}

// ConvertiValori: the lire, euro and currency twins of one amount, and its result.
struct CasoConverti {
    const char* nome;
    Variant importo;
    Variant moneta;
    Variant cambio;
    // operatore applies to the cambio rate. modo "M" makes the result the currency value; any
    // other modo returns euro.
    const char* operatore;
    const char* modo;
    // origine says what the amount is. In ModoMDaLire, "L" takes 1.000.000 as lire, not as
    // currency.
    const char* origine;
    // When true, the lire twin is recomputed from the rounded euro rather than from the unrounded
    // value.
    bool ricalcola;
    // A decLire of -3 rounds lire to thousands: 51628,7 becomes 52000.
    Opz decLire;
    Opz decEuro;
    double lire, euro, valMoneta;
};

// Names the case in the test listing and in a failure.
[[maybe_unused]] void PrintTo(const CasoConverti& c, std::ostream* os) {
    *os << c.nome;
}

class ConvertiValoriTest : public ::testing::TestWithParam<CasoConverti> {
protected:
    ContestoLireEuro ctx;
};

TEST_P(ConvertiValoriTest, DaIGemelliCalcolatiAMano) {
    const CasoConverti& c = GetParam();
    // Output twins, filled in by ConvertiValori.
    Variant lire, euro, moneta;
    const Variant r = ConvertiValori(ctx.az, c.importo, c.cambio, QString::fromLatin1(c.operatore),
                                     c.moneta, lire, euro, moneta, true, true, true, c.decLire,
                                     c.decEuro, Manca, false, false, QString::fromLatin1(c.modo),
                                     QString::fromLatin1(c.origine), c.ricalcola);
    EXPECT_DOUBLE_EQ(lire.numero(), c.lire);
    EXPECT_DOUBLE_EQ(euro.numero(), c.euro);
    EXPECT_DOUBLE_EQ(moneta.numero(), c.valMoneta);
    // Mode is matched without regard to case, so ModoMDaEuro's "m" also selects the currency
    // result.
    const bool modoM = QString::fromLatin1(c.modo).compare(u"M", Qt::CaseInsensitive) == 0;
    EXPECT_DOUBLE_EQ(r.numero(), modoM ? c.valMoneta : c.euro);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ConvertiValoriTest,
    ::testing::Values(
        CasoConverti{"Lire", 1936270, kLira, 1, "/", "E", "E", false, Manca, Manca, 1936270, 1000,
                     1936270},
        // Lire are the amount itself, not rounded: 1234,56 L = 0,63759... EUR.
        CasoConverti{"LireNonArrotondate", 1234.56, kLira, 1, "/", "E", "E", false, Manca, Manca,
                     1234.56, 0.64, 1234.56},
        // Recomputed from the rounded euro: 0,64 x 1936,27 = 1239,2128.
        CasoConverti{"LireRicalcolate", 1234.56, kLira, 1, "/", "E", "E", true, Manca, Manca, 1239,
                     0.64, 1239},
        // 10,4 EUR = 20137,208 L; recomputed at 0 euro decimals: 20137 / 1936,27 = 10,3999 -> 10.
        CasoConverti{"Euro", 10.4, kEuro, 1, "/", "E", "E", false, Manca, 0, 20137, 10.4, 10.4},
        CasoConverti{"EuroRicalcolati", 10.4, kEuro, 1, "/", "E", "E", true, Manca, 0, 20137, 10,
                     10},
        // 33,33 USD / 1,25 = 26,664 EUR; 26,664 x 1936,27 = 51628,70328 L,
        // 26,66 x 1936,27 = 51620,9582 L.
        CasoConverti{"TerzaMoneta", 33.33, kDollaro, 1.25, "/", "E", "E", false, Manca, Manca,
                     51629, 26.66, 33.33},
        CasoConverti{"TerzaMonetaRicalcolata", 33.33, kDollaro, 1.25, "/", "E", "E", true, Manca,
                     Manca, 51621, 26.66, 33.33},
        // Lire to thousands: 51628,7 -> 52000; 52000 / 1936,27 = 26,8557... -> 26,86.
        CasoConverti{"AltroModoRicalcolato", 33.33, kDollaro, 1.25, "/", "X", "E", true, -3, Manca,
                     52000, 26.86, 33.33},
        CasoConverti{"AltroModo", 33.33, kDollaro, 1.25, "/", "X", "E", false, -3, Manca, 52000,
                     26.66, 33.33},
        // Mode "M" from lire: 1.000.000 L = 516,4568990... EUR (unrounded) x 1,25 = 645,5711 USD.
        CasoConverti{"ModoMDaLire", 1000000, kDollaro, 1.25, "/", "M", "L", false, Manca, Manca,
                     1000000, 1000000 / 1936.27, 645.57},
        // Mode "M" from euro: 100 EUR = 193627 L = 125 USD.
        CasoConverti{"ModoMDaEuro", 100, kDollaro, 1.25, "/", "m", "E", false, Manca, Manca, 193627,
                     100, 125}),
    [](const auto& info) { return std::string(info.param.nome); });

// The result is the value in the account currency.
TEST(ConvertiValori, IlRisultatoEInMonetaDelConto) {
    // The result follows gsMoneta. With euro it is the 10 itself. After switching to "L.", 10 x
    // 1936,27 = 19362,7 is rounded to 19363 lire.
    ContestoLireEuro ctx;
    Variant lire, euro, moneta;
    EXPECT_DOUBLE_EQ(
        ConvertiValori(ctx.az, 10, kEuro, "/", kEuro, lire, euro, moneta, true, true, true)
            .numero(),
        10);
    ctx.az.gsMoneta = QStringLiteral("L.");
    EXPECT_DOUBLE_EQ(
        ConvertiValori(ctx.az, 10, kEuro, "/", kEuro, lire, euro, moneta, true, true, true)
            .numero(),
        19363);
}

TEST(ConvLireEuro, ConverteNeiDueVersi) {
    ContestoLireEuro ctx;
    // With rounding on, the default gives euro 2 decimals (1000 L to 0,52) and lire 0 decimals. An
    // explicit 5 gives 0,51646, and rounding off leaves the exact quotient.
    EXPECT_DOUBLE_EQ(ConvLireEuro(ctx.az, 1936270, false, true), 1000);
    EXPECT_DOUBLE_EQ(ConvLireEuro(ctx.az, 1000, false, true), 0.52);
    EXPECT_DOUBLE_EQ(ConvLireEuro(ctx.az, 1000, false, true, 5), 0.51646);
    EXPECT_DOUBLE_EQ(ConvLireEuro(ctx.az, 1000, false, false), 1000 / 1936.27);
    EXPECT_DOUBLE_EQ(ConvEuroLire(ctx.az, 1000, false, true), 1936270);
    EXPECT_DOUBLE_EQ(ConvEuroLire(ctx.az, 0.1234, false, true, 2), 238.94);
    EXPECT_DOUBLE_EQ(ConvEuroLire(ctx.az, 0.1234, false, false), 238.935718);
}

// The rate is the context's own.
TEST(ConvLireEuro, CambioDelContesto) {
    ContestoLireEuro ctx;
    // With a rate of "2000", 1000 L is 0,5 EUR and 4000 L is 2 EUR. All three converters read the
    // context's rate, not a fixed one.
    ctx.az.gsCambioLiraEuro = QStringLiteral("2000");
    EXPECT_DOUBLE_EQ(ConvLireEuro(ctx.az, 1000, false, false), 0.5);
    EXPECT_DOUBLE_EQ(ConvEuroLire(ctx.az, 0.5, false, true), 1000);
    Variant lire, euro, moneta;
    EXPECT_DOUBLE_EQ(
        ConvertiValori(ctx.az, 4000, 1, "/", Variant("L."), lire, euro, moneta, true, true, true)
            .numero(),
        2);
}

}  // namespace
