// The screen factor of the selection form: its own key, and the column widths of its grids.
#include "FormSelezione.h"

#include "common/RisoluzioneProva.h"

namespace {

// The form opened as the parameter form opens it, with the launcher's secondary key, on a
// screen and an INI of the test's own.
class RisoluzioneFormSelezione : public FormSelezione {
protected:
    void ApriDalLanciatore() {
        a->e.olNumRifDa = 20;
        a->e.olNumRifA = 20;
        a->e.obEvasManule = true;
        // The user's own columns, one in the head and one in the body, sized in twips.
        Personal(QStringLiteral("EvaLisCampiTeAgg1"),
                 QStringLiteral("PreVenTest.RifCli:Rif. cliente:1200"));
        Personal(QStringLiteral("EvaLisCampiAgg1"),
                 QStringLiteral("PreVenDett.Qta:Q.tà riga:900:#,##0.000"));
        SelezioneConMaschera selezione;
        selezione.osKeySec = QString::fromLatin1(kKeySec);
        selezione.ogEvaPre = std::shared_ptr<scEvaPrev>(std::shared_ptr<void>(), &a->e);
        selezione.EvasioneManuale();
        for (QWidget* w : MaschereCaricate()) {
            if (auto* m = qobject_cast<frmPreEvaManu*>(w)) {
                f = m;
            }
        }
        ASSERT_TRUE(f);
        ASSERT_TRUE(Scrivi(0, 0, "Tutto", "N"));
        ASSERT_TRUE(Scrivi(0, 0, "Sel.", "S"));
    }

    RisoluzioneProva ris;
};

// Every column width of the three grids, the user's extra columns included, is its design
// width times the form's factor: the general one, the form's own key (program key "-"
// secondary key), or the base one when the form has no key of its own. Widths in pixels:
// twips / 15, times the factor, rounded.
TEST_P(RisoluzioneFormSelezione, LeLarghezzeDelleColonneSeguonoIlFattore) {
    struct Caso {
        QString ini;
        double fattore;
        int nrRif, descrizione, daEvad, importo;  // 700, 2500, 1020 and 1250 twips
        int rifCliente, qtaRiga;                  // extra columns: 1200 and 900 twips
    };
    const Caso casi[] = {
        {"Generale=1.5", 1.5, 69, 249, 102, 125, 120, 90},
        {"Generale=-2\nPersBase=1\nEvaPre-EvPr=2", 2, 92, 332, 136, 166, 160, 120},
        {"Generale=-2\nPersBase=1.25\nEvaPre-Altro=2", 1.25, 58, 208, 85, 104, 100, 75},
        {"Generale=1", 1, 46, 166, 68, 83, 80, 60},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.ini.toStdString());
        ASSERT_TRUE(ris.Ini(c.ini));
        ApriDalLanciatore();
        EXPECT_EQ(f->property("osKeySec").toString(), "EvPr");
        EXPECT_DOUBLE_EQ(f->property("odRisVidVal").toDouble(), c.fattore);
        EXPECT_EQ(f->dbgLista[0]->columnWidth(Col(0, "Nr.Rif.")), c.nrRif);
        EXPECT_EQ(f->dbgLista[0]->columnWidth(Col(0, "Descrizione")), c.descrizione);
        EXPECT_EQ(f->dbgLista[1]->columnWidth(Col(1, "Da Evad.")), c.daEvad);
        EXPECT_EQ(f->dbgLista[2]->columnWidth(Col(2, "Importo")), c.importo);
        EXPECT_EQ(f->dbgLista[0]->columnWidth(Col(0, "Rif. cliente")), c.rifCliente);
        EXPECT_EQ(f->dbgLista[1]->columnWidth(Col(1, "Q.tà riga")), c.qtaRiga);
        ChiudiForm();
    }
}

INSTANTIATE_TEST_SUITE_P(Motori, RisoluzioneFormSelezione,
                         ::testing::Values(DbProva::Motore::Sqlite), NomeMotore);

}  // namespace
