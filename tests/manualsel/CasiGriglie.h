// The grids' SELECTs on the work tables, the work-table update of "&Prosegui >>>", and the
// form opening with the user's extra columns (captions with blanks, dots and a ";", number
// formats). Run once per engine: SQLite in Griglie_test.cpp, PostgreSQL in
// Griglie_pg_test.cpp.
#pragma once

#include "FormSelezione.h"

#include "manualsel/DelegatoGriglia.h"
#include "suite/values/Dravek.h"

#include <QStyleOptionViewItem>

namespace {

// The delegate's text of a cell, as the grid paints it.
class DelegatoAperto : public DelegatoGriglia {
public:
    using DelegatoGriglia::initStyleOption;
};

class GriglieTest : public FormSelezione {
protected:
    void SetUp() override {
        FormSelezione::SetUp();
        if (Finita()) {
            return;
        }
        a->db.Esegui(
            "UPDATE PreVenTest SET RifCli = 'Ord. 7/B', PercProvv1 = 1234.5 WHERE NumRif = 20");
        // Head: the customer's reference and the agent's share; body: the row's ordered
        // quantity and the article's description.
        Personal("EvaLisCampiTeAgg1", "PreVenTest.RifCli:Rif. cliente:1500");
        Personal("EvaLisCampiTeAgg2", "PreVenTest.PercProvv1:Provv. ag.; 1:800:#,##0.00");
        Personal("EvaLisCampiAgg1", "PreVenDett.Qta:Q.tà riga:900:#,##0.000");
        Personal("EvaLisCampiAgg2", "Articoli.Descrizione:Descr. art.");
        sel->ogCampiAgg.PrepCampiAggTe(sel->Azienda());
        sel->ogCampiAgg.PrepCampiAgg(sel->Azienda());
    }
    // The text the grid shows in a cell.
    QString Mostrato(int i, int riga, int colonna) {
        DelegatoAperto d;
        QStyleOptionViewItem o;
        d.initStyleOption(&o, M(i).index(riga, colonna));
        return o.text;
    }
};

// The head's extra columns are read under their own names, whatever their captions say; the
// order codes place them (101 the first extra column) among the standard fields.
TEST_P(GriglieTest, SelectDellaTesta) {
    Testa(20, "N");
    const SelectGriglia s = sel->SqlGrigliaTesta({102, 5, 1});
    EXPECT_EQ(s.campi.mid(0, 5),
              (QStringList{"PreVenEvaTest.Utente", "PreVenEvaTest.Anno", "CampoAggTe2",
                           "PreVenTest.Descrizione", "PreVenEvaTest.NumRif"}));
    EXPECT_EQ(s.colExtra, (std::vector<int>{28, 2}));
    EXPECT_EQ(s.colStandard[4], 6);  // Selez after NumRif and DataRif
    EXPECT_EQ(s.colStandard[6], 3);
    ASSERT_EQ(s.campi.size(), 29);
    EXPECT_FALSE(s.sql.contains(u"Rif. cliente"));
    EXPECT_EQ(a->Righe(s.sql, {"NumRif", "Selez", "CampoAggTe1", "CampoAggTe2"}),
              QStringList{"20|N|Ord. 7/B|1234,5"});
    // Another user's selection is not shown.
    Testa(20, "N", "N", QStringLiteral("luigi"));
    EXPECT_EQ(a->Righe(s.sql, {"NumRif"}), QStringList{"20"});
}

// The body reads the spare columns; the levels filter shows level rows or summary rows.
TEST_P(GriglieTest, SelectDelCorpo) {
    Testa(20, "S");
    struct Caso {
        const char* nome;
        bool mostraLivelli;
        bool filtro;
        QStringList righe;  // RigLiv|Livello1|AltriDouble1|AltriTesto1 of row 5 and 6
    };
    const Caso casi[] = {
        {"livelli", true, true, {"5|L|10|Maglia", "5|M|10|Maglia", "6| |3|-"}},
        {"riepiloghi", false, true, {"5|*liv|10|Maglia", "6| |3|-"}},
        {"senza filtro",
         true,
         false,
         {"5|*liv|10|Maglia", "5|L|10|Maglia", "5|M|10|Maglia", "6| |3|-"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        sel->obMostraLivelli = c.mostraLivelli;
        const SelectGriglia s = sel->SqlGrigliaCorpo({102, 13}, true, c.filtro);
        EXPECT_EQ(s.campi.mid(0, 2), (QStringList{"AltriTesto1", "Descrizione"}));
        EXPECT_EQ(s.colExtra, (std::vector<int>{14, 0}));
        QStringList righe;
        for (const QString& r :
             a->Righe(s.sql, {"RigLiv", "Livello1", "AltriDouble1", "AltriTesto1"})) {
            if (r.startsWith(u"5|") || r.startsWith(u"6|")) {
                righe << r;
            }
        }
        EXPECT_EQ(righe, c.righe);
    }
    // Without levels the levels are selected among the hidden fields.
    const SelectGriglia s = sel->SqlGrigliaCorpo({3}, false, false);
    EXPECT_EQ(s.campi.first(), "Articolo");
    EXPECT_TRUE(s.campi.contains("Livello1"));
    EXPECT_EQ(a->Righe(s.sql, {"NumRif"}).size(), 7);
}

TEST_P(GriglieTest, SelectDelleSpese) {
    Testa(20, "S");
    const SelectGriglia s = sel->SqlGrigliaSpese();
    EXPECT_EQ(a->Righe(s.sql, {"NumRif", "Riga", "Spesa", "Selez", "Importo"}),
              (QStringList{"20|1|TRA|N|15", "20|2|IMB|N|4"}));
}

// "&Prosegui >>>" drops the user's level summary rows when levels are managed, and only then.
TEST_P(GriglieTest, ProseguiTogliIRiepiloghi) {
    Testa(20, "S");
    a->db.Esegui(
        "INSERT INTO PreVenEvaDett (Utente, Anno, NumRif, RigDet, RigLiv, Livello1, Livello2) "
        "VALUES ('luigi', 2026, 20, 5, 5, '*liv', ' ')");
    const auto riepiloghi = [&](const char* utente) {
        return a->db.Conta("PreVenEvaDett",
                           QStringLiteral("Livello1 = '*liv' AND Utente = '%1'").arg(utente));
    };
    a->host.parametri.insert("Mag.GesTaglie", QStringLiteral("N"));
    EXPECT_FALSE(sel->TogliRiepiloghi());
    EXPECT_EQ(riepiloghi("mario"), 1);
    a->host.parametri.insert("Mag.GesTaglie", QStringLiteral("s"));
    EXPECT_TRUE(sel->TogliRiepiloghi());
    EXPECT_EQ(riepiloghi("mario"), 0);
    EXPECT_EQ(riepiloghi("luigi"), 1);
    EXPECT_EQ(RigheCopiate(), "1,2,5,6,7");
}

// The engine's "&Prosegui >>>" on a dollar group: a negative quantity or a missing rate keeps
// the group; a rate given is stored for the run, which converts the group, and the next
// group follows (here the end of the list).
TEST_P(GriglieTest, ProseguiDelMotore) {
    a->e.olNumRifDa = 3;
    a->e.olNumRifA = 3;
    a->e.obEvasManule = true;
    sel->EvasioneManuale();
    ASSERT_TRUE(sel->obNonCee);
    ASSERT_EQ(Teste(), QStringList{"3|N|N"});
    Testa(3, "S", "S");
    EsitoProsegui e = sel->Prosegui({{"1", "N"}, {"-1", "N"}}, "1,1");
    EXPECT_EQ(e.esito, EsitoProsegui::QtaNegativa);
    EXPECT_EQ(e.rigaNegativa, 1);
    e = sel->Prosegui({{"1", "N"}}, "");
    EXPECT_EQ(e.esito, EsitoProsegui::CambioMancante);
    EXPECT_EQ(Teste(), QStringList{"3|S|S"});
    EXPECT_EQ(a->finti.testata->numeroChiamate, 0);
    EXPECT_EQ(vista.chiusa, 0);

    EXPECT_TRUE(sel->TogliRiepiloghi());
    e = sel->Prosegui({{"1", "N"}}, "1,1");
    EXPECT_EQ(e.esito, EsitoProsegui::Lancia);
    EXPECT_EQ(a->finti.testata->numeroChiamate, 1);
    EXPECT_FALSE(a->e.obSoloASaldo);
    ASSERT_NE(a->e.ogCambi, nullptr);
    bool trovato = false;
    for (const VoceDravek& v : a->e.ogCambi->Voci()) {
        if (v.Chiave() == u"USD") {
            trovato = true;
            EXPECT_DOUBLE_EQ(v.Numero(), 1.1);
        }
    }
    EXPECT_TRUE(trovato);
    EXPECT_EQ(vista.chiusa, 1);
    EXPECT_TRUE(a->Lock().isEmpty());
}

// The form opens its grids with the extra columns: captions as headers, widths, number formats
// and dividers.
TEST_P(GriglieTest, IlFormMostraLeColonneAggiuntive) {
    Apri(20, 20);
    ASSERT_TRUE(f);
    ASSERT_EQ(M(0).rowCount(), 1);
    const int rif = Col(0, "Rif. cliente");
    const int provv = Col(0, "Provv. ag.; 1");
    EXPECT_EQ(Cella(0, 0, "Rif. cliente"), "Ord. 7/B");
    EXPECT_EQ(Mostrato(0, 0, provv), "1.234,50");
    EXPECT_EQ(Mostrato(0, 0, rif), "Ord. 7/B");
    EXPECT_EQ(f->dbgLista[0]->columnWidth(rif), 100);
    EXPECT_FALSE(M(0).flags(M(0).index(0, provv)) & Qt::ItemIsEditable);
    // Black lines around the columns the user works with, grey elsewhere.
    EXPECT_EQ(M(0).index(0, Col(0, "Sel.")).data(DelegatoGriglia::RuoloDivisore).toInt(), 1);
    EXPECT_EQ(M(0).index(0, provv).data(DelegatoGriglia::RuoloDivisore).toInt(), 6);

    ASSERT_TRUE(Scrivi(0, 0, "Sel.", "S"));
    const int riga = RigaCorpo(6);
    ASSERT_GE(riga, 0);
    EXPECT_EQ(Mostrato(1, riga, Col(1, "Q.tà riga")), "3,000");
    EXPECT_EQ(Cella(1, RigaCorpo(1), "Descr. art."), "Sedia");
    EXPECT_EQ(Mostrato(1, riga, Col(1, "Val. Unitario")), "20,00");
    EXPECT_EQ(M(1).index(riga, Col(1, "Da Evad.")).data(DelegatoGriglia::RuoloDivisore).toInt(), 1);
    EXPECT_TRUE(a->box->boxes.empty()) << a->box->Testi().join(u'|').toStdString();
}

}  // namespace
