// Row VAT extraction with the unit value, and the expense share of a row: worked by hand.
#include "stock/ValoriRiga.h"

#include "common/ContestoProva.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Company decimals for the cases: lire 0, euro 2, euro unit values 2; VAT rounded to the
// nearest (an extracted net in lire is truncated, as for any amount under 2 decimals).
class DecimaliProva {
public:
    // Each test builds its own instance, so these settings never carry over from one case to the
    // next.
    DecimaliProva() {
        az.giNumDecLire = 0;
        az.giNumDecEuro = 2;
        az.giNumDecGestEuro = 2;
        az.gsArrotIvaEuro = QStringLiteral("A");
    }

private:
    // Also the program's context: the VAT extraction reads the rounding there.
    ContestoProva m_ctx;

public:
    // An alias into m_ctx, declared after it, so a test writes the company settings straight into
    // the context the program reads.
    ContestoAzienda& az = m_ctx.az;
};

// One case: quantity, VAT type, rate, prices-with-VAT flag and unit decimals, then the gross
// totals as inputs, then the expected unit value and the three nets.
struct CasoScorporo {
    const char* nome;
    double qta;
    const char* tipoIva;
    double aliquota;
    const char* prezziIvati;
    int16_t numDecUnit;
    double totale, lire, euro;
    double unitario, nettoTotale, nettoLire, nettoEuro;
};

// Lets gtest print only the case name when a check fails, instead of the raw bytes of the struct.
void PrintTo(const CasoScorporo& c, std::ostream* os) {
    *os << c.nome;
}

// Holds no state; each case builds its own DecimaliProva.
class Scorporo : public ::testing::TestWithParam<CasoScorporo> {};

// With type "2" or flag "N" nothing is extracted. For example, PrezziNetti keeps 50 and gives a
// unit value of 50 / 4 = 12.5. QuantitaZero takes the whole net as the unit value: 12 / 1.2 = 10,
// and 23235 / 1.2 = 19362.5 truncates to 19362.
TEST_P(Scorporo, TotaliEUnitario) {
    DecimaliProva d;
    const CasoScorporo& c = GetParam();
    // Starting every output at -1 makes an output the function leaves unwritten fail its check,
    // since no expected value is -1.
    double unitario = -1, netto = -1, nettoLire = -1, nettoEuro = -1;
    // The last four arguments receive the results that the checks below compare.
    ScorporaValoriRiga(d.az, c.qta, QString::fromLatin1(c.tipoIva), c.aliquota,
                       QString::fromLatin1(c.prezziIvati), 2, c.numDecUnit, c.totale, c.lire,
                       c.euro, unitario, netto, nettoLire, nettoEuro);
    // EXPECT_DOUBLE_EQ allows only a few ULPs of difference, so each expected value must be the
    // already rounded decimal, e.g. 27.77 and not 27.776.
    EXPECT_DOUBLE_EQ(netto, c.nettoTotale);
    EXPECT_DOUBLE_EQ(nettoLire, c.nettoLire);
    EXPECT_DOUBLE_EQ(nettoEuro, c.nettoEuro);
    EXPECT_DOUBLE_EQ(unitario, c.unitario);
}

// 100 EUR = 193.627 lire. 100 / 1.2 = 83.333 -> 83.33; 193627 / 1.2 = 161355.83 -> 161355
// (lire nets are truncated); 83.33 / 3 = 27.776 -> 27.77 (truncated, not 27.78).
INSTANTIATE_TEST_SUITE_P(
    Casi, Scorporo,
    ::testing::Values(
        CasoScorporo{"IvatoTipo0", 3, "0", 20, "S", 2, 100, 193627, 100, 27.77, 83.33, 161355,
                     83.33},
        CasoScorporo{"IvatoTipo1Minuscolo", 3, "1", 20, "s", 2, 100, 193627, 100, 27.77, 83.33,
                     161355, 83.33},
        CasoScorporo{"Tipo2NonScorpora", 3, "2", 20, "S", 2, 100, 193627, 100, 33.33, 100, 193627,
                     100},
        CasoScorporo{"PrezziNetti", 4, "0", 22, "N", 2, 50, 96814, 50, 12.5, 50, 96814, 50},
        CasoScorporo{"QuantitaZero", 0, "0", 20, "S", 2, 12, 23235, 12, 10, 10, 19362, 10},
        CasoScorporo{"NegativoVersoZero", 3, "0", 20, "S", 2, -100, -193627, -100, -27.77, -83.33,
                     -161355, -83.33},
        CasoScorporo{"QuattroDecimaliUnitari", 3, "", 0, "N", 4, 100, 193627, 100, 33.3333, 100,
                     193627, 100}),
    [](const ::testing::TestParamInfo<CasoScorporo>& info) {
        // gtest builds each test name from this, so the case names must be unique and made only of
        // letters, digits and underscores.
        return std::string(info.param.nome);
    });

