/*
 * Drives the company's warehouse and price-list functions against small in-memory tables.
 * PrepSqlLivelli turns up to two article levels into SQL conditions, depending on the host's
 * Mag.GesTaglie parameter; CalcGiacenza sums the ArticoliProg progressives of one article and
 * year, optionally narrowed by warehouse and levels, into stock, availability and ordered
 * quantity. AggDataFineListini rewrites the end dates of an article's price-list periods around a
 * given start. ControllaPromozione shows a notice for a promotion row. A fake host records
 * parameter reads, and a recorder captures the boxes shown while it lives.
 */
#include "company/ContestoAzienda.h"
#include "company/Giacenze.h"
#include "company/Listini.h"
#include "company/Livelli.h"

#include "AmbienteProva.h"
#include "ParametriProva.h"
#include "common/ContestoProva.h"
#include "common/DbProva.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/db/GestRecordset.h"

#include <gtest/gtest.h>

namespace {

TEST(PrepSqlLivelli, CondizioniSuiLivelli) {
    HostProva h;
    ContestoAzienda az;
    az.host = &h.host;
    h.host.parametri["Mag.GesTaglie"] = QStringLiteral("S");
    const Variant m(QStringLiteral("M"));
    const Variant rosso(QStringLiteral("Rosso"));
    // With GesTaglie "S", both levels up to the count are compared with their values. Quotes are
    // written by this function itself.
    EXPECT_EQ(PrepSqlLivelli(az, 2, m, rosso), u" And Livello1 = 'M' And Livello2 = 'Rosso'");
    // The host is asked once per level.
    EXPECT_EQ(h.host.chiamate.count(QStringLiteral("LeggiParametro|Mag.GesTaglie")), 2);
    // With a count of 1, only Livello1 takes its value; Livello2 gets the same literal as a
    // missing level.
    EXPECT_EQ(PrepSqlLivelli(az, 1, m, rosso), u" And Livello1 = 'M' And Livello2 = '~ç~'");
    EXPECT_EQ(PrepSqlLivelli(az, 0, m, rosso, false, true),
              u" And Livello1 = 'M' And Livello2 = 'Rosso'");
    // A missing second value gives that literal even with a count of 2.
    EXPECT_EQ(PrepSqlLivelli(az, 2, m), u" And Livello1 = 'M' And Livello2 = '~ç~'");
    // A true fourth argument puts the literal on both levels, whatever the values.
    EXPECT_EQ(PrepSqlLivelli(az, 2, m, rosso, true), u" And Livello1 = '~ç~' And Livello2 = '~ç~'");
    // A quote inside a level stays inside its literal.
    EXPECT_EQ(PrepSqlLivelli(az, 2, Variant(QStringLiteral("L'")), rosso),
              u" And Livello1 = 'L''' And Livello2 = 'Rosso'");
    h.host.parametri["Mag.GesTaglie"] = QStringLiteral("s");
    // The lowercase "s" switches the levels on just as "S" does.
    EXPECT_EQ(PrepSqlLivelli(az, 2, m, rosso), u" And Livello1 = 'M' And Livello2 = 'Rosso'");
    // "N", Null and an empty Variant all leave both levels on the literal.
    for (const Variant& no : {Variant(QStringLiteral("N")), Variant::Null(), Variant()}) {
        h.host.parametri["Mag.GesTaglie"] = no;
        EXPECT_EQ(PrepSqlLivelli(az, 2, m, rosso), u" And Livello1 = '~ç~' And Livello2 = '~ç~'");
    }
}

class GiacenzaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two warehouses and two level pairs of article A1 in 2026; noise in 2025 and on A2.
        db.Inserisci("ArticoliProg",
                     "Anno | Magazzino | Articolo | Livello1 | Livello2 | QtaIniziale | QtaCarico"
                     " | QtaSCarico | QtaOrdFor | QtaImpCli\n"
                     "2026 | 1 | A1 | M   | Rosso | 6 | 2 | 1 | 4 | 2\n"
                     "2026 | 2 | A1 | L   | Blu   | 4 | 3 | 2 |   | 4\n"
                     "2025 | 1 | A1 | M   | Rosso | 100 | 100 | 100 | 100 | 100\n"
                     "2026 | 1 | A2 | ~ç~ | ~ç~   | 50 | 50 | 50 | 50 | 50");
    }
    // Each test gets a fresh ArticoliProg table, filled by SetUp.
    DbProva db{{"ArticoliProg"}};
    ContestoLireEuro ctx;
};

