#include "company/CalcoliIva.h"
#include "company/ContestoAzienda.h"

#include "ParametriProva.h"

#include <gtest/gtest.h>

namespace {

struct CasoIva {
    const char* arrotIva;  // gsArrotIvaEuro
    double importo;
    double aliquota;
    int16_t decimali;
    double imposta;   // CalcImpostaIva(importo)
    double conIva;    // AggiungiIva(importo, "A")
    double scorporo;  // ScorporaIva(importo)
};

void PrintTo(const CasoIva& c, std::ostream* os) {
    *os << c.importo << " al " << c.aliquota << "% " << c.decimali << " dec " << c.arrotIva;
}

class IvaTest : public ::testing::TestWithParam<CasoIva> {
protected:
    ContestoLireEuro ctx;
};

TEST_P(IvaTest, DaLImpostaCalcolataAMano) {
    const CasoIva& c = GetParam();
    ctx.az.gsArrotIvaEuro = QString::fromLatin1(c.arrotIva);
    EXPECT_DOUBLE_EQ(CalcImpostaIva(ctx.az, c.importo, c.aliquota, c.decimali), c.imposta);
    EXPECT_DOUBLE_EQ(AggiungiIva(ctx.az, c.importo, c.aliquota, c.decimali, QStringLiteral("A")),
                     c.conIva);
    EXPECT_DOUBLE_EQ(ScorporaIva(ctx.az, c.importo, c.aliquota, c.decimali), c.scorporo);
}

INSTANTIATE_TEST_SUITE_P(
    Importi, IvaTest,
    ::testing::Values(
        // 10,01 at 20% = 2,002: nearest 2,00, up 2,01. Net of 10,01 at 20% = 8,341666...
        CasoIva{"A", 10.01, 20, 2, 2.00, 12.01, 8.34},
        CasoIva{"S", 10.01, 20, 2, 2.01, 12.02, 8.34},
        CasoIva{"s", 10.01, 20, 2, 2.01, 12.02, 8.34},
        // A negative taxable goes down with "S": -2,002 -> -2,01.
        CasoIva{"A", -10.01, 20, 2, -2.00, -12.01, -8.34},
        CasoIva{"S", -10.01, 20, 2, -2.01, -12.02, -8.34},
        // Lire always round the VAT up and truncate the net: 1.000.001 x 20% = 200.000,2.
        // 1.200.001 / 1,2 = 1.000.000,83 -> 1.000.000.
        CasoIva{"A", 1000001, 20, 0, 200001, 1200002, 833334},
        CasoIva{"A", 1200001, 20, 0, 240001, 1440002, 1000000},
        CasoIva{"S", 1200001, 20, 0, 240001, 1440002, 1000000},
        // 120 at 20%: net 100, VAT 24.
        CasoIva{"A", 120, 20, 2, 24, 144, 100}, CasoIva{"A", 122, 22, 2, 26.84, 148.84, 100},
        // 1,08 at 22%: 1,08 / 1,22 = 0,8852 -> 0,89 whose VAT 0,1958 -> 0,20 makes 1,09 > 1,08,
        // so the net is truncated to 0,88; with "S" it is 0,88 at once.
        CasoIva{"A", 1.08, 22, 2, 0.24, 1.32, 0.88}, CasoIva{"S", 1.08, 22, 2, 0.24, 1.32, 0.88},
        // 1,09 at 22%: 0,8934 -> 0,89 + 0,20 = 1,09, not above the gross: 0,89 stays.
        CasoIva{"A", 1.09, 22, 2, 0.24, 1.33, 0.89},
        // 100 at 22%: 81,967 -> 81,97 whose VAT 18,0334 -> 18,03 makes exactly 100: not above
        // the gross, so 81,97 stays (truncated it would be 81,96).
        CasoIva{"A", 100, 22, 2, 22, 122, 81.97},
        // 10,005 at 20%: VAT 2,001 -> 2,00; added: 10,01 + 2,00. Net 8,3375 -> 8,34, but
        // 8,34 + 1,67 = 10,01 > 10,005, so it is truncated to 8,33.
        CasoIva{"A", 10.005, 20, 2, 2.00, 12.01, 8.33},
        // Rate 0: no VAT, the amount back unchanged and unrounded.
        CasoIva{"A", 10.005, 0, 2, 0, 10.005, 10.005},
        CasoIva{"S", 10.005, 0, 2, 0, 10.005, 10.005}));

TEST(AggiungiIva, ModoDellImporto) {
    ContestoLireEuro ctx;
    // The amount is rounded with the caller's mode before its VAT: 10,009 -> 10,00 truncated.
    EXPECT_DOUBLE_EQ(AggiungiIva(ctx.az, 10.009, 20, 2, QStringLiteral("T")), 12.0);
    EXPECT_DOUBLE_EQ(AggiungiIva(ctx.az, 10.009, 20, 2, QStringLiteral("A")), 12.01);
}

struct CasoPerc {
    double importo;
    double perc;
    double risultato;
    double importoDopo;
};

void PrintTo(const CasoPerc& c, std::ostream* os) {
    *os << c.importo << " al " << c.perc;
}

class PercentualeTest : public ::testing::TestWithParam<CasoPerc> {};

TEST_P(PercentualeTest, DaLaPercentualeCalcolataAMano) {
    const CasoPerc& c = GetParam();
    Currency importo = Currency::daDouble(c.importo);
    EXPECT_DOUBLE_EQ(CalcPercCy(importo, c.perc, 2), c.risultato);
    EXPECT_EQ(importo, Currency::daDouble(c.importoDopo));
}

INSTANTIATE_TEST_SUITE_P(
    SempliciEComposte, PercentualeTest,
    ::testing::Values(
        // Plain: 20% of 1000; the amount stays.
        CasoPerc{1000, 20, 200, 1000}, CasoPerc{1234.57, 4, 49.3828, 1234.57},
        CasoPerc{1000, 99.99999999, 999.9999999, 1000},
        // 2000,5: 20% of 50% of the amount, which becomes 500,00.
        CasoPerc{1000, 2000.5, 100, 500},
        // 2000: a base of 0 stands for all of it.
        CasoPerc{1000, 2000, 200, 1000},
        // Exactly 100: 1% of the whole amount.
        CasoPerc{1000, 100, 10, 1000},
        // 1150,25: 11,5% of 25%: 250,00 and 28,75.
        CasoPerc{1000, 1150.25, 28.75, 250},
        // 50% of 1234,57 = 617,285 -> 617,29; 20% of it = 123,458 (not rounded).
        CasoPerc{1234.57, 2000.5, 123.458, 617.29}));

TEST(SeparaPerc, AliquotaEBase) {
    struct {
        double perc, aliquota, base;
    } casi[] = {{2000.5, 20, 50}, {1150.25, 11.5, 25},  {2000, 20, 100},
                {100, 1, 100},    {400.3333, 4, 33.33}, {2300.8, 23, 80}};
    for (const auto& c : casi) {
        double aliquota = -1, base = -1;
        SeparaPerc(c.perc, aliquota, base);
        EXPECT_DOUBLE_EQ(aliquota, c.aliquota) << c.perc;
        EXPECT_DOUBLE_EQ(base, c.base) << c.perc;
    }
}

}  // namespace