// One expense-share case: allocation type, expenses, base, mode, row quantity, row total and unit
// value, with the expected share per unit.
struct CasoQuota {
    const char* nome;
    const char* tipoRipart;
    double spese;
    double base;
    const char* modo;
    double qta, totale, unitario;
    double atteso;
};

void PrintTo(const CasoQuota& c, std::ostream* os) {
    *os << c.nome;
}

class QuotaSpese : public ::testing::TestWithParam<CasoQuota> {};

// In mode "P" the share is spese percent of the unit value: 5 x 25 / 100 = 1.25. Negative expenses
// switch the mode. With "V", -5 is read as 5% and gives 1.25. With "P" or any other mode, -100 is
// allocated as 250 / 1000 x 100 / 10 = 2.5.
TEST_P(QuotaSpese, PerUnita) {
    DecimaliProva d;
    const CasoQuota& c = GetParam();
    // The function returns the share per unit, here compared against the hand-worked atteso.
    EXPECT_DOUBLE_EQ(CalcQuotaSpese(d.az, QString::fromLatin1(c.tipoRipart), c.spese, c.base,
                                    QString::fromLatin1(c.modo), c.qta, c.totale, c.unitario),
                     c.atteso);
}

// An empty allocation type gives 0 in both modes. Lower-case letters behave as upper-case, as the
// Minuscole cases show.
INSTANTIATE_TEST_SUITE_P(
    Casi, QuotaSpese,
    ::testing::Values(
        // 250 / 1000 x 100 / 10
        CasoQuota{"PerValore", "V", 100, 1000, "V", 10, 250, 25, 2.5},
        // 8 / 40 x 30 / 8
        CasoQuota{"PerQuantita", "Q", 30, 40, "V", 8, 96, 12, 0.75},
        // 5 x 25 / 100
        CasoQuota{"Percentuale", "V", 5, 1000, "P", 10, 250, 25, 1.25},
        CasoQuota{"NegativoDiventaPercentuale", "V", -5, 1000, "V", 10, 250, 25, 1.25},
        CasoQuota{"NegativoDiventaRipartizione", "V", -100, 1000, "P", 10, 250, 25, 2.5},
        CasoQuota{"NegativoAltroModoRipartisce", "V", -100, 1000, "X", 10, 250, 25, 2.5},
        CasoQuota{"CausaleVuota", "", 100, 1000, "V", 10, 250, 25, 0},
        CasoQuota{"CausaleVuotaInPercentuale", "", 5, 1000, "P", 10, 250, 25, 0},
        CasoQuota{"Minuscole", "q", 30, 40, "v", 8, 96, 12, 0.75},
        CasoQuota{"PercentualeMinuscola", "v", 5, 1000, "p", 10, 250, 25, 1.25},
        // zero at 8 decimals, in either mode
        CasoQuota{"SpeseQuasiZero", "V", 0.000000001, 1000, "P", 10, 250, 25, 0},
        CasoQuota{"TotaleZeroInPercentuale", "V", 5, 0, "P", 10, 250, 25, 0},
        CasoQuota{"QuantitaZeroInPercentuale", "V", 5, 1000, "P", 0, 250, 25, 0},
        // 1000 / 3000 x 100 / 3 = 11.111: rounded at the euro's 2 unit decimals
        CasoQuota{"ArrotondataAiDecimaliEuro", "V", 100, 3000, "V", 3, 1000, 333.33, 11.11},
        // 7 x 0.35 / 100 = 0.0245 -> 0.02
        CasoQuota{"PercentualeArrotondata", "Q", 7, 1, "P", 1, 0.35, 0.35, 0.02}),
    [](const ::testing::TestParamInfo<CasoQuota>& info) { return std::string(info.param.nome); });

}  // namespace
