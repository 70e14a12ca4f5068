#include "company/ArrotondaTabelle.h"

#include "ParametriProva.h"
#include "company/ConversioneValute.h"

#include <gtest/gtest.h>

namespace {

// Brackets (FinoA, TipoArrot, ValArrot): 1000 "A" 10; 5000 "S" 50; 9000 "T" 100.
void CaricaFasce(TabellaArrot& tab) {
    tab.FinoA = {1000, 5000, 9000};
    tab.ValArrot = {10, 50, 100};
    tab.TipoArrot = {QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("T")};
    tab.iCaricata = 1;
}

struct CasoFascia {
    double importo;
    double atteso;
};

void PrintTo(const CasoFascia& c, std::ostream* os) {
    *os << c.importo << " -> " << c.atteso;
}

class FasceTest : public ::testing::TestWithParam<CasoFascia> {
protected:
    ContestoLireEuro ctx;
};

TEST_P(FasceTest, ArrotondaConLaFasciaDellImporto) {
    CaricaFasce(gTabArrotEuro);
    QString tipo = QStringLiteral("E");
    EXPECT_DOUBLE_EQ(ArrotondaTabella(ctx.az, GetParam().importo, tipo), GetParam().atteso)
        << GetParam().importo;
}

INSTANTIATE_TEST_SUITE_P(BordiDelleFasce, FasceTest,
                         ::testing::Values(
                             // First bracket, nearest ten, its bound included.
                             CasoFascia{994, 990}, CasoFascia{995, 1000}, CasoFascia{999, 1000},
                             CasoFascia{1000, 1000}, CasoFascia{-25, -30}, CasoFascia{0, 0},
                             // Second bracket, up to fifty, from just above 1000 to 5000 included.
                             CasoFascia{1000.01, 1050}, CasoFascia{1001, 1050},
                             CasoFascia{1050, 1050}, CasoFascia{4999, 5000}, CasoFascia{5000, 5000},
                             // Third bracket, truncated to hundreds.
                             CasoFascia{5000.5, 5000}, CasoFascia{5099, 5000},
                             CasoFascia{8999, 8900}, CasoFascia{9000, 9000},
                             // Above every bound: the last bracket.
                             CasoFascia{9050, 9000}, CasoFascia{15000, 15000},
                             CasoFascia{15099.99, 15000}));

// An amount on a bracket's bound takes that bracket, with brackets whose next one rounds it
// otherwise: 1005 with "T" 10 -> 1000 (the next, "S" 50, would give 1050); 5020 with "S" 50 ->
// 5050 (the next, "T" 100, would give 5000).
TEST(ArrotondaTabella, LImportoSulLimiteUsaLaSuaFascia) {
    ContestoLireEuro ctx;
    gTabArrotEuro.FinoA = {1005, 5020, 9000};
    gTabArrotEuro.ValArrot = {10, 50, 100};
    gTabArrotEuro.TipoArrot = {QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("T")};
    gTabArrotEuro.iCaricata = 1;
    QString euro = QStringLiteral("E");
    const CasoFascia casi[] = {{1005, 1000}, {1005.01, 1050}, {5020, 5050}, {5020.01, 5000}};
    for (const CasoFascia& c : casi) {
        EXPECT_DOUBLE_EQ(ArrotondaTabella(ctx.az, c.importo, euro), c.atteso) << c.importo;
    }
}

TEST(ArrotondaTabella, LeLireUsanoLeLoroFasce) {
    ContestoLireEuro ctx;
    CaricaFasce(gTabArrotLire);
    gTabArrotEuro.TipoArrot = {QStringLiteral("Nessuno")};
    gTabArrotEuro.iCaricata = 1;
    QString lire = QStringLiteral("l");
    QString euro = QStringLiteral("E");
    EXPECT_DOUBLE_EQ(ArrotondaTabella(ctx.az, 1001, lire), 1050);
    EXPECT_DOUBLE_EQ(ArrotondaTabella(ctx.az, 1001.005, euro), 1001.01);
}

// "Nessuno" in the first row, in any capitals, or no row at all: the currency's decimals.
TEST(ArrotondaTabella, SenzaFasceArrotondaAiDecimali) {
    ContestoLireEuro ctx;
    CaricaFasce(gTabArrotEuro);
    gTabArrotEuro.TipoArrot[0] = QStringLiteral("nessuno");
    QString euro = QStringLiteral("E");
    EXPECT_DOUBLE_EQ(ArrotondaTabella(ctx.az, 1234.565, euro), 1234.57);
    gTabArrotEuro = {};
    gTabArrotEuro.TipoArrot = {QStringLiteral("Nessuno")};
    gTabArrotEuro.iCaricata = 1;
    EXPECT_DOUBLE_EQ(ArrotondaTabella(ctx.az, 1234.565, euro), 1234.57);
    gTabArrotLire = gTabArrotEuro;
    QString lire = QStringLiteral("L");
    EXPECT_DOUBLE_EQ(ArrotondaTabella(ctx.az, 1234.5, lire), 1235);
}

// Conversions that round by table use the brackets of the target currency.
TEST(ArrotondaTabella, NelleConversioni) {
    ContestoLireEuro ctx;
    CaricaFasce(gTabArrotLire);
    gTabArrotEuro.TipoArrot = {QStringLiteral("A")};
    gTabArrotEuro.FinoA = {1e12};
    gTabArrotEuro.ValArrot = {0.5};
    gTabArrotEuro.iCaricata = 1;
    // 1 EUR = 1936,27 L: second lire bracket, up to 1950.
    EXPECT_DOUBLE_EQ(
        ConvInLire(ctx.az, 1, "", std::nullopt, Variant("L."), false, std::nullopt, true), 1950);
    // 1.000.000 L = 516,4569 EUR: to the nearest half euro.
    EXPECT_DOUBLE_EQ(
        ConvInEuro(ctx.az, 1000000, "", std::nullopt, Variant("L."), false, std::nullopt, true),
        516.5);
    EXPECT_DOUBLE_EQ(ConvEuroLire(ctx.az, 1, true, true), 1950);
    EXPECT_DOUBLE_EQ(ConvLireEuro(ctx.az, 1000000, true, true), 516.5);
}

}  // namespace
