/*
 * Checks the value layer: rounding by mode and step, date text, Currency arithmetic, numbers read
 * from text in any locale, Variant conversions and the UtilDbase helpers. Failures surface as
 * Errore numbers. The tests expect 6 on overflow, 11 on division by a zero Currency and 13 for
 * text that is not a number. Number reading runs twice, once in the starting locale and once under
 * it_IT.UTF-8, to show the results do not move with the locale.
 */
#include "common/NumeroErrore.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Currency.h"
#include "suite/values/Data.h"
#include "suite/values/Errore.h"
#include "suite/values/Numeri.h"
#include "suite/values/Variant.h"

#include <gtest/gtest.h>
#include <ostream>

#include <clocale>
#include <cstring>
#include <optional>

namespace {

struct CasoArrotonda {
    double valore;
    const char* modo;
    double passo;
    std::optional<int> potenza;
    double atteso;
};

// Names the case in the test listing and in a failure.
[[maybe_unused]] void PrintTo(const CasoArrotonda& c, std::ostream* os) {
    *os << c.valore << " " << c.modo << " " << c.passo;
}

class ArrotondaTest : public ::testing::TestWithParam<CasoArrotonda> {};

// EXPECT_DOUBLE_EQ allows a few units in the last place, so decimal literals such as 2.68 match
// the computed double.
TEST_P(ArrotondaTest, DaIlValoreCalcolatoAMano) {
    const CasoArrotonda& c = GetParam();
    EXPECT_DOUBLE_EQ(
        UtilDbase::Arrotonda(c.valore, QString::fromLatin1(c.modo), c.passo, c.potenza), c.atteso)
        << c.valore << " " << c.modo << " passo " << c.passo;
}

// With no power, the step is passo itself. 2.625 with step 0.05 is a tie and goes to 2.65, 1235
// with step 10 goes to 1240, and 1936.27 with step 1 becomes 1936.
INSTANTIATE_TEST_SUITE_P(
    ModiPassiSegni, ArrotondaTest,
    ::testing::Values(
        // Two decimals: 15 significant digits first, so the binary 2.67499999... is 2.675.
        CasoArrotonda{2.675, "A", 1, -2, 2.68}, CasoArrotonda{1.005, "A", 1, -2, 1.01},
        CasoArrotonda{0.285, "A", 1, -2, 0.29}, CasoArrotonda{-0.285, "A", 1, -2, -0.29},
        CasoArrotonda{2.675, "T", 1, -2, 2.67}, CasoArrotonda{2.675, "I", 1, -2, 2.67},
        CasoArrotonda{2.671, "S", 1, -2, 2.68}, CasoArrotonda{-2.671, "S", 1, -2, -2.67},
        CasoArrotonda{-2.671, "I", 1, -2, -2.68}, CasoArrotonda{-2.679, "T", 1, -2, -2.67},
        // Ties away from zero in both directions.
        CasoArrotonda{-2.5, "A", 1, 0, -3}, CasoArrotonda{2.5, "A", 1, 0, 3},
        CasoArrotonda{-2.5, "T", 1, 0, -2}, CasoArrotonda{-2.5, "S", 1, 0, -2},
        CasoArrotonda{-2.5, "I", 1, 0, -3},
        // Noise beyond 15 digits never moves a value up or down a whole step.
        CasoArrotonda{7.000000000000001, "S", 1, 0, 7},
        CasoArrotonda{7.000000000000001, "S", 1, -2, 7},
        CasoArrotonda{349.99999999999994, "I", 1, 0, 350},
        CasoArrotonda{349.99999999999994, "T", 1, -2, 350},
        // Table steps, without a power of ten.
        CasoArrotonda{2.675, "A", 0.05, std::nullopt, 2.7},
        CasoArrotonda{2.62, "A", 0.05, std::nullopt, 2.6},
        CasoArrotonda{2.625, "A", 0.05, std::nullopt, 2.65},
        CasoArrotonda{2.601, "S", 0.05, std::nullopt, 2.65},
        CasoArrotonda{1234, "A", 10, std::nullopt, 1230},
        CasoArrotonda{1235, "A", 10, std::nullopt, 1240},
        CasoArrotonda{1231, "S", 10, std::nullopt, 1240},
        CasoArrotonda{-1235, "A", 10, std::nullopt, -1240},
        CasoArrotonda{1239, "I", 10, std::nullopt, 1230},
        CasoArrotonda{1936.27, "A", 1, std::nullopt, 1936},
        // A step of 0 (or less) rounds nothing but the noise.
        CasoArrotonda{2.675, "A", 0, std::nullopt, 2.675},
        CasoArrotonda{-2.675, "S", -1, std::nullopt, -2.675},
        // Modes ignore case.
        CasoArrotonda{2.671, "s", 1, -2, 2.68}),
    [](const ::testing::TestParamInfo<CasoArrotonda>& info) {
        // Parameters are named by index because a double such as 2.675 holds a "." and would not
        // form a valid test name.
        return "caso" + std::to_string(info.index);
    });

// Both a Null and an empty Variant round to 0.
TEST(Arrotonda, NullVale0) {
    EXPECT_EQ(UtilDbase::Arrotonda(Variant::Null(), u"A", 1, -2), 0.0);
    EXPECT_EQ(UtilDbase::Arrotonda(Variant(), u"S", 1), 0.0);
}

// The database's date text, as both backends read it: the same range as every other date
// (from year 100 on), a time with or without fractions of a second, nothing half valid.
TEST(Data, DalTestoDelDatabase) {
    struct Caso {
        const char* testo;
        std::optional<Data> atteso;
    };
    // Accepts a space or a "T" before the time, and drops the fraction: 08:05:09.25 gives 29109
    // seconds. It rejects 24:00:00, a missing seconds field, slashes, two-digit years, 29 February
    // of a non-leap year and years before 100.
    const Caso casi[] = {
        {"2024-02-29", Data::daGma(2024, 2, 29)},
        {"0100-01-01", Data::daGma(100, 1, 1)},
        {"0099-12-31", std::nullopt},
        {"0050-03-01", std::nullopt},
        {"2023-02-29", std::nullopt},
        {"2026-12-14 08:05:09", Data(Data::daGma(2026, 12, 14).giorno(), 8 * 3600 + 5 * 60 + 9)},
        {"2026-12-14T08:05:09.250000", Data(Data::daGma(2026, 12, 14).giorno(), 29109)},
        {"2026-12-14 24:00:00", std::nullopt},
        {"2026-12-14 08:05", std::nullopt},
        {"2026/12/14", std::nullopt},
        {"26-12-14", std::nullopt},
    };
    for (const Caso& c : casi) {
        // The preset day must survive a failed read, showing daIso leaves its output untouched
        // when it returns false.
        Data d = Data::daGma(1999, 1, 1);
        const bool letta = Data::daIso(c.testo, std::strlen(c.testo), d);
        EXPECT_EQ(letta, c.atteso.has_value()) << c.testo;
        EXPECT_EQ(d, c.atteso.value_or(Data::daGma(1999, 1, 1))) << c.testo;
    }
}

// First rounds to 15 significant digits, then rounds half away from zero to ten-thousandths.
// 0.1+0.2 becomes 0.3, giving 3000, while 1e-9 gives 0.
TEST(Currency, DaDoubleA15CifreEPoiAlDecimillesimo) {
    EXPECT_EQ(Currency::daDouble(2.675).decimillesimi(), 26750);
    EXPECT_EQ(Currency::daDouble(0.1 + 0.2).decimillesimi(), 3000);
    EXPECT_EQ(Currency::daDouble(1.00005).decimillesimi(), 10001);  // tie away from zero
    EXPECT_EQ(Currency::daDouble(-1.00005).decimillesimi(), -10001);
    EXPECT_EQ(Currency::daDouble(1.00004999).decimillesimi(), 10000);
    EXPECT_EQ(Currency::daDouble(1936.27).decimillesimi(), 19362700);
    EXPECT_EQ(Currency::daDouble(0).decimillesimi(), 0);
    EXPECT_EQ(Currency::daDouble(1e-9).decimillesimi(), 0);
    EXPECT_EQ(Currency::daDouble(922337203685477.0).decimillesimi(), 9223372036854770000LL);
}

TEST(Currency, ProdottiQuozientiESomme) {
    const Currency prezzo = Currency::daDouble(12.3456);
    const Currency qta = Currency::daDouble(3.5);
    // 12.3456 * 3.5 = 43.2096 exactly.
    EXPECT_EQ((prezzo * qta).decimillesimi(), 432096);
    // 0.0005 * 0.5 = 0.00025 -> 0.0003 (tie away from zero), and the negative twin.
    EXPECT_EQ((Currency::daDouble(0.0005) * Currency::daDouble(0.5)).decimillesimi(), 3);
    EXPECT_EQ((Currency::daDouble(-0.0005) * Currency::daDouble(0.5)).decimillesimi(), -3);
    // 1000 / 3 = 333.33333... -> 333.3333; 2 / 3 -> 0.6667.
    EXPECT_EQ((Currency::daIntero(1000) / Currency::daIntero(3)).decimillesimi(), 3333333);
    EXPECT_EQ((Currency::daIntero(2) / Currency::daIntero(3)).decimillesimi(), 6667);
    EXPECT_EQ((Currency::daDouble(0.1) + Currency::daDouble(0.2)), Currency::daDouble(0.3));
    // Text uses a comma before the decimals and drops trailing zeros: 1000.5 gives "1000,5".
    EXPECT_EQ(Currency::daDouble(1000.5).testo(), QStringLiteral("1000,5"));
    EXPECT_EQ(Currency::daDouble(-0.0001).testo(), QStringLiteral("-0,0001"));
}

// Overflow raises 6 instead of wrapping the int64 count. INT64_MAX/1000 whole units need ten times
// INT64_MAX ten-thousandths. 1e18 needs 1e22, and a default Currency divisor raises 11.
TEST(Currency, OverflowEErrore6MaiUnGiroDelContatore) {
    const Currency grande = Currency::daDecimillesimi(INT64_MAX - 5);
    EXPECT_EQ(NumeroErrore([&] { (void)(grande + Currency::daIntero(1)); }), 6);
    EXPECT_EQ(NumeroErrore([&] { (void)(-grande - Currency::daIntero(2)); }), 6);
    EXPECT_EQ(NumeroErrore([&] { (void)(grande * Currency::daIntero(2)); }), 6);
    EXPECT_EQ(NumeroErrore([&] { (void)Currency::daDouble(1e18); }), 6);
    EXPECT_EQ(NumeroErrore([&] { (void)Currency::daIntero(INT64_MAX / 1000); }), 6);
    EXPECT_EQ(NumeroErrore([&] { (void)(Currency::daIntero(1) / Currency()); }), 11);
}

struct CasoNumero {
    const char* testo;
    std::optional<double> atteso;
};

// Either "." or "," can be the decimal mark, and a mark that repeats is grouping, so "1.234.567"
// gives 1234567. Blanks around the number and a leading "+" are accepted, and ",5" reads as 0.5.
// Exponents, inner spaces, trailing letters and a lone sign or mark all fail.
const CasoNumero kNumeri[] = {
    {"1936,27", 1936.27},
    {"1936.27", 1936.27},
    {"1.936,27", 1936.27},
    {"1,936.27", 1936.27},
    {"1.234.567", 1234567},
    {"-1.936,27", -1936.27},
    {" 42 ", 42},
    {"+3", 3},
    {",5", 0.5},
    {"12abc", std::nullopt},
    {"", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"1e5", std::nullopt},
    {"abc", std::nullopt},
    {"1 000", std::nullopt},
};

void VerificaNumeri() {
    for (const CasoNumero& c : kNumeri) {
        const auto n = LeggiNumero(QString::fromUtf8(c.testo));
        // ASSERT stops the case before *c.atteso is dereferenced when the presence of a value
        // disagrees.
        ASSERT_EQ(n.has_value(), c.atteso.has_value()) << '"' << c.testo << '"';
        if (n) {
            EXPECT_DOUBLE_EQ(*n, *c.atteso) << c.testo;
        }
    }
    // Values and conversions built on the same rules.
    EXPECT_DOUBLE_EQ(UtilDbase::Valore(QStringLiteral("1.936,27")), 1936.27);
    // Valore gives 0 for unreadable text instead of raising an error.
    EXPECT_DOUBLE_EQ(UtilDbase::Valore(QStringLiteral("12abc")), 0);
    EXPECT_EQ(Currency::daTesto(u"1936,27")->decimillesimi(), 19362700);
    EXPECT_EQ(FormattaNumeroIt(1234567.891, 2), QStringLiteral("1.234.567,89"));
    // -0.004 at two decimals prints "0,00" without a sign, and -1234.5 at none rounds away to
    // "-1.235" with "." grouping.
    EXPECT_EQ(FormattaNumeroIt(-0.004, 2), QStringLiteral("0,00"));
    EXPECT_EQ(FormattaNumeroIt(2.675, 2), QStringLiteral("2,68"));
    EXPECT_EQ(FormattaNumeroIt(1.005, 2, false), QStringLiteral("1,01"));
    EXPECT_EQ(FormattaNumeroIt(-1234.5, 0), QStringLiteral("-1.235"));
    EXPECT_EQ(FormattaNumeroIt(0.5, 3), QStringLiteral("0,500"));
    EXPECT_EQ(Variant(1.5).testo(), QStringLiteral("1,5"));
}

TEST(NumeriDaTesto, SenzaDipendereDalLocale) {
    VerificaNumeri();
}

TEST(NumeriDaTesto, ConLocaleItaliano) {
    // The name is copied because the string setlocale returns may be overwritten by the next
    // setlocale call.
    const char* vecchio = std::setlocale(LC_ALL, nullptr);
    const std::string salvato = vecchio ? vecchio : "C";
    // If the locale cannot be set, setlocale has changed nothing, so skipping the restore leaves
    // the process as it was.
    ASSERT_NE(std::setlocale(LC_ALL, "it_IT.UTF-8"), nullptr)
        << "the it_IT.UTF-8 locale is missing: scripts/setup generates it";
    VerificaNumeri();
    std::setlocale(LC_ALL, salvato.c_str());
}

// Null reads as empty text and as 0, yet differs from an empty Variant. Vuoto is true for Null,
// empty and a null QString, but false for a blank and for 0.
TEST(Variant, VuotoENulloRestanoDistinti) {
    EXPECT_TRUE(Variant().isEmpty());
    EXPECT_TRUE(Variant::Null().isNull());
    EXPECT_FALSE(Variant() == Variant::Null());
    EXPECT_EQ(Variant::Null().testo(), QString());
    EXPECT_EQ(Variant::Null().numero(), 0.0);
    EXPECT_TRUE(UtilDbase::Vuoto(Variant::Null()));
    EXPECT_TRUE(UtilDbase::Vuoto(Variant()));
    EXPECT_TRUE(UtilDbase::Vuoto(QString()));
    EXPECT_FALSE(UtilDbase::Vuoto(QStringLiteral(" ")));
    EXPECT_FALSE(UtilDbase::Vuoto(0));
}

// true reads as -1. Text "2,5" and -2.5 round half away from zero to 3 and -3. Dates read from
// dd/mm/yyyy and ISO and print as dd/mm/yyyy. 70000 does not fit in 16 bits, so intero16 raises 6.
TEST(Variant, Conversioni) {
    EXPECT_EQ(Variant(true).numero(), -1.0);
    EXPECT_EQ(Variant(QStringLiteral("2,5")).intero(), 3);
    EXPECT_EQ(Variant(-2.5).intero(), -3);
    EXPECT_EQ(Variant(QStringLiteral("12,3456")).valuta().decimillesimi(), 123456);
    EXPECT_EQ(Variant(QStringLiteral("01/01/0100")).data(), Data::daGma(100, 1, 1));
    EXPECT_EQ(Variant(QStringLiteral("2026-12-14")).data().testo(), QStringLiteral("14/12/2026"));
    EXPECT_EQ(Data::daGma(100, 1, 1).testo(), QStringLiteral("01/01/0100"));
    EXPECT_EQ(Data::daTesto(u"31/12/2026 23:59:58")->testoIso(true),
              QStringLiteral("2026-12-31 23:59:58"));
    EXPECT_FALSE(Data::daTesto(u"31/02/2026").has_value());
    try {
        (void)Variant(QStringLiteral("abc")).numero();
        FAIL() << "a text that is no number must raise 13";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 13);
    }
    try {
        (void)Variant(70000).intero16();
        FAIL() << "overflow must raise 6";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 6);
    }
}

