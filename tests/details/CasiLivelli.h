// Size/colour level rows and the close-only run, on the detail evasion's fixture
// (ProvaDettagli.h) with levels managed; values worked by hand (euro 2 decimals, lire 0 at
// 1936,27). SQLite in Livelli_test.cpp, PostgreSQL in Livelli_pg_test.cpp.
#pragma once

#include "ProvaDettagli.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Quote 2026/32 (Euro, warehouse M1):
//   RigLiv 1 (RigDet 1)  ART1 1 NR at 12.50, no levels
//   RigLiv 2 (RigDet 2)  MAGLIA 10 at 10.00, levels L/BLU 5, M/BLU 3, S/BLU 2 worth 50, 30,
//                        20 (lire 96814, 58088, 38725)
class LivelliTest : public DettagliTest {
protected:
    void SetUp() override {
        DettagliTest::SetUp();
        if (Finita()) {
            return;
        }
        ValuteEImpegni();
        AccessoEvaPrev::ImpostaGesTaglie(e, QStringLiteral("S"));
        db->Inserisci("PreVenTest", R"(
            Anno | NumRif | FattDocumento | NumDoc | DataDoc    | DataRif    | GruppoCli | MastroCli | ContoCli | Moneta | Cambio | Pagamento | RagOrd | MagazzProv | PrezziIvati
            2026 | 32     | PRE           | 132    | 2026-03-02 | 2026-03-02 | 01        | 01        | 000001   | Euro   | 1      | RD        | S      | M1         | N)");
        db->Inserisci("PreVenDett", R"(
            Anno | NumRif | RigLiv | RigDet | TipoRiga | Articolo | Descrizione | UM | Qta | QtaEvasa | FatCon | ValUnitario | ValTotale | ValLire | ValEuro | Iva
            2026 | 32     | 1      | 1      | A        | ART1     | Sedia       | NR | 1   | 0        | 1      | 12,5        | 12,5      | 24203   | 12,5    | 22
            2026 | 32     | 2      | 2      | A        | MAGLIA   | Maglia      | NR | 10  | 0        | 1      | 10          | 100       | 193627  | 100     | 22)");
        db->Inserisci("PreVenLiv", R"(
            Anno | NumRif | RigLiv | Livello1 | Livello2 | UM | FatCon | Qta | QtaEvasa | ValUnitario | ValTotale | ValLire | ValEuro
            2026 | 32     | 2      | L        | BLU      | NR | 1      | 5   | 0        | 10          | 50        | 96814   | 50
            2026 | 32     | 2      | M        | BLU      | NR | 1      | 3   | 0        | 10          | 30        | 58088   | 30
            2026 | 32     | 2      | S        | BLU      | NR | 1      | 2   | 0        | 10          | 20        | 38725   | 20)");
    }
    // Mario's selection lines of quote 32: "RigLiv|Livello1|QtaDaEva|ASaldo" each.
    void Scelta(const QStringList& righe) {
        e.obEvasManule = true;
        db->Esegui("delete from PreVenEvaDett");
        QString testo = QStringLiteral(
            "Utente | Anno | NumRif | RigDet | RigLiv | Livello1 | Livello2 | QtaDaEva | ASaldo");
        for (const QString& r : righe) {
            const QStringList c = r.split(u'|');
            const bool livello = c[1] != u"-";
            testo +=
                QStringLiteral("\nmario | 2026 | 32 | %1 | %1 | %2 | %3 | %4 | %5")
                    .arg(c[0], livello ? c[1] : QStringLiteral("\" \""),
                         livello ? QStringLiteral("BLU") : QStringLiteral("\" \""), c[2], c[3]);
        }
        db->Inserisci("PreVenEvaDett", testo);
    }
    void Evadi(int documento) {
        SuPreventivoEDocumento(32, documento);
        d.EvadoPreDett(e, esci, create, false);
        EXPECT_FALSE(esci) << e.osErrori.toStdString();
    }
    QStringList LivelliDoc(const char* tab, int documento, const QStringList& colonne) {
        return Righe(QStringLiteral("select * from %1 where Anno = 2026 and NumRif = %2 order by "
                                    "RigLiv, Livello1")
                         .arg(QLatin1String(tab))
                         .arg(documento),
                     colonne);
    }
    QStringList RigheDoc(const char* tab, int documento) {
        return Righe(QStringLiteral("select * from %1 where Anno = 2026 and NumRif = %2 order by "
                                    "RigDet")
                         .arg(QLatin1String(tab))
                         .arg(documento),
                     {"RigLiv", "Articolo", "Qta", "ValTotale", "ValLire", "ValEuro"});
    }
    // "RigLiv|Livello1|QtaEvasa|StatoRiga|FlagStato" of quote 32's rows, then its levels.
    QStringList StatiPreventivo() {
        return Righe("select * from PreVenDett where Anno = 2026 and NumRif = 32 order by RigLiv",
                     {"RigLiv", "QtaEvasa", "StatoRiga", "FlagStato"}) +
               Righe(
                   "select * from PreVenLiv where Anno = 2026 and NumRif = 32 order by "
                   "Livello1",
                   {"Livello1", "QtaEvasa", "StatoRiga", "FlagStato"});
    }
    QStringList Impegni() {
        return Righe(
            "select * from ArticoliProg order by Articolo, Livello1",
            {"Articolo", "Livello1", "Livello2", "QtaImpCli", "ValImpCli", "ValImpCliLire"});
    }
};