// Opening 10, received 5, issued 3, ordered 4, committed 6: availability 10, stock 12.
TEST_F(GiacenzaTest, DisponibilitaEGiacenzaDaiProgressivi) {
    double disp = -1, giac = -1, ord = -1;
    EXPECT_DOUBLE_EQ(CalcGiacenza(ctx.az, QStringLiteral("A1"), 2026, std::nullopt, Variant::Null(),
                                  Variant::Null(), &disp, &giac, &ord, QStringLiteral("D")),
                     10);
    EXPECT_DOUBLE_EQ(disp, 10);
    EXPECT_DOUBLE_EQ(giac, 12);
    EXPECT_DOUBLE_EQ(ord, 4);
    EXPECT_DOUBLE_EQ(CalcGiacenza(ctx.az, QStringLiteral("A1"), 2026, std::nullopt, Variant::Null(),
                                  Variant::Null(), &disp, &giac, &ord, QStringLiteral("g")),
                     12);
    // No kind: "D" when the availability is asked for, "G" otherwise.
    EXPECT_DOUBLE_EQ(CalcGiacenza(ctx.az, QStringLiteral("A1"), 2026, std::nullopt, Variant::Null(),
                                  Variant::Null(), &disp),
                     10);
    EXPECT_DOUBLE_EQ(CalcGiacenza(ctx.az, QStringLiteral("A1"), 2026), 12);
    // An empty warehouse is no condition; a warehouse or a level narrows the sums.
    EXPECT_DOUBLE_EQ(CalcGiacenza(ctx.az, QStringLiteral("A1"), 2026, Variant(QString())), 12);
    // Warehouse 2 alone: 4 + 3 − 2 gives a stock of 5.
    EXPECT_DOUBLE_EQ(CalcGiacenza(ctx.az, QStringLiteral("A1"), 2026, Variant(QStringLiteral("2"))),
                     5);
    // The lowercase "m" still selects the M/Rosso row: 6 + 2 − 1 + 4 − 2 gives an availability of
    // 9.
    EXPECT_DOUBLE_EQ(
        CalcGiacenza(ctx.az, QStringLiteral("A1"), 2026, std::nullopt, Variant(QStringLiteral("m")),
                     Variant(QStringLiteral("Rosso")), &disp),
        9);
    // Only Livello2 is given, and it selects the warehouse-2 row. Its empty ordered quantity
    // counts as 0: 4 + 3 − 2 + 0 − 4 gives 1.
    EXPECT_DOUBLE_EQ(CalcGiacenza(ctx.az, QStringLiteral("A1"), 2026, std::nullopt, Variant::Null(),
                                  Variant(QStringLiteral("Blu")), &disp),
                     1);
}

// No progressive rows: the Null sums count as 0.
TEST_F(GiacenzaTest, SenzaRigheTuttoZero) {
    double disp = -1, giac = -1, ord = -1;
    EXPECT_DOUBLE_EQ(CalcGiacenza(ctx.az, QStringLiteral("NESSUNO"), 2026, std::nullopt,
                                  Variant::Null(), Variant::Null(), &disp, &giac, &ord),
                     0);
    EXPECT_DOUBLE_EQ(disp, 0);
    EXPECT_DOUBLE_EQ(giac, 0);
    EXPECT_DOUBLE_EQ(ord, 0);
    // A1 exists, but it has no rows for 2030.
    EXPECT_DOUBLE_EQ(CalcGiacenza(ctx.az, QStringLiteral("A1"), 2030), 0);
}

// Quantities round to giNumDecQta decimals; ordered to units.
TEST_F(GiacenzaTest, ArrotondaAiDecimaliDelleQuantita) {
    db.Inserisci("ArticoliProg",
                 "Anno | Magazzino | Articolo | Livello1 | Livello2 | QtaIniziale | QtaCarico"
                 " | QtaSCarico | QtaOrdFor | QtaImpCli\n"
                 "2026 | 1 | A3 | ~ç~ | ~ç~ | 1,2345 | 0,0001 | 0 | 2,5 | 0");
    double disp = -1, giac = -1, ord = -1;
    ctx.az.giNumDecQta = 3;
    CalcGiacenza(ctx.az, QStringLiteral("A3"), 2026, std::nullopt, Variant::Null(), Variant::Null(),
                 &disp, &giac, &ord);
    EXPECT_DOUBLE_EQ(giac, 1.235);
    // The availability adds the unrounded 2.5, not the 3 returned for ordered: 1.235 + 2.5 =
    // 3.735.
    EXPECT_DOUBLE_EQ(disp, 3.735);
    EXPECT_DOUBLE_EQ(ord, 3);
    ctx.az.giNumDecQta = 0;
    CalcGiacenza(ctx.az, QStringLiteral("A3"), 2026, std::nullopt, Variant::Null(), Variant::Null(),
                 &disp, &giac, &ord);
    EXPECT_DOUBLE_EQ(giac, 1);
    EXPECT_DOUBLE_EQ(disp, 4);
}

class ListiniTest : public ::testing::Test {
protected:
    void Periodi(const QString& righe) {
        db.Inserisci("ArtListini",
                     "Articolo | Listino | Livello1 | Livello2 | DataInizio | DataFine\n" + righe);
    }
    // Looks up the row by its start in ISO form and returns the end in dd/mm/yyyy.
    QString Fine(const char* inizio, const char* articolo = "A1") {
        return db
            .Valore(QStringLiteral("select DataFine from ArtListini where Articolo = '%1' and "
                                   "DataInizio = '%2'")
                        .arg(QString::fromLatin1(articolo), QString::fromLatin1(inizio)))
            .data()
            .testo();
    }
    DbProva db{{"ArtListini"}};
    ContestoProva ctx;
};

