/*
 * Tests LeggiRegimeMargine against LibriIva rows keyed by year, register type and prefix. It is
 * true only when the matching row's RegimeMargine is S, in either case.
 */
#include "common/ContestoProva.h"
#include "common/DbProva.h"
#include "company/ParametriHost.h"

#include <gtest/gtest.h>

namespace {

TEST(LeggiRegimeMargine, SoloConSNelRegistroDatoSenzaBadareAlleMaiuscole) {
    DbProva db({QStringLiteral("LibriIva")});
    ContestoProva ctx;
    ctx.az.db = db.Base();
    db.Inserisci(QStringLiteral("LibriIva"),
                 QStringLiteral("Anno | TipoReg | Pref | RegimeMargine\n"
                                "2026 | V | M | s\n"
                                "2026 | V | A | N\n"
                                "2026 | A | M | S\n"
                                "2026 | V | Q | \n"));
    EXPECT_TRUE(LeggiRegimeMargine(ctx.az, 2026, QStringLiteral("V"), QStringLiteral("M")));
    // Register type and prefix are also matched without regard to case.
    EXPECT_TRUE(LeggiRegimeMargine(ctx.az, 2026, QStringLiteral("v"), QStringLiteral("m")));
    EXPECT_FALSE(LeggiRegimeMargine(ctx.az, 2026, QStringLiteral("V"), QStringLiteral("A")));
    // An empty RegimeMargine counts as false, as does a year with no row.
    EXPECT_FALSE(LeggiRegimeMargine(ctx.az, 2026, QStringLiteral("V"), QStringLiteral("Q")));
    EXPECT_FALSE(LeggiRegimeMargine(ctx.az, 2025, QStringLiteral("V"), QStringLiteral("M")));
    // The purchase register has its own flag.
    EXPECT_TRUE(LeggiRegimeMargine(ctx.az, 2026, QStringLiteral("A"), QStringLiteral("M")));
    // A prefix that tries to widen the query stays data.
    EXPECT_FALSE(
        LeggiRegimeMargine(ctx.az, 2026, QStringLiteral("V"), QStringLiteral("M' OR '1'='1")));
}

}  // namespace
