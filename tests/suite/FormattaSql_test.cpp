/*
 * Checks that UtilDbase::FormattaSql turns each Variant into the exact SQL literal expected,
 * converting first when given a nonzero type code, and that bad input raises the expected error
 * number. Then it runs the shared suites on SQLite.
 */
#include "CasiFormattaSql.h"

namespace {

// One case: the value, the type code passed to FormattaSql (0 in the plain cases) and the literal
// expected.
struct CasoLetterale {
    Variant valore;
    int tipo;
    const char* atteso;
};

TEST(FormattaSql, LetteraliDiOgniTipo) {
    // Quotes inside text are doubled, so injected text stays one literal. An empty Variant gives
    // '' but Null gives NULL. Booleans give -1 and 0. Currency counts ten-thousandths, so 10500
    // gives 1.05.
    const CasoLetterale casi[] = {
        {Variant("abc"), 0, "'abc'"},
        {Variant("l'una"), 0, "'l''una'"},
        {Variant("x' OR '1'='1"), 0, "'x'' OR ''1''=''1'"},
        {Variant("c:\\dir\\"), 0, "'c:\\dir\\'"},
        {Variant(""), 0, "''"},
        {Variant(), 0, "''"},
        {Variant::Null(), 0, "NULL"},
        {Variant(42), 0, "42"},
        {Variant(int16_t{-7}), 0, "-7"},
        {Variant(2.5), 0, "2.5"},
        {Variant(0.1 + 0.2), 0, "0.3"},
        {Variant(-1234567.891), 0, "-1234567.891"},
        {Variant(Currency::daDecimillesimi(-12345)), 0, "-1.2345"},
        {Variant(Currency::daDecimillesimi(250000)), 0, "25"},
        // The zeros that open the fraction stay.
        {Variant(Currency::daDecimillesimi(10500)), 0, "1.05"},
        {Variant(Currency::daDecimillesimi(-500)), 0, "-0.05"},
        {Variant(Currency::daDecimillesimi(5)), 0, "0.0005"},
        {Variant(Data::daGma(2026, 1, 5)), 0, "'2026-01-05'"},
        {Variant(Data(Data::daGma(2026, 1, 5).giorno(), 3661)), 0, "'2026-01-05 01:01:01'"},
        {Variant(true), 0, "-1"},
        {Variant(false), 0, "0"},
        // Type codes convert first.
        {Variant("12"), 3, "12"},
        {Variant("2,6"), 2, "3"},
        {Variant(Variant::Null()), 3, "0"},
        {Variant(12), 8, "'12'"},
        {Variant::Null(), 8, "''"},
        {Variant("1.234,5"), 6, "1234.5"},
        {Variant("31/12/2025"), 7, "'2025-12-31'"},
        {Variant(7), 11, "-1"},
    };
    for (const CasoLetterale& c : casi) {
        EXPECT_EQ(UtilDbase::FormattaSql(c.valore, c.tipo), QString::fromUtf8(c.atteso))
            << c.atteso;
    }
    // A NUL character, text that a numeric type code cannot read, and an infinite double each
    // raise a distinct error number.
    EXPECT_EQ(NumeroErrore([] { UtilDbase::FormattaSql(QStringLiteral("a") + QChar(0)); }),
              ErrDriver);
    EXPECT_EQ(NumeroErrore([] { UtilDbase::FormattaSql("dodici", kTipoLungo); }), ErrTipo);
    EXPECT_EQ(NumeroErrore([] { UtilDbase::FormattaSql(std::numeric_limits<double>::infinity()); }),
              ErrOverflow);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, TestiInsidiosi, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);
INSTANTIATE_TEST_SUITE_P(Sqlite, Confronti, ::testing::Values(DbProva::Motore::Sqlite), NomeMotore);

}  // namespace
