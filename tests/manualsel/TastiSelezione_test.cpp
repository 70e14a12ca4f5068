// The selection form's common keys: F1 help, Ctrl keys offered to the host, Enter in a cell
// being edited.
#include "FormSelezione.h"

#include "common/ChmProva.h"
#include "common/PiattaformaFinta.h"
#include "frame/modHTMLHelp.h"

#include <QLineEdit>
#include <QTemporaryDir>

namespace {

class TastiFormSelezione : public FormSelezione {
protected:
    // Quote 20 ticked, so that the body and expense grids hold its rows.
    void ApriConPreventivo() {
        Apri(20, 20);
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        ASSERT_TRUE(Scrivi(0, 0, "Tutto", "N"));
        ASSERT_TRUE(Scrivi(0, 0, "Sel.", "S"));
    }
    QStringList ComandiTastiCtrl() const { return a->host.chiamate.filter(u"TastiCtrl"); }
};

// F1 anywhere in the form opens the help at the form's page (its id 35400: the grids have
// none of their own).
TEST_P(TastiFormSelezione, F1ApreLAiutoDellaForm) {
    QTemporaryDir dir;
    const QString guida = dir.filePath("evapre.chm");
    ASSERT_TRUE(
        ScriviFileChm(guida, GuidaProva({{"/inizio.htm", "", "<h1>Inizio</h1>"},
                                         {"/selezione.htm", "", "<h1>Selezione manuale</h1>"}},
                                        {{35400, "selezione.htm"}})));
    GlobaleProva<QString> fileHelp(gsFileHelp, guida);
    VisoreProva visore;
    Installato<HtmlHelp, HtmlHelpChm> help(ImpostaHtmlHelp,
                                           std::make_unique<HtmlHelpChm>(visore.programma));
    ApriConPreventivo();

    for (int i : {0, 1}) {
        f->dbgLista[i]->setFocus();
        QTest::keyClick(f->dbgLista[i], Qt::Key_F1);
        QCoreApplication::processEvents();
        EXPECT_EQ(visore.Avvii(i + 1).mid(i), QStringList{"-showPage|/selezione.htm|" + guida})
            << i;
    }
    EXPECT_TRUE(a->box->boxes.empty());
}

// A Ctrl key goes to the host first; taken there, the grid never sees it (Ctrl+A would select
// every row). Left by the host, it reaches the grid.
TEST_P(TastiFormSelezione, ITastiCtrlVannoPrimaAlMenu) {
    ApriConPreventivo();
    GrigliaSelezione* g = f->dbgLista[1];
    ASSERT_GT(M(1).rowCount(), 2);
    g->setFocus();
    g->setCurrentIndex(M(1).index(0, Col(1, "Descrizione")));

    a->host.risposte.insert("TastiCtrl", QStringLiteral("1"));
    QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ComandiTastiCtrl(),
              (QStringList{"InviaComando|TastiCtrl|Tutti|65", "InviaComando|TastiCtrl|Tutti|-65"}));
    EXPECT_LE(g->selectionModel()->selectedRows().size(), 1);

    a->host.risposte.insert("TastiCtrl", QStringLiteral("0"));
    QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(g->selectionModel()->selectedRows().size(), M(1).rowCount());
}

// Enter in a body cell being edited stores the value and leaves the focus in the grid, on the
// same cell; it does not move on to the next control of the form.
TEST_P(TastiFormSelezione, InvioNellaCellaInModificaRestaNellaGriglia) {
    ApriConPreventivo();
    GrigliaSelezione* g = f->dbgLista[1];
    const int riga = RigaCorpo(1);
    ASSERT_GE(riga, 0);
    const QModelIndex cella = M(1).index(riga, Col(1, "Da Evad."));
    g->setFocus();
    g->setCurrentIndex(cella);
    g->edit(cella);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(g->isAncestorOf(editor));
    editor->setText(QStringLiteral("2"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();

    QWidget* fuoco = QApplication::focusWidget();
    EXPECT_TRUE(fuoco == g || g->isAncestorOf(fuoco))
        << (fuoco ? fuoco->objectName().toStdString() : "nessuno");
    EXPECT_EQ(g->currentIndex(), cella);
    EXPECT_EQ(Cella(1, riga, "Da Evad."), "2");
    EXPECT_EQ(a->db.Valore("SELECT QtaDaEva FROM PreVenEvaDett WHERE RigLiv = 1").numero(), 2);
    EXPECT_TRUE(ComandiTastiCtrl().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Motori, TastiFormSelezione, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