// Automatic run into an invoice: three level rows under MAGLIA's row with 5, 3 and 2 and the
// levels' own values; the row carries their sums (10, 100, 193627); every level and the row
// are delivered in full ("E") and finished ("0").
TEST_P(LivelliTest, TreLivelliAutomatici) {
    Evadi(6);
    EXPECT_EQ(RigheDoc("FatDett", 6),
              (QStringList{"1|ART1|1|12,5|24203|12,5", "2|MAGLIA|10|100|193627|100"}));
    EXPECT_EQ(LivelliDoc("FatLiv", 6,
                         {"RigLiv", "Livello1", "Livello2", "RigLivOrig", "Qta", "QtaProv",
                          "ValTotale", "ValLire", "ValEuro", "FlagStato"}),
              (QStringList{"2|L|BLU|2|5|5|50|96814|50|0", "2|M|BLU|2|3|3|30|58088|30|0",
                           "2|S|BLU|2|2|2|20|38725|20|0"}));
    EXPECT_EQ(StatiPreventivo(),
              (QStringList{"1|1|E|0", "2|10|E|0", "L|5|E|0", "M|3|E|0", "S|2|E|0"}));
    // Level rows do not count among the rows created.
    EXPECT_EQ(create, 2);
}

// Manual run into an order. L closed at zero (no level row; and the first record of the row,
// which alone would give the row no target row), M 1 of 3, S 3 on a residual of 2. Level rows
// carry the value of what they deliver: M 10.00 (lire 19362.7 -> 19363), S 30.00 (58088.1 ->
// 58088); the row their sums 4, 40, 77451. M stays open: the row is "P" with 2 + 1 delivered.
// Committed: S 2 of the 3 delivered, 20.00 and 58088 x 2/3; M 1, 10.00; L a row of nothing.
// A second run delivering M's last 2 closes it, and the row with it.
TEST_P(LivelliTest, LivelliSceltiAMano) {
    Famiglia("O", "OrdVen");
    Scelta({"2|L|0|S", "2|M|1|N", "2|S|3|N"});
    Evadi(8);
    EXPECT_EQ(RigheDoc("OrdVenDett", 8), QStringList{"1|MAGLIA|4|40|77451|40"});
    EXPECT_EQ(LivelliDoc("OrdVenLiv", 8, {"RigLiv", "Livello1", "Qta", "ValTotale", "ValLire"}),
              (QStringList{"1|M|1|10|19363", "1|S|3|30|58088"}));
    EXPECT_EQ(StatiPreventivo(),
              (QStringList{"1|0|-|-", "2|3|P|0", "L|0|E|0", "M|1|P|0", "S|2|E|0"}));
    EXPECT_EQ(Impegni(), (QStringList{"MAGLIA|L|BLU|0|0|0", "MAGLIA|M|BLU|1|10|19363",
                                      "MAGLIA|S|BLU|2|20|38725,3333"}));

    Scelta({"2|M|2|N"});
    Evadi(8);
    EXPECT_EQ(StatiPreventivo(),
              (QStringList{"1|0|-|-", "2|5|E|0", "L|0|E|0", "M|3|E|0", "S|2|E|0"}));
}