TEST(UtilDbase, InteriEMinimi) {
    EXPECT_EQ(UtilDbase::Intero(QStringLiteral("3")), 3);
    EXPECT_EQ(UtilDbase::Intero(QStringLiteral("abc")), 0);
    EXPECT_EQ(UtilDbase::Intero(QString()), 0);
    EXPECT_EQ(UtilDbase::Intero(QStringLiteral("-1")), -1);
    EXPECT_EQ(UtilDbase::Funzione45(QStringLiteral("100000")), 100000);
    // Null and empty entries are skipped. The smallest of 5.5, "3" and 4 comes back as the text
    // "3", keeping its kind, and an all-Null list gives Null.
    const Variant m = UtilDbase::MinMax({Variant::Null(), 5.5, QStringLiteral("3"), 4, Variant()});
    EXPECT_EQ(m, Variant(QStringLiteral("3")));
    EXPECT_TRUE(UtilDbase::MinMax({Variant::Null()}).isNull());
    EXPECT_EQ(UtilDbase::CodiceErrore(3022), 3022);
}

TEST(UtilDbase, QuozienteDividiFineMese) {
    EXPECT_DOUBLE_EQ(UtilDbase::Quoziente(10, 4), 2.5);
    // A divisor of 0 (at 8 decimals) gives 0, never an infinite or undefined share.
    EXPECT_EQ(UtilDbase::Quoziente(10, 0), 0);
    // Divisors of 1e-9 and -0.0 both count as 0.
    EXPECT_EQ(UtilDbase::Quoziente(10, 1e-9), 0);
    EXPECT_EQ(UtilDbase::Quoziente(0, -0.0), 0);

    // Only "+" splits, so "5-3" stays whole, and empty fields are kept: "5++2+" gives four items.
    // An empty text gives one empty item.
    EXPECT_EQ(UtilDbase::Dividi(QStringLiteral("10+5-3"), QStringLiteral("+")),
              (QStringList{"10", "5-3"}));
    EXPECT_EQ(UtilDbase::Dividi(QStringLiteral("5++2+"), QStringLiteral("+")),
              (QStringList{"5", "", "2", ""}));
    EXPECT_EQ(UtilDbase::Dividi(QString(), QStringLiteral("+")), QStringList{QString()});

    EXPECT_EQ(UtilDbase::FineMese(Data::daGma(2024, 2, 10)), Data::daGma(2024, 2, 29));
    EXPECT_EQ(UtilDbase::FineMese(Data::daGma(2026, 2, 28)), Data::daGma(2026, 2, 28));
    EXPECT_EQ(UtilDbase::FineMese(Data::daGma(2026, 12, 1)), Data::daGma(2026, 12, 31));
}

