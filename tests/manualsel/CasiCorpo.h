// What follows a body row the user changed: the level rows behind a summary row while the
// levels are hidden, and the RAEE line of an article row; and the extra columns copied with the
// rows. Run once per engine: SQLite in Corpo_test.cpp, PostgreSQL in Corpo_pg_test.cpp.
#pragma once

#include "AmbienteSelezione.h"

namespace {

class CorpoTest : public ProvaSelezione {
protected:
    void SetUp() override {
        ProvaSelezione::SetUp();
        if (Finita()) {
            return;
        }
        Testa(20, "S");
        // Another user's rows under the same keys are never touched.
        a->db.Esegui(
            "INSERT INTO PreVenEvaDett (Utente, Anno, NumRif, RigDet, RigLiv, Livello1, "
            "Livello2, Qta, QtaEvasa, QtaDaEva, ASaldo) VALUES "
            "('luigi', 2026, 20, 5, 5, 'L', 'BLU', 4, 0, 9, 'N'), "
            "('luigi', 2026, 20, 7, 7, ' ', ' ', 3, 1, 9, 'N')");
        vista.ricostruite.clear();
    }
    // The body grid stores a row of quote 20 with these values.
    void Corpo(int rigLiv, const char* livello1, const char* livello2, double qtaDaEva,
               const char* aSaldo = "N") {
        a->db.Esegui(QStringLiteral("UPDATE PreVenEvaDett SET QtaDaEva = %1, ASaldo = '%2' WHERE "
                                    "Utente = 'mario' AND NumRif = 20 AND RigLiv = %3 AND "
                                    "Livello1 = '%4' AND Livello2 = '%5'")
                         .arg(qtaDaEva)
                         .arg(QLatin1String(aSaldo))
                         .arg(rigLiv)
                         .arg(QLatin1String(livello1), QLatin1String(livello2)));
        sel->CorpoAggiornato(2026, 20, rigLiv, QString::fromLatin1(livello1),
                             QString::fromLatin1(livello2));
    }
    // "Livello1:QtaDaEva" of a user's work rows of row 5.
    QStringList Livelli(const QString& utente = QStringLiteral("mario")) {
        QStringList r;
        for (const QString& riga : Dett(20, utente)) {
            if (riga.startsWith(u"5|")) {
                r << riga.section(u'|', 1, 1) + u':' + riga.section(u'|', 9, 9);
            }
        }
        return r;
    }
};

// Levels hidden: the summary row's 0 empties its levels, its full quantity gives each level
// what it has open (L: 4 - nothing delivered = 4, M: 4 - 1 = 3); the summary row keeps its own.
TEST_P(CorpoTest, IlRiepilogoPassaAiLivelli) {
    sel->obMostraLivelli = false;
    Corpo(5, "*liv", " ", 0);
    EXPECT_EQ(Livelli(), (QStringList{"*liv:0", "L:0", "M:0"}));
    Corpo(5, "*liv", " ", 7);
    EXPECT_EQ(Livelli(), (QStringList{"*liv:7", "L:4", "M:3"}));
    EXPECT_EQ(Livelli("luigi"), (QStringList{"L:9"}));
    EXPECT_TRUE(vista.ricostruite.empty());
    EXPECT_TRUE(a->box->boxes.empty());
}

// Levels shown: a summary row changes nothing else, and a level row leaves the others alone.
TEST_P(CorpoTest, ConILivelliVisibiliNullaPassa) {
    Corpo(5, "*liv", " ", 0);
    EXPECT_EQ(Livelli(), (QStringList{"*liv:0", "L:4", "M:3"}));
    sel->obMostraLivelli = false;
    Corpo(5, "M", "BLU", 1);
    EXPECT_EQ(Livelli(), (QStringList{"*liv:0", "L:4", "M:1"}));
}

// Row 6 carries RAEE line 7: its quantity and closing flag go there, for this user only, and
// the body grid is rebuilt; a row without a RAEE line changes nothing else.
TEST_P(CorpoTest, LaRigaRaeeSegueLArticolo) {
    Corpo(6, " ", " ", 1.5, "S");
    EXPECT_EQ(Dett().value(6), "7| | |-|Contributo RAEE|NR|3|1|S|1,5");
    EXPECT_EQ(Dett(20, "luigi").value(1), "7| | |-|-|-|3|1|N|9");
    EXPECT_EQ(vista.ricostruite, (std::vector<int>{VistaPreEvaManu::Corpo}));
    vista.ricostruite.clear();
    const QStringList prima = Dett();
    Corpo(1, " ", " ", 2);
    QStringList attese = prima;
    attese[0] = "1| | |ART1|Sedia|NR|5|0|N|2";
    EXPECT_EQ(Dett(), attese);
    EXPECT_TRUE(vista.ricostruite.empty());
}

// Extra body columns from the user's settings, copied with the rows: an article's field on
// every row of that article, a level's field on level rows only (a summary row has none), a
// bare name typed by the order rows (Colli whole, DescPers1 text) and read from the quote row.
TEST_P(CorpoTest, ICampiAggiuntiviCopiatiConLeRighe) {
    Personal(QStringLiteral("EvaLisCampiAgg1"), QStringLiteral("Articoli.PezziPerConf"));
    Personal(QStringLiteral("EvaLisCampiAgg2"),
             QStringLiteral("PreVenLiv.ValUnitario:Prezzo liv."));
    Personal(QStringLiteral("EvaLisCampiAgg3"), QStringLiteral("Articoli.Nessuno"));
    Personal(QStringLiteral("EvaLisCampiAgg4"), QStringLiteral("colli"));
    Personal(QStringLiteral("EvaLisCampiAgg5"), QStringLiteral("DescPers1"));
    sel->ogCampiAgg.PrepCampiAgg(sel->Azienda());
    ASSERT_EQ(sel->ogCampiAgg.corpo.size(), 4u);
    a->db.Esegui(
        "UPDATE PreVenDett SET Colli = 2, DescPers1 = 'rosso' WHERE NumRif = 20 AND "
        "RigLiv = 1");
    Testa(20, "S");
    EXPECT_EQ(a->Righe("SELECT * FROM PreVenEvaDett WHERE Utente = 'mario' ORDER BY RigLiv, "
                       "Livello1",
                       {"RigLiv", "Livello1", "AltriDouble1", "AltriDouble2", "AltriLong",
                        "AltriTesto1"}),
              (QStringList{"1| |4|-|2|rosso", "2| |-|-|-|-", "5|*liv|1|-|-|-", "5|L|1|31|-|-",
                           "5|M|1|30|-|-", "6| |-|-|-|-", "7| |-|-|-|-"}));
}

}  // namespace
