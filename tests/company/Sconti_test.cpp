#include "company/Sconti.h"

#include "suite/values/Errore.h"

#include <gtest/gtest.h>

namespace {

struct CasoCatena {
    const char* catena;
    double atteso;
    bool errore;
};

void PrintTo(const CasoCatena& c, std::ostream* os) {
    *os << "'" << c.catena << "'";
}

class CatenaScontiTest : public ::testing::TestWithParam<CasoCatena> {};

// Start value 0 and 6 decimals, as every caller passes them.
TEST_P(CatenaScontiTest, DaLoScontoEquivalenteCalcolatoAMano) {
    const CasoCatena& c = GetParam();
    bool errore = !c.errore;
    const QString catena = QString::fromUtf8(c.catena);
    EXPECT_DOUBLE_EQ(CalcScontoEquivalente(catena, &errore, 0, 6), c.atteso) << c.catena;
    EXPECT_EQ(errore, c.errore) << c.catena;
    EXPECT_EQ(ControllaEspressSconti(catena), !c.errore) << c.catena;
}

INSTANTIATE_TEST_SUITE_P(
    Catene, CatenaScontiTest,
    ::testing::Values(
        // Single and compound: 100 - 90 x 95 / 100 = 14,5; then 100 - 85,5 x 103 / 100 = 11,935.
        CasoCatena{"10", 10, false}, CasoCatena{"10+5", 14.5, false},
        CasoCatena{"10+5-3", 11.935, false}, CasoCatena{"50+50", 75, false},
        // Surcharges: 100 - 90 x 105 / 100 = 5,5; -5 alone is a surcharge of 5.
        CasoCatena{"10-5", 5.5, false}, CasoCatena{"-5", -5, false}, CasoCatena{"- 5", -5, false},
        // Decimal comma: 100 - 89,5 x 95 / 100 = 14,975.
        CasoCatena{"10,5+5", 14.975, false},
        // Blanks anywhere; a trailing sign, comma or blank ends the chain before it.
        CasoCatena{"10 + 5", 14.5, false}, CasoCatena{" 10+ 5 ", 14.5, false},
        CasoCatena{"10+", 10, false}, CasoCatena{"+10", 10, false}, CasoCatena{"10,", 10, false},
        CasoCatena{"10 ", 10, false},
        // 100 - 66,6666667 x 90 / 100 = 39,99999997 -> 40 at six decimals.
        CasoCatena{"33,3333333+10", 40, false},
        // Empty: no discount.
        CasoCatena{"", 0, false}, CasoCatena{"   ", 0, false},
        // Two signs in a row (blanks between them too) or a foreign character: invalid.
        CasoCatena{"10+-5", 0, true}, CasoCatena{"10- -5", 0, true}, CasoCatena{"10++5", 0, true},
        CasoCatena{"10--5", 0, true}, CasoCatena{"10-+5", 0, true}, CasoCatena{"10%", 0, true},
        CasoCatena{"10.5", 0, true}, CasoCatena{"sconto", 0, true}));

TEST(CalcScontoEquivalente, ValoreInizialeEDecimali) {
    // From 10: 100 - 90 x 90 / 100 = 19.
    EXPECT_DOUBLE_EQ(CalcScontoEquivalente(QStringLiteral("10"), nullptr, 10, 6), 19);
    // An empty chain gives the start value unrounded; so does an invalid one.
    EXPECT_DOUBLE_EQ(CalcScontoEquivalente(QString(), nullptr, 12.3456789, 2), 12.3456789);
    EXPECT_DOUBLE_EQ(CalcScontoEquivalente(QStringLiteral("1++1"), nullptr, 12.3456789, 2),
                     12.3456789);
    // -999 leaves the result as computed.
    EXPECT_NEAR(CalcScontoEquivalente(QStringLiteral("33,3333333+10"), nullptr, 0, -999),
                39.99999997, 1e-9);
    EXPECT_DOUBLE_EQ(CalcScontoEquivalente(QStringLiteral("10+5-3"), nullptr, 0, 2), 11.94);
}

struct CasoPrezzo {
    double prezzo;
    double sconto;
    double quantita;
    bool arrotonda;
    int16_t decimali;
    double netto;
    double riga;
};

void PrintTo(const CasoPrezzo& c, std::ostream* os) {
    *os << c.prezzo << " sconto " << c.sconto << " x " << c.quantita
        << (c.arrotonda ? " arrotondato" : "");
}

class PrezzoScontatoTest : public ::testing::TestWithParam<CasoPrezzo> {};

TEST_P(PrezzoScontatoTest, DaIlPrezzoELaRigaCalcolatiAMano) {
    const CasoPrezzo& c = GetParam();
    EXPECT_DOUBLE_EQ(ApplicaSconto(c.prezzo, c.sconto, c.decimali, c.arrotonda), c.netto);
    EXPECT_DOUBLE_EQ(ApplicaScontoArr(c.prezzo, c.sconto, c.arrotonda, c.decimali), c.netto);
    EXPECT_DOUBLE_EQ(CalcImportoRiga(c.prezzo, c.quantita, c.sconto, c.arrotonda, c.decimali),
                     c.riga);
}

INSTANTIATE_TEST_SUITE_P(
    Prezzi, PrezzoScontatoTest,
    ::testing::Values(
        // 10 - 3,3333 = 6,6667: 6,67 rounded, 8 decimals otherwise; the row is not rounded.
        CasoPrezzo{10, 33.333, 3, true, 2, 6.67, 20.01},
        CasoPrezzo{10, 33.333, 3, false, 2, 6.6667, 20.0001},
        // Lire: 1000 L less 12,5% = 875.
        CasoPrezzo{1000, 12.5, 7, true, 0, 875, 6125},
        // 999 L less 12,5% = 874,125 -> 874.
        CasoPrezzo{999, 12.5, 2, true, 0, 874, 1748},
        // A surcharge and no discount.
        CasoPrezzo{20, -10, 1.5, true, 2, 22, 33}, CasoPrezzo{19.99, 0, 2, true, 2, 19.99, 39.98},
        // 2,675 rounds to 2,68 (ties away from zero, on the decimal value).
        CasoPrezzo{2.675, 0, 1, true, 2, 2.68, 2.68}));

TEST(ApplicaSconto, TestiNumericiEdErrori) {
    EXPECT_DOUBLE_EQ(ApplicaSconto(QStringLiteral("10,50"), QStringLiteral("10"), 2, true), 9.45);
    EXPECT_DOUBLE_EQ(ApplicaSconto(Currency::daIntero(10), 50, 2, true), 5);
    try {
        ApplicaSconto(QStringLiteral("dieci"), 10, 2, true);
        ADD_FAILURE();
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErrTipo);
    }
}

}  // namespace