struct CasoCampo {
    const char* testo;
    const char* lettera;
    const char* atteso;
};

// The letter matches case-insensitively but must be the whole name, so "R" finds nothing in
// "/RO:". A value keeps its inner spaces and a leading "/" but loses trailing blanks. "x/F:" after
// a non-blank is no field. A missing field gives "".
TEST(UtilDbase, CampoParametro) {
    const CasoCampo casi[] = {
        {"/M:MENU1 /P:EVAPRE 3 /F:frmEvasPre /I:/srv/azienda/main.ini", "M", "MENU1"},
        {"/M:MENU1 /P:EVAPRE 3 /F:frmEvasPre /I:/srv/azienda/main.ini", "P", "EVAPRE 3"},
        {"/M:MENU1 /P:EVAPRE 3 /F:frmEvasPre /I:/srv/azienda/main.ini", "f", "frmEvasPre"},
        {"/M:MENU1 /P:EVAPRE 3 /F:frmEvasPre /I:/srv/azienda/main.ini", "I",
         "/srv/azienda/main.ini"},
        {"/m:menu1", "M", "menu1"},
        {"/M:MENU1", "X", ""},
        {"/H:help.chm /RO:/RO", "RO", "/RO"},
        {"/H:help.chm /RO:/RO", "R", ""},
        {"/H:help.chm /RO:/RO", "H", "help.chm"},
        {"/I:/home/a b/c.ini   /F:x", "I", "/home/a b/c.ini"},
        {"x/F:no /F:si", "F", "si"},
        {"", "F", ""},
    };
    for (const CasoCampo& c : casi) {
        EXPECT_EQ(
            UtilDbase::CampoParametro(QString::fromUtf8(c.testo), QString::fromUtf8(c.lettera)),
            QString::fromUtf8(c.atteso))
            << c.testo << " / " << c.lettera;
    }
}

}  // namespace
