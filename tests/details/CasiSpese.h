// The quote's ticked expenses carried into the document's expense rows. Run once per engine:
// SQLite in SpeseEvasione_test.cpp, PostgreSQL in SpeseEvasione_pg_test.cpp.
#pragma once

#include "ProvaDettagli.h"

#include <gtest/gtest.h>

namespace {

// Quote 2026/30 carries expenses of every invoice kind (T1 once per invoice, T2 always a row,
// T3 added to the invoice's row, T0 never), one whose code has no Spese row, and one that
// only another user ticked; mario ticked all the others.
class SpeseTest : public DettagliTest {
protected:
    void SetUp() override {
        DettagliTest::SetUp();
        if (Finita()) {
            return;
        }
        db->Inserisci("Spese", R"(
            Spesa | Descrizione | TipoEvasione
            T0    | Mai         | 0
            T1    | Una volta   | 1
            T2    | Sempre      | 2
            T3    | Sommata     | 3)");
        db->Inserisci("PreVenSpese", R"(
            Anno | NumRif | Riga | Spesa | Importo | ImportoMin | ImportoMax | Percentuale | Iva | SoggRitAcc | CassaPrev
            2026 | 30     | 1    | T1    | 10      | 1           | 50        | 0           | 22  | N          |
            2026 | 30     | 2    | T3    | 5       |             |           | 0           | 22  | N          |
            2026 | 30     | 3    | T2    | 7,25    | 2           | 20        | 1,5         | 10  | S          | S
            2026 | 30     | 4    | T0    | 4       |             |           | 0           | 22  | N          |
            2026 | 30     | 5    | MANCA | 9       |             |           | 0           | 22  | N          |
            2026 | 30     | 6    | T2    | 8       |             |           | 0           | 22  | N          |)");
        db->Inserisci("PreVenEvaSpese", R"(
            Utente | Anno | NumRif | Riga | Selez
            mario  | 2026 | 30     | 1    | S
            mario  | 2026 | 30     | 2    | S
            mario  | 2026 | 30     | 3    | s
            mario  | 2026 | 30     | 4    | S
            mario  | 2026 | 30     | 5    | S
            mario  | 2026 | 30     | 6    | N
            luigi  | 2026 | 30     | 6    | S)");
    }

    // Carries quote 2026/30's expenses into document n of the current kind; its expense rows
    // "Riga|Spesa|Importo" afterwards.
    QStringList Evadi(int documento) {
        DettagliEvasione d;
        SuPreventivoEDocumento(30, documento);
        d.EvadeSpese(e, esci);
        return Spese(documento, {"Riga", "Spesa", "Importo"});
    }
    QStringList Spese(int documento, const QStringList& colonne) {
        const StatoEvaPrev& s = AccessoEvaPrev::Stato(e);
        return Righe(QStringLiteral("select * from %1 where Anno = 2026 and NumRif = %2 order by "
                                    "Riga")
                         .arg(s.msTabSpese)
                         .arg(documento),
                     colonne);
    }
    static constexpr const char* kLogMancante = "Spesa \"MANCA\" del preventivo non trovata";
};

// An invoice that already holds rows of T1, T3 and T2 (an earlier quote's, the header's
// charges): T1 adds nothing, T3 is added to its row (10 + 5), T2 gets a second row after the
// highest Riga, T0 nothing. The expense without a code is logged and left out whole; the
// other user's tick is not this run's.
TEST_P(SpeseTest, FatturaConRigheGiaPresenti) {
    db->Inserisci("FatSpese", R"(
        Anno | NumRif | Riga | Spesa | Importo
        2026 | 6      | 1    | T1    | 3
        2026 | 6      | 2    | T3    | 10
        2026 | 6      | 3    | T2    | 1
        2025 | 6      | 9    | T2    | 1)");
    EXPECT_EQ(Evadi(6), (QStringList{"1|T1|3", "2|T3|15", "3|T2|1", "4|T2|7,25"}));
    EXPECT_FALSE(esci);
    EXPECT_EQ(e.oiNumErrori, 1);
    EXPECT_TRUE(e.osErrori.contains(QLatin1String(kLogMancante))) << e.osErrori.toStdString();
    // Copied as the quote holds them, the pension-fund mark included (the footer tells a
    // pension row by it).
    EXPECT_EQ(
        Spese(6, {"Riga", "Iva", "Percentuale", "ImportoMin", "ImportoMax", "SoggRitAcc",
                  "CassaPrev"}),
        (QStringList{"1|-|-|-|-|-|-", "2|-|-|-|-|-|-", "3|-|-|-|-|-|-", "4|10|1,5|2|20|S|S"}));
}

// An invoice without expense rows: T1 and T3 find nothing and become rows, T2 too.
TEST_P(SpeseTest, FatturaSenzaRighe) {
    EXPECT_EQ(Evadi(5), (QStringList{"1|T1|10", "2|T3|5", "3|T2|7,25"}));
    EXPECT_EQ(AccessoEvaPrev::Stato(e).msPasso, u"Evasione spese: Creazione spese fattura");
}

// Delivery notes and orders take every ticked expense as a new row, in the quote's order,
// after the highest Riga already there: the expense master is read only for invoices, so an
// expense whose code has no Spese row is copied too, and nothing is logged.
TEST_P(SpeseTest, DdtEOrdineDopoLUltimaRiga) {
    Famiglia("B", "Ddt");
    db->Inserisci("DdtSpese", "Anno | NumRif | Riga | Spesa | Importo\n2026 | 7 | 3 | INC | 2");
    EXPECT_EQ(Evadi(7),
              (QStringList{"3|INC|2", "4|T1|10", "5|T3|5", "6|T2|7,25", "7|T0|4", "8|MANCA|9"}));
    Famiglia("O", "OrdVen");
    EXPECT_EQ(Evadi(8), (QStringList{"1|T1|10", "2|T3|5", "3|T2|7,25", "4|T0|4", "5|MANCA|9"}));
    EXPECT_FALSE(esci);
    EXPECT_EQ(e.oiNumErrori, 0) << e.osErrori.toStdString();
}

// Nothing ticked for this user, or the quote already stopping: nothing written.
TEST_P(SpeseTest, NienteDaRiportare) {
    esci = true;
    EXPECT_EQ(Evadi(5), QStringList{});
    esci = false;
    db->Esegui("delete from PreVenEvaSpese where Utente = 'mario'");
    EXPECT_EQ(Evadi(5), QStringList{});
    EXPECT_EQ(AccessoEvaPrev::Stato(e).msPasso, u"Evasione spese");
}

}  // namespace
