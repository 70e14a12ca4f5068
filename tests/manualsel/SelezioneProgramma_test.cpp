// The whole program as the menu host starts it on the demo company (two quantity decimals): a
// quantity typed into the manual selection with more decimals than that reaches the invoice as
// the cell shows it.
#include "app/PostazioneProva.h"
#include "common/ProvaDemo.h"
#include "frame/ProgrammaProva.h"
#include "manualsel/ModelloGriglia.h"
#include "manualsel/frmPreEvaManu.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class SelezioneNelProgramma : public ProgrammaProva {
protected:
    SelezioneNelProgramma() : ProgrammaProva(true) {}

    void SetUp() override {
        ProgrammaProva::SetUp();
        AggiungiPreventivi(db);
        ParametriHostDemo(host);
        Avvia();
        ASSERT_NE(qobject_cast<frmEvasPre*>(parametri.data()), nullptr);
    }

    static frmPreEvaManu* Selezione() {
        for (QWidget* w : MaschereCaricate()) {
            if (auto* s = qobject_cast<frmPreEvaManu*>(w)) {
                return s;
            }
        }
        return nullptr;
    }

    // Types the text into a cell of a grid of the selection and presses Enter in its editor.
    static void Digita(frmPreEvaManu& s, int i, int riga, int colonna, const QString& testo) {
        GrigliaSelezione* g = s.dbgLista[i];
        const QModelIndex cella = s.DatLi(i).index(riga, colonna);
        g->setFocus();
        g->setCurrentIndex(cella);
        g->edit(cella);
        auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(cella));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, testo);
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid stores the value on the next turn of the event loop.
        QCoreApplication::processEvents();
    }
};

// Quote 11 of Rossi's group ticked without "Tutto", 2,555 chairs typed: the invoice row has 2,56
// chairs at 45, 115,20 (not 2,555 and 114,98), and the quote 2,56 delivered.
TEST_F(SelezioneNelProgramma, LaQuantitaDigitataArrivaInFatturaArrotondata) {
    auto* f = qobject_cast<frmEvasPre*>(parametri.data());
    f->txt(kCampoNumRifDa)->setText(QStringLiteral("11"));
    f->txt(kCampoNumRifA)->setText(QStringLiteral("16"));
    f->OptTipoEva[1]->setChecked(true);
    f->OptCreaAcq[0]->setChecked(true);
    f->comOk->click();
    frmPreEvaManu* s = Selezione();
    ASSERT_NE(s, nullptr);
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s));
    ModelloGriglia& testa = s->DatLi(0);
    ASSERT_EQ(testa.Testo(0, u"NumRif"), "11");
    Digita(*s, 0, 0, s->PosColTesta()[5], QStringLiteral("N"));
    Digita(*s, 0, 0, s->PosColTesta()[4], QStringLiteral("S"));
    ModelloGriglia& corpo = s->DatLi(1);
    int sedia = -1;
    for (int r = 0; r < corpo.rowCount(); ++r) {
        if (corpo.Testo(r, u"Articolo") == u"SEDIA01") {
            sedia = r;
        }
    }
    ASSERT_GE(sedia, 0);
    Digita(*s, 1, sedia, corpo.Colonna(u"QtaDaEva"), QStringLiteral("2,555"));
    EXPECT_EQ(corpo.Testo(sedia, u"QtaDaEva"), "2,56");
    s->ComProsegui->click();
    ASSERT_EQ(Selezione(), s);
    ASSERT_EQ(s->DatLi(0).Testo(0, u"NumRif"), "12");
    s->ComAnnulla->click();
    EXPECT_EQ(Selezione(), nullptr);

    EXPECT_EQ(Righe(db,
                    "select Qta, ValUnitario, ValTotale from FatDett where Descrizione = "
                    "'Sedia prev 11'",
                    {"Qta", "ValUnitario", "ValTotale"}),
              QStringList{"2,56|45|115,2"});
    EXPECT_EQ(db.Valore("select QtaEvasa from PreVenDett where Anno = 2026 and NumRif = 11 and "
                        "RigLiv = 1")
                  .numero(),
              2.56);
    EXPECT_EQ(db.Conta("FatDett", "Descrizione = 'Tavolo prev 11'"), 0);
}

}  // namespace