// Every level closed at zero: MAGLIA gets no row, and none of its levels lands under ART1's
// row before it; the levels and the row are closed, nothing delivered.
TEST_P(LivelliTest, RigaSenzaDettaglioNessunLivello) {
    Scelta({"1|-|1|N", "2|L|0|S", "2|M|0|S", "2|S|0|S"});
    Evadi(6);
    EXPECT_EQ(RigheDoc("FatDett", 6), QStringList{"1|ART1|1|12,5|24203|12,5"});
    EXPECT_EQ(db->Conta("FatLiv"), 0);
    EXPECT_EQ(StatiPreventivo(),
              (QStringList{"1|1|E|0", "2|0|E|0", "L|0|E|0", "M|0|E|0", "S|0|E|0"}));
}

// Close-only run into orders: the chosen rows and levels are closed, no quantity changes, and
// each gets a booking of nothing (its progressive row created). L, not chosen, keeps MAGLIA
// "P". Another quote's chosen row is not touched.
TEST_P(LivelliTest, SoloASaldo) {
    Famiglia("O", "OrdVen");
    db->Esegui("update PreVenLiv set QtaEvasa = 1 where NumRif = 32 and Livello1 = 'S'");
    Scelta({"1|-|0|S", "2|M|0|S", "2|S|0|S"});
    db->Inserisci("PreVenEvaDett", R"(
        Utente | Anno | NumRif | RigDet | RigLiv | Livello1 | Livello2 | QtaDaEva | ASaldo
        mario  | 2026 | 30     | 1      | 1      | " "      | " "      | 0        | S)");
    const QStringList altro = Righe("select * from PreVenDett where NumRif = 30 order by RigLiv",
                                    {"QtaEvasa", "StatoRiga", "FlagStato"});
    AccessoEvaPrev::SuPreventivo(e, 2026, 32);
    d.EvadeDettSoloASaldo(e, esci);

    EXPECT_FALSE(esci);
    EXPECT_EQ(StatiPreventivo(),
              (QStringList{"1|0|E|-", "2|0|P|-", "L|0|-|-", "M|0|E|-", "S|1|E|-"}));
    EXPECT_EQ(Impegni(),
              (QStringList{"ART1|~ç~|~ç~|0|0|0", "MAGLIA|M|BLU|0|0|0", "MAGLIA|S|BLU|0|0|0"}));
    EXPECT_EQ(Righe("select * from PreVenDett where NumRif = 30 order by RigLiv",
                    {"QtaEvasa", "StatoRiga", "FlagStato"}),
              altro);
    EXPECT_EQ(db->Conta("OrdVenDett"), 0);
}

// A quote that stays open, or a run already stopped: nothing is closed.
TEST_P(LivelliTest, SoloASaldoNienteDaChiudere) {
    Scelta({"1|-|0|S", "2|M|0|S"});
    const QStringList prima = StatiPreventivo();
    AccessoEvaPrev::SuPreventivo(e, 2026, 32);
    esci = true;
    d.EvadeDettSoloASaldo(e, esci);
    EXPECT_EQ(StatiPreventivo(), prima);
    esci = false;
    AccessoEvaPrev::Stato(e).msPrevAperto = QStringLiteral("S");
    d.EvadeDettSoloASaldo(e, esci);
    EXPECT_EQ(StatiPreventivo(), prima);
    EXPECT_EQ(e.oiNumErrori, 0);
}

}  // namespace