// The period given ends the day before the next start, or 31/12/9999 if it is the last. The period
// before it ends the day before it. For 01/06/2004, the January 2004 period ends 31/05/2004 and
// the June period ends 31/12/2004.
TEST_F(ListiniTest, PeriodiContigui) {
    struct {
        const char* inizio;
        const char* fine2004;
        const char* fine2004giu;
        const char* fine2005;
    } casi[] = {
        {"01/06/2004", "31/05/2004", "31/12/2004", "01/01/2001"},
        {"01/01/2005", "01/01/2001", "31/12/2004", "31/12/9999"},
        {"01/01/2004", "31/05/2004", "01/01/2001", "01/01/2001"},
        // A start date no period has: nothing changes.
        {"15/03/2004", "01/01/2001", "01/01/2001", "01/01/2001"},
    };
    for (const auto& c : casi) {
        db.Esegui(QStringLiteral("delete from ArtListini"));
        // Every end starts wrong, so each change shows.
        Periodi(
            QStringLiteral("A1 | L1 | ~ç~ | ~ç~ | 01/01/2004 | 01/01/2001\n"
                           "A1 | L1 | ~ç~ | ~ç~ | 01/06/2004 | 01/01/2001\n"
                           "A1 | L1 | ~ç~ | ~ç~ | 01/01/2005 | 01/01/2001\n"
                           "A1 | L2 | ~ç~ | ~ç~ | 01/01/2004 | 01/01/2001"));
        // An empty first level and an all-blank second level both match these rows.
        AggDataFineListini(ctx.az, QStringLiteral("A1"), QString(), QStringLiteral("  "),
                           QStringLiteral("L1"), QString::fromLatin1(c.inizio));
        EXPECT_EQ(Fine("2004-01-01"), QString::fromLatin1(c.fine2004)) << c.inizio;
        EXPECT_EQ(Fine("2004-06-01"), QString::fromLatin1(c.fine2004giu)) << c.inizio;
        EXPECT_EQ(Fine("2005-01-01"), QString::fromLatin1(c.fine2005)) << c.inizio;
        // The L2 row keeps its end whatever the date given.
        EXPECT_EQ(db.Conta("ArtListini", "Listino = 'L2' and DataFine = '2001-01-01'"), 1);
    }
}

TEST_F(ListiniTest, UnSoloPeriodoEAperto) {
    Periodi(
        QStringLiteral("A1 | L1 | M | ~ç~ | 01/06/2004 | 01/01/2001\n"
                       "A2 | L1 | M | ~ç~ | 01/06/2004 | 01/01/2001"));
    // Whatever the date given; levels lose their leading blanks.
    AggDataFineListini(ctx.az, QStringLiteral("A1"), QStringLiteral(" M"), QString(),
                       QStringLiteral("L1"), QStringLiteral("01/01/2000"));
    // With one period only, its end becomes 31/12/9999 even though the date given matches no
    // start.
    EXPECT_EQ(Fine("2004-06-01"), u"31/12/9999");
    // A2 has the same list and levels, but only A1's row changes.
    EXPECT_EQ(Fine("2004-06-01", "A2"), u"01/01/2001");
    // No row: nothing happens.
    AggDataFineListini(ctx.az, QStringLiteral("A9"), QString(), QString(), QStringLiteral("L1"),
                       QStringLiteral("01/06/2004"));
    // A9 has no rows, so no row is added.
    EXPECT_EQ(db.Conta("ArtListini"), 2);
}

TEST(ControllaPromozione, AvvisaSoloSeRichiesto) {
    DbProva db({"Monete"});
    db.CreaTabelle(
        QStringLiteral("table PromoProva\n    Id integer\n    MessProm text(1)\n"
                       "    Descrizione text(50)\n    primary key Id\n"
                       "demo PromoProva\n    Id | MessProm | Descrizione\n"
                       "    1 | s | Sottocosto estate\n    2 | N | Altra\n"
                       "    3 |   | Vuota\n"));
    AvvisiRegistrati avvisi;
    GestRecordset rs;
    const QString k =
        rs.ApriRs(db.Base(), {}, QStringLiteral("select * from PromoProva order by Id"), false,
                  kRsSoloLettura);
    // The cursor advances after each check, so the three rows are seen in Id order.
    for (int i = 0; i < 3; ++i, rs.MuoviSucc(k)) {
        ControllaPromozione(rs, k);
    }
    // Only row 1 warns: its lowercase "s" counts, while "N" and a blank do not.
    ASSERT_EQ(avvisi.testi.size(), 1);
    EXPECT_EQ(avvisi.tipi[0], TipoBox::Notizia);
    // The notice joins the fixed label, a CR/LF and the row's description.
    EXPECT_EQ(avvisi.testi[0], u"Articolo con prezzo in promozione: \r\nSottocosto estate");
}

}  // namespace
