#include "company/ArrotondaTabelle.h"
#include "company/ConversioneValute.h"
#include "company/Monete.h"

#include "ParametriProva.h"
#include "common/ContestoProva.h"
#include "common/DbProva.h"

#include <gtest/gtest.h>

namespace {

TEST(LeggiMoneta, RecordDellaMoneta) {
    DbProva db({"Monete"});
    ContestoProva ctx;
    ctx.az.db = db.Base();
    db.Inserisci("Monete",
                 "Moneta | NumDec | NumDecGest | Operatore | Cee\n"
                 "L.     | 0      | 2          | /         | S\n"
                 "USD    | 3      | 5          | *         | N");
    int32_t gest = -1, dec = -1;
    QString oper, cee;
    EXPECT_EQ(LeggiMoneta(ctx.az, QStringLiteral("L."), &gest, &dec, &oper, &cee), 0);
    EXPECT_EQ(gest, 2);
    EXPECT_EQ(dec, 0);
    EXPECT_EQ(oper, u"/");
    EXPECT_EQ(cee, u"S");
    // The code compares without regard to case.
    EXPECT_EQ(LeggiMoneta(ctx.az, QStringLiteral("usd"), &gest, &dec, &oper, &cee), 3);
    EXPECT_EQ(gest, 5);
    EXPECT_EQ(oper, u"*");
    EXPECT_EQ(cee, u"N");
    // Only the management decimals asked: they are the result too.
    gest = -1;
    EXPECT_EQ(LeggiMoneta(ctx.az, QStringLiteral("USD"), &gest), 5);
    EXPECT_EQ(gest, 5);
    // Nothing asked: the decimals are the result.
    EXPECT_EQ(LeggiMoneta(ctx.az, QStringLiteral("USD")), 3);
    dec = -1;
    EXPECT_EQ(LeggiMoneta(ctx.az, QStringLiteral("USD"), nullptr, &dec), 3);
    EXPECT_EQ(dec, 3);
}

TEST(LeggiMoneta, MonetaSenzaRecord) {
    DbProva db({"Monete"});
    ContestoProva ctx;
    ctx.az.db = db.Base();
    int32_t gest = -1, dec = -1;
    QString oper = QStringLiteral("x"), cee = QStringLiteral("x");
    EXPECT_EQ(LeggiMoneta(ctx.az, QStringLiteral("CHF"), &gest, &dec, &oper, &cee), 2);
    EXPECT_EQ(gest, 2);
    EXPECT_EQ(dec, 2);
    EXPECT_EQ(oper, u"/");
    EXPECT_EQ(cee, u"N");
    // A code that tries to leave its literal is only a code nobody has.
    EXPECT_EQ(LeggiMoneta(ctx.az, QStringLiteral("x' OR '1'='1"), &gest), 2);
}

class TabelleArrotTest : public ::testing::Test {
protected:
    DbProva db{{"ArrotLire", "ArrotEuro"}};
    ContestoLireEuro ctx;
    void SetUp() override { ctx.az.db = db.Base(); }
};

// The brackets are read in the order of their bounds, whatever order they were written in.
TEST_F(TabelleArrotTest, LeggeLeFasceInOrdine) {
    db.Inserisci("ArrotEuro",
                 "FinoA | ValArrot | TipoArrot\n"
                 "9000  | 100      | T\n"
                 "1000  | 10       | A\n"
                 "5000  | 50       | S");
    QString euro = QStringLiteral("E");
    EXPECT_DOUBLE_EQ(ArrotondaTabella(ctx.az, 999, euro), 1000);
    EXPECT_EQ(gTabArrotEuro.iCaricata, 1);
    EXPECT_EQ(gTabArrotEuro.FinoA, (std::vector<double>{1000, 5000, 9000}));
    EXPECT_DOUBLE_EQ(ArrotondaTabella(ctx.az, 1001, euro), 1050);
    EXPECT_DOUBLE_EQ(ArrotondaTabella(ctx.az, 15099, euro), 15000);
    // The lire cache is apart and still unread.
    EXPECT_EQ(gTabArrotLire.iCaricata, 0);
}

// Read once per process: a change to the table is seen only at the next start.
TEST_F(TabelleArrotTest, TabellaVuotaLettaUnaVolta) {
    QString euro = QStringLiteral("E");
    EXPECT_DOUBLE_EQ(ArrotondaTabella(ctx.az, 1234.565, euro), 1234.57);
    db.Inserisci("ArrotEuro", "FinoA | ValArrot | TipoArrot\n1000000 | 100 | A");
    EXPECT_DOUBLE_EQ(ArrotondaTabella(ctx.az, 1234.565, euro), 1234.57);
    QString lire = QStringLiteral("L");
    db.Inserisci("ArrotLire", "FinoA | ValArrot | TipoArrot\n1000000 | 100 | A");
    EXPECT_DOUBLE_EQ(ArrotondaTabella(ctx.az, 1234.5, lire), 1200);
}

TEST_F(TabelleArrotTest, NessunoNellaPrimaRigaIgnoraLaTabella) {
    db.Inserisci("ArrotLire",
                 "FinoA | ValArrot | TipoArrot\n"
                 "1     | 0        | nessuno\n"
                 "5000  | 1000     | S");
    QString lire = QStringLiteral("L");
    EXPECT_DOUBLE_EQ(ArrotondaTabella(ctx.az, 1234.5, lire), 1235);
    EXPECT_DOUBLE_EQ(ConvEuroLire(ctx.az, 1, true, true), 1936);
}

// A failed read leaves the cache unloaded, so the next rounding reads again.
TEST(TabelleArrot, UnaLetturaFallitaNonCaricaLaCache) {
    DbProva db({"Monete"});
    ContestoLireEuro ctx;
    ctx.az.db = db.Base();
    QString euro = QStringLiteral("E");
    EXPECT_ANY_THROW(ArrotondaTabella(ctx.az, 10, euro));
    EXPECT_EQ(gTabArrotEuro.iCaricata, 0);
    db.CreaTabelle(
        QStringLiteral("table ArrotEuro\n    FinoA double\n    ValArrot double\n"
                       "    TipoArrot text(10)\n    primary key FinoA\n"
                       "demo ArrotEuro\n    FinoA | ValArrot | TipoArrot\n"
                       "    100 | 5 | S\n"));
    EXPECT_DOUBLE_EQ(ArrotondaTabella(ctx.az, 11, euro), 15);
    EXPECT_EQ(gTabArrotEuro.iCaricata, 1);
}

}  // namespace
