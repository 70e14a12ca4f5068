// A click on "Tutto" of a ticked quote that chose its rows ("EvadeTutto" N): the quote takes
// every open row, and stays ticked, whether or not it is delivered only as a whole. Run once
// per engine: SQLite in ClicTutto_test.cpp, PostgreSQL in ClicTutto_pg_test.cpp.
#pragma once

#include "FormSelezione.h"

namespace {

class ClicTutto : public FormSelezione {};

TEST_P(ClicTutto, SuUnPreventivoSpuntatoPrendeTutteLeRighe) {
    for (const char* consTotale : {"N", "S"}) {
        SCOPED_TRACE(consTotale);
        a->db.Esegui(QStringLiteral("UPDATE PreVenTest SET ConsTotale = '%1' WHERE NumRif = 20")
                         .arg(QLatin1String(consTotale)));
        Apri(20, 20);
        ASSERT_TRUE(Scrivi(0, 0, "Sel.", "S"));
        M(0).ScriviRiga(0, {{Col(0, "Tutto"), "N"}});
        ASSERT_EQ(Teste(), QStringList{"20|S|N"});
        // Nothing to deliver yet: row 1 (5 ordered) waits for a quantity.
        ASSERT_EQ(Dett().value(0), "1| | |ART1|Sedia|NR|5|0|N|0");

        Clic(0, 0, "Tutto");
        EXPECT_EQ(Teste(), QStringList{"20|S|S"});
        EXPECT_EQ(Dett().value(0), "1| | |ART1|Sedia|NR|5|0|N|5");
        EXPECT_EQ(a->Lock(), (QStringList{"P|2026|20|mario|0"}));
        EXPECT_TRUE(a->box->boxes.empty());

        // Unticked again for the next case.
        Clic(0, 0, "Sel.");
        EXPECT_EQ(Teste(), QStringList{"20|N|N"});
        ChiudiForm();
    }
}

}  // namespace
