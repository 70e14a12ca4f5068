// The selection form on the selection's setting: its grids, the checks of typed cells, the
// click toggles and keys, proceeding with a group and cancelling.
#include "FormSelezione.h"

#include "suite/values/Dravek.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QStringList kTestaStandard = {"Nr.Rif.",
                                    "Data Rif.",
                                    "Sel.",
                                    "Tutto",
                                    "Descrizione",
                                    "Stato",
                                    "Riferimento cliente",
                                    "Dt. Cons.",
                                    "Cons.Tot.",
                                    "Aperto",
                                    "Pagamento",
                                    "Mag.Prov.",
                                    "Iva Sosp",
                                    "Prz. Ivati",
                                    "Iva",
                                    "Moneta",
                                    "Scon.Pag.",
                                    "Banca",
                                    "Ind.Sped.",
                                    "Vettore",
                                    "Resa",
                                    "Agente 1",
                                    "Agente 2",
                                    "Mag.Dest.",
                                    "Lingua"};

// The head columns follow the user's order setting; repeated codes and codes that name nothing
// take no column. The selection column is where the clicks and F10 look for it.
TEST_P(FormSelezione, OrdineDelleColonneDiTesta) {
    struct Caso {
        const char* ordine;
        QStringList primi;
        int colSelez;
    };
    const Caso casi[] = {
        {"", {"Nr.Rif.", "Data Rif.", "Sel.", "Tutto", "Descrizione"}, 4},
        {"5,1", {"Descrizione", "Nr.Rif.", "Data Rif.", "Sel.", "Tutto"}, 5},
        {"5,0,5,26,150,1", {"Descrizione", "Nr.Rif.", "Data Rif.", "Sel.", "Tutto"}, 5},
        {"4,3", {"Tutto", "Sel.", "Nr.Rif.", "Data Rif.", "Descrizione"}, 3},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.ordine);
        Personal(QStringLiteral("EvaOrdCampiTesta"), QString::fromLatin1(caso.ordine));
        Apri(1, 3);
        const QStringList d = Didascalie(0);
        ASSERT_EQ(d.size(), 25);
        EXPECT_EQ(d.mid(0, 5), caso.primi);
        EXPECT_EQ(f->PosColTesta()[4], caso.colSelez);
        EXPECT_EQ(M(0).NomeColonna(f->PosColTesta()[4]), "PreVenEvaTest.Selez");
        QStringList ordinate = d;
        QStringList attese = kTestaStandard;
        ordinate.sort();
        attese.sort();
        EXPECT_EQ(ordinate, attese);
        // Only the choice columns can be typed into.
        EXPECT_TRUE(M(0).flags(M(0).index(0, Col(0, "Sel."))) & Qt::ItemIsEditable);
        EXPECT_TRUE(M(0).flags(M(0).index(0, Col(0, "Tutto"))) & Qt::ItemIsEditable);
        EXPECT_FALSE(M(0).flags(M(0).index(0, Col(0, "Descrizione"))) & Qt::ItemIsEditable);
        ChiudiForm();
        a->box->boxes.clear();
    }
}

// The body columns: levels only when managed, the price hidden from a terminal without the
// right, code 13 naming the description only with levels.
TEST_P(FormSelezione, ColonneDelCorpo) {
    const QStringList conLivelli = {"Nr.Rif.",       "Riga",    "Liv1",          "Liv2",
                                    "Cod. Articolo", "UM",      "Qta Ord.",      "Qta Evasa",
                                    "Da Evad.",      "A Saldo", "Val. Unitario", "Dt. Cons",
                                    "Descrizione"};
    struct Caso {
        const char* nome;
        const char* gesTaglie;
        const char* ordine;
        bool senzaPrezzi;
        QStringList attese;
    };
    QStringList senzaLivelli = conLivelli;
    senzaLivelli.removeAll("Liv1");
    senzaLivelli.removeAll("Liv2");
    QStringList senzaPrezzo = conLivelli;
    senzaPrezzo.removeAll("Val. Unitario");
    QStringList descrizionePrima = conLivelli;
    descrizionePrima.move(12, 0);
    const Caso casi[] = {
        {"con livelli", "S", "", false, conLivelli},
        {"senza livelli", "N", "", false, senzaLivelli},
        {"senza prezzi", "S", "", true, senzaPrezzo},
        {"13 con livelli", "S", "13", false, descrizionePrima},
        {"13 senza livelli: niente", "N", "13", false, senzaLivelli},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        a->host.parametri.insert("Mag.GesTaglie", QString::fromLatin1(caso.gesTaglie));
        Personal(QStringLiteral("EvaOrdCampiCorpo"), QString::fromLatin1(caso.ordine));
        GlobaleProva<bool> senzaPrezzi(gbDisabTermVisPrz, caso.senzaPrezzi);
        Apri(20, 20);
        EXPECT_EQ(Didascalie(1), caso.attese);
        EXPECT_EQ(Didascalie(2),
                  (QStringList{"Nr.Rif.", "Riga", "Spesa", "Descrizione", "Sel.", "Iva", "%",
                               "Importo", "Importo Max.", "Importo Min.", "RitAcc"}));
        ChiudiForm();
    }
}

// Typed values of the head: upper case, yes or no only; the flags of a quote delivered only as
// a whole follow each other. A value refused stores nothing, the other flag included.
TEST_P(FormSelezione, ControlloDelleCelleDiTesta) {
    struct Caso {
        const char* nome;
        const char* consTotale;
        const char* prima;  // Selez|EvadeTutto
        const char* colonna;
        const char* testo;
        bool accettato;
        const char* dopo;
    };
    const Caso casi[] = {
        {"s minuscola", "N", "N|N", "Sel.", "s", true, "S|N"},
        {"x rifiutata", "N", "N|N", "Sel.", "x", false, "N|N"},
        {"cons.tot: Sel. S porta Tutto", "S", "N|N", "Sel.", "S", true, "S|S"},
        {"Sel. N toglie Tutto", "N", "S|S", "Sel.", "N", true, "N|N"},
        {"cons.tot: Tutto N toglie Sel.", "S", "S|S", "Tutto", "N", true, "N|N"},
        {"Tutto N senza cons.tot lascia Sel.", "N", "S|S", "Tutto", "n", true, "S|N"},
        {"Tutto S porta Sel.", "N", "N|N", "Tutto", "S", true, "S|S"},
        {"cons.tot: x in Tutto lascia Sel.", "S", "S|S", "Tutto", "x", false, "S|S"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        a->db.Esegui(QStringLiteral("UPDATE PreVenTest SET ConsTotale = '%1' WHERE NumRif = 20")
                         .arg(QLatin1String(caso.consTotale)));
        Apri(20, 20);
        const QStringList prima = QString::fromLatin1(caso.prima).split(u'|');
        if (prima[0] == u"S") {
            ASSERT_TRUE(Scrivi(0, 0, "Tutto", "S"));
        }
        if (prima[1] == u"N") {
            M(0).ScriviRiga(0, {{Col(0, "Tutto"), "N"}});
        }
        a->box->boxes.clear();
        EXPECT_EQ(Scrivi(0, 0, caso.colonna, caso.testo), caso.accettato);
        EXPECT_EQ(Teste(), QStringList{QStringLiteral("20|") + caso.dopo});
        EXPECT_EQ(a->box->Testi(), caso.accettato ? QStringList{} : QStringList{kSiNo});
        ChiudiForm();
    }
}

// Typed values of the body: a summary row delivers all its open quantity or nothing and is
// never closed "a saldo"; an ordinary row takes any number (a negative one is refused only on
// proceeding). The expense grid checks only its selection.
TEST_P(FormSelezione, ControlloDelleCelleDelCorpo) {
    Personal(QStringLiteral("EvaManLivGruppo"), QStringLiteral("s"));
    Apri(20, 20);
    ASSERT_TRUE(Scrivi(0, 0, "Sel.", "S"));
    const int riep = RigaCorpo(5, "*liv");
    ASSERT_GE(riep, 0);
    const QString msgTotale = QStringLiteral(
        "Riga di riepilogo di livelli che va evaso "
        "totalmente:\nPer evadere parzialmente passare alla "
        "visualizzazione dei livelli");
    const QString msgSaldo = QStringLiteral(
        "Nella riga riepilogativa dei livelli non si può "
        "evadere a saldo\nEventualmente passare nella "
        "modalità che mostra i livelli");
    struct Caso {
        int rigLiv;
        const char* livello1;
        const char* colonna;
        const char* testo;
        bool accettato;
        const char* dopo;
        QString messaggio;
    };
    const Caso casi[] = {
        {5, "*liv", "Da Evad.", "7", true, "7", {}},
        {5, "*liv", "Da Evad.", "0", true, "0", {}},
        {5, "*liv", "Da Evad.", "3", true, "7", msgTotale},
        {5, "*liv", "A Saldo", "S", false, "N", msgSaldo},
        {5, "*liv", "A Saldo", "n", true, "N", {}},
        {1, " ", "Da Evad.", "", true, "0", {}},
        {1, " ", "Da Evad.", "-2", true, "-2", {}},
        {1, " ", "Da Evad.", "2,5", true, "2,5", {}},
        {1, " ", "A Saldo", "s", true, "S", {}},
        {1, " ", "A Saldo", "?", false, "S", kSiNo},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(std::string(caso.colonna) + " " + caso.testo);
        a->box->boxes.clear();
        const int riga = RigaCorpo(caso.rigLiv, QString::fromLatin1(caso.livello1));
        EXPECT_EQ(Scrivi(1, riga, caso.colonna, caso.testo), caso.accettato);
        EXPECT_EQ(Cella(1, riga, caso.colonna), QString::fromLatin1(caso.dopo));
        EXPECT_EQ(a->box->Testi(),
                  caso.messaggio.isEmpty() ? QStringList{} : QStringList{caso.messaggio});
    }
    // Expenses: the selection only (it is switched by a click, not typed).
    EXPECT_FALSE(M(2).flags(M(2).index(0, Col(2, "Sel."))) & Qt::ItemIsEditable);
    a->box->boxes.clear();
    std::map<int, QString> altre;
    QString testo = "x";
    EXPECT_FALSE(f->dbgLista_BeforeColUpdate(2, 0, Col(2, "Sel."), testo, altre));
    testo = "x";
    EXPECT_TRUE(f->dbgLista_BeforeColUpdate(2, 0, Col(2, "Spesa"), testo, altre));
    EXPECT_EQ(a->box->Testi(), QStringList{kSiNo});
}

// A click on the selection of a quote ticks it as a typed "S" does: the quote is locked and its
// rows copied; a second click gives everything back. A quote delivered only as a whole takes
// both flags.
TEST_P(FormSelezione, IlClicSpuntaComeUnaScrittura) {
    a->db.Esegui("UPDATE PreVenTest SET ConsTotale = 'S' WHERE NumRif = 20");
    Apri(20, 20);
    Clic(0, 0, "Sel.");
    EXPECT_EQ(Teste(), QStringList{"20|S|S"});
    EXPECT_EQ(a->Lock(), (QStringList{"P|2026|20|mario|0"}));
    EXPECT_EQ(RigheCopiate(), "1,2,5,6,7");
    EXPECT_GT(M(1).rowCount(), 0);
    EXPECT_EQ(M(2).rowCount(), 2);

    // Expense and closing flags switch on a click.
    Clic(2, 0, "Sel.");
    EXPECT_EQ(Spese(), (QStringList{"20|1|S", "20|2|N"}));
    const int riga = RigaCorpo(1);
    Clic(1, riga, "A Saldo");
    EXPECT_EQ(Cella(1, riga, "A Saldo"), "S");
    // A column that does not switch.
    Clic(1, riga, "Descrizione");
    EXPECT_EQ(Cella(1, riga, "A Saldo"), "S");

    Clic(0, 0, "Sel.");
    EXPECT_EQ(Teste(), QStringList{"20|N|N"});
    EXPECT_TRUE(a->Lock().isEmpty());
    EXPECT_EQ(RigheCopiate(), "");
    EXPECT_TRUE(a->box->boxes.empty());
}

// A summary row cannot be closed by a click; with levels hidden a click on its quantity column
// does nothing.
TEST_P(FormSelezione, IlClicNonChiudeIlRiepilogo) {
    Personal(QStringLiteral("EvaManLivGruppo"), QStringLiteral("S"));
    Apri(20, 20);
    ASSERT_TRUE(Scrivi(0, 0, "Sel.", "S"));
    const int riep = RigaCorpo(5, "*liv");
    Clic(1, riep, "A Saldo");
    EXPECT_EQ(Cella(1, riep, "A Saldo"), "N");
    ASSERT_EQ(a->box->boxes.size(), 1u);
    EXPECT_TRUE(a->box->Testi()[0].startsWith("Nella riga riepilogativa dei livelli"));
}

// F9 proposes the open quantity of the body row; F10 stores and moves to the next grid, from the
// expenses back to the head's selection.
TEST_P(FormSelezione, TastiF9EF10) {
    Apri(20, 20);
    f->activateWindow();
    ASSERT_TRUE(Scrivi(0, 0, "Tutto", "N"));
    ASSERT_TRUE(Scrivi(0, 0, "Sel.", "S"));
    const int riga = RigaCorpo(6);
    ASSERT_EQ(Cella(1, riga, "Da Evad."), "0");
    f->dbgLista[1]->setCurrentIndex(M(1).index(riga, Col(1, "Descrizione")));
    f->dbgLista[1]->setFocus();
    QTest::keyClick(f->dbgLista[1], Qt::Key_F9);
    EXPECT_EQ(Cella(1, riga, "Da Evad."), "2");  // 3 ordered, 1 delivered
    EXPECT_EQ(a->db.Valore("SELECT QtaDaEva FROM PreVenEvaDett WHERE RigLiv = 6").numero(), 2);
    // Not in the head.
    f->dbgLista[0]->setFocus();
    QTest::keyClick(f->dbgLista[0], Qt::Key_F9);
    EXPECT_EQ(Teste(), QStringList{"20|S|N"});

    QTest::keyClick(f->dbgLista[0], Qt::Key_F10);
    EXPECT_EQ(f->dbgLista[1]->currentIndex().column(), Col(1, "Da Evad."));
    QTest::keyClick(f->dbgLista[1], Qt::Key_F10);
    EXPECT_EQ(f->dbgLista[2]->currentIndex().column(), Col(2, "Sel."));
    QTest::keyClick(f->dbgLista[2], Qt::Key_F10);
    EXPECT_EQ(f->dbgLista[0]->currentIndex().column(), Col(0, "Sel."));
    EXPECT_TRUE(a->box->boxes.empty());
}

// One row selected apart from the current one: the current row joins the selection. The form
// opens on the first quote's selection column.
TEST_P(FormSelezione, LaRigaCorrenteSiUnisceAllaSelezione) {
    // Quote 21, a twin of quote 20: one group of two quotes.
    a->db.Inserisci("PreVenTest", R"(
        Anno | NumRif | FattDocumento | DataRif    | DataCons   | Interno | GruppoCli | MastroCli | ContoCli | RagSocCli | Moneta | Pagamento | RagOrd
        2026 | 21     | PRE           | 2026-03-01 | 2026-05-15 | N       | 01        | 01        | 000001   | Rossi     | Euro   | RD        | S)");
    Apri(20, 21);
    ASSERT_EQ(M(0).rowCount(), 2);
    EXPECT_EQ(f->dbgLista[0]->currentIndex().row(), 0);
    EXPECT_EQ(f->dbgLista[0]->currentIndex().column(), Col(0, "Sel."));
    QItemSelectionModel* sm = f->dbgLista[0]->selectionModel();
    sm->select(M(0).index(1, 2), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QSet<int> righe;
    for (const QModelIndex& i : sm->selectedIndexes()) {
        righe.insert(i.row());
    }
    EXPECT_EQ(righe, (QSet<int>{0, 1}));
    // The current row selected alone stays alone.
    sm->select(M(0).index(0, 2), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    righe.clear();
    for (const QModelIndex& i : sm->selectedIndexes()) {
        righe.insert(i.row());
    }
    EXPECT_EQ(righe, (QSet<int>{0}));
}

// Cancelling releases the lock of the quote ticked and empties the user's work tables; another
// user's rows stay.
TEST_P(FormSelezione, AnnullaRilasciaESvuota) {
    a->db.Esegui(
        "INSERT INTO PreVenEvaTest (Utente, Anno, NumRif, Selez, EvadeTutto) VALUES "
        "('luigi', 2026, 1, 'S', 'N')");
    Apri(20, 20);
    ASSERT_TRUE(Scrivi(0, 0, "Sel.", "S"));
    ASSERT_EQ(a->Lock().size(), 1);
    f->ComAnnulla->click();
    EXPECT_FALSE(FormCaricata("frmPreEvaManu"));
    EXPECT_TRUE(a->Lock().isEmpty());
    EXPECT_TRUE(Teste().isEmpty());
    EXPECT_TRUE(Dett().isEmpty());
    EXPECT_TRUE(Spese().isEmpty());
    EXPECT_EQ(Teste("luigi"), QStringList{"1|S|N"});
}

// A negative quantity stops the group before the run; the form stays usable.
TEST_P(FormSelezione, QuantitaNegativaNonEvade) {
    Apri(1, 3);
    ASSERT_TRUE(Scrivi(0, 0, "Sel.", "S"));
    ASSERT_TRUE(Scrivi(1, 1, "Da Evad.", "-1"));
    a->box->boxes.clear();
    f->ComProsegui->click();
    EXPECT_EQ(a->box->Testi(), QStringList{"Non è possibile evadere Quantità negative"});
    EXPECT_EQ(a->finti.testata->numeroChiamate, 0);
    EXPECT_EQ(Teste(), QStringList{"1|S|N"});
    EXPECT_EQ(f->dbgLista[1]->currentIndex().row(), 1);
    EXPECT_TRUE(f->ComProsegui->isEnabled());
    EXPECT_TRUE(f->ComAnnulla->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The levels button switches the body grid between level rows and summary rows; the rows
// stored stay as they are.
TEST_P(FormSelezione, IlPulsanteDeiLivelli) {
    Apri(20, 20);
    ASSERT_TRUE(Scrivi(0, 0, "Sel.", "S"));
    const QStringList righe = Dett();
    EXPECT_EQ(f->comLivelli->text(), "&Nascondi Livelli");
    EXPECT_GE(RigaCorpo(5, "M"), 0);
    f->comLivelli->click();
    EXPECT_EQ(f->comLivelli->text(), "&Mostra Livelli");
    EXPECT_GE(RigaCorpo(5, "*liv"), 0);
    EXPECT_LT(RigaCorpo(5, "M"), 0);
    EXPECT_GE(RigaCorpo(1), 0);
    f->comLivelli->click();
    EXPECT_EQ(f->comLivelli->text(), "&Nascondi Livelli");
    EXPECT_LT(RigaCorpo(5, "*liv"), 0);
    EXPECT_GE(RigaCorpo(5, "M"), 0);
    EXPECT_EQ(Dett(), righe);
}

// With the levels hidden, a group that stops on its checks keeps its summary rows on screen;
// one that runs drops them first (the run never sees them) and shows the level rows, the button
// still saying the levels are hidden.
TEST_P(FormSelezione, ProseguiToglieIRiepiloghi) {
    Personal(QStringLiteral("EvaManLivGruppo"), QStringLiteral("S"));
    Apri(20, 20);
    ASSERT_TRUE(Scrivi(0, 0, "Sel.", "S"));
    ASSERT_GE(RigaCorpo(5, "*liv"), 0);
    ASSERT_LT(RigaCorpo(5, "M"), 0);
    ASSERT_TRUE(Scrivi(1, RigaCorpo(1), "Da Evad.", "-1"));
    f->ComProsegui->click();
    EXPECT_EQ(a->box->Testi(), QStringList{"Non è possibile evadere Quantità negative"});
    EXPECT_GE(RigaCorpo(5, "*liv"), 0);
    EXPECT_LT(RigaCorpo(5, "M"), 0);
    EXPECT_EQ(a->db.Conta("PreVenEvaDett", "Livello1 = '*liv'"), 1);
    EXPECT_FALSE(f->MostraLivelli());
    EXPECT_EQ(f->comLivelli->text(), "&Mostra Livelli");

    // All of row 5 (its levels L 4 and M 3) and 1 of row 1: the run delivers the levels, not
    // the summary row.
    ASSERT_TRUE(Scrivi(1, RigaCorpo(5, "*liv"), "Da Evad.", "7"));
    ASSERT_TRUE(Scrivi(1, RigaCorpo(1), "Da Evad.", "1"));
    f->ComProsegui->click();
    EXPECT_EQ(a->finti.testata->numeroChiamate, 1);
    EXPECT_EQ(a->Righe("SELECT RigLiv, Qta FROM RigaDocFinto WHERE PrevNumRif = 20 AND Qta <> 0 "
                       "ORDER BY RigLiv, Qta",
                       {"RigLiv", "Qta"}),
              (QStringList{"1|1", "5|3", "5|4"}));
}

// Proceeding runs the group once, handing over the locks of its quotes, as a close-only run
// when nothing but closing flags was chosen; the next group follows. Nothing chosen: nothing
// runs.
TEST_P(FormSelezione, ProseguiEvadeEPassaAlGruppoSeguente) {
    struct Caso {
        const char* nome;
        const char* qta;     // typed into the first body row, "" none
        const char* aSaldo;  // typed into the first body row, "" none
        int chiamate;
        bool soloSaldo;
    };
    const Caso casi[] = {
        {"quantità", "2", "", 1, false},
        {"solo a saldo", "0", "S", 1, true},
        {"niente", "0", "", 0, false},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        a->finti.testata->numeroChiamate = 0;
        a->e.obSoloASaldo = !caso.soloSaldo;
        Apri(1, 3);
        ASSERT_TRUE(Scrivi(0, 0, "Tutto", "N"));
        ASSERT_TRUE(Scrivi(0, 0, "Sel.", "S"));
        ASSERT_TRUE(Scrivi(1, 0, "Da Evad.", caso.qta));
        if (*caso.aSaldo) {
            ASSERT_TRUE(Scrivi(1, 0, "A Saldo", caso.aSaldo));
        }
        a->box->boxes.clear();
        f->ComProsegui->click();
        // A close-only run writes no document header.
        EXPECT_EQ(a->finti.testata->numeroChiamate, caso.soloSaldo ? 0 : caso.chiamate);
        EXPECT_EQ(a->box->Testi().contains("Elaborazione terminata"), caso.chiamate == 1)
            << a->box->Testi().join(u'|').toStdString();
        if (caso.chiamate) {
            EXPECT_EQ(a->e.obSoloASaldo, caso.soloSaldo);
        }
        // Quote 2 is next, unticked, and nobody holds a lock.
        EXPECT_EQ(Teste(), QStringList{"2|N|N"});
        EXPECT_EQ(M(0).Testo(0, u"NumRif"), "2");
        EXPECT_TRUE(a->Lock().isEmpty());
        EXPECT_TRUE(f->ComProsegui->isEnabled());
        ChiudiForm();
    }
}

// The rate labels: hidden for the euro; for the dollar the currency, the rate found and its
// date; without a rate "0" and no date.
TEST_P(FormSelezione, EtichetteDelCambio) {
    Apri(1, 1);
    EXPECT_FALSE(f->Label1[1]->isVisibleTo(f));
    EXPECT_FALSE(f->txtCambio->isVisibleTo(f));
    EXPECT_FALSE(f->Label1[2]->isVisibleTo(f));
    ChiudiForm();

    aiuto.finto.cambi.insert(QStringLiteral("USD"), 1.08);
    Apri(3, 3);
    EXPECT_TRUE(f->Label1[1]->isVisibleTo(f));
    EXPECT_TRUE(f->txtCambio->isVisibleTo(f));
    EXPECT_TRUE(f->Label1[2]->isVisibleTo(f));
    EXPECT_EQ(f->Label1[1]->text(), "Cambio USD:");
    EXPECT_EQ(f->txtCambio->text(), "1,08");
    EXPECT_EQ(f->Label1[2]->text(), "Del " + kDataEvasioneProva.testo());
    ChiudiForm();

    aiuto.finto.cambi.clear();
    Apri(3, 3);
    EXPECT_EQ(f->Label1[1]->text(), "Cambio USD:");
    EXPECT_EQ(f->txtCambio->text(), "0");
    EXPECT_EQ(f->Label1[2]->text(), "");
}

// A currency outside the union needs its rate; the rate given is stored for the run with the
// date of the rate found. A group without a rate found dates it on the evasion.
TEST_P(FormSelezione, CambioObbligatorio) {
    aiuto.finto.cambi.insert(QStringLiteral("USD"), 1.08);
    Apri(3, 3);
    EXPECT_EQ(f->txtCambio->text(), "1,08");
    ChiudiForm();
    // No rate for the day: the user must give one, dated on the evasion.
    aiuto.finto.cambi.clear();
    Apri(3, 3);
    EXPECT_EQ(f->txtCambio->text(), "0");
    EXPECT_EQ(f->Selezione()->otDataCambio, kDataEvasioneProva);
    ASSERT_TRUE(Scrivi(0, 0, "Tutto", "S"));
    a->box->boxes.clear();
    f->ComProsegui->click();
    EXPECT_EQ(a->box->Testi(), QStringList{"E' obbligatorio inserire il cambio"});
    EXPECT_EQ(a->finti.testata->numeroChiamate, 0);
    EXPECT_EQ(Teste(), QStringList{"3|S|S"});

    f->txtCambio->setText("1,1");
    a->box->boxes.clear();
    f->ComProsegui->click();
    EXPECT_EQ(a->finti.testata->numeroChiamate, 1);
    ASSERT_NE(a->e.ogCambi, nullptr);
    const VoceDravek* voce = nullptr;
    for (const VoceDravek& v : a->e.ogCambi->Voci()) {
        if (v.Chiave() == u"USD") {
            voce = &v;
        }
    }
    ASSERT_NE(voce, nullptr);
    EXPECT_DOUBLE_EQ(voce->Numero(), 1.1);
    EXPECT_EQ(voce->Data().testo(), kDataEvasioneProva.testo());
    EXPECT_FALSE(FormCaricata("frmPreEvaManu"));
}

// An error on the way of "Prosegui" is told, and the form can be used again.
TEST_P(FormSelezione, UnErroreNelProseguiRiabilitaIlForm) {
    Apri(1, 3);
    a->db.Esegui("DROP TABLE PreVenEvaDett");
    a->box->boxes.clear();
    f->ComProsegui->click();
    ASSERT_EQ(a->box->boxes.size(), 1u);
    EXPECT_TRUE(a->box->Testi()[0].startsWith("Errore N° ")) << a->box->Testi()[0].toStdString();
    EXPECT_TRUE(f->ComProsegui->isEnabled());
    EXPECT_TRUE(f->ComAnnulla->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    f->ComProsegui->click();
    EXPECT_EQ(a->box->boxes.size(), 2u);
}

// No quote in the range: the form says so and closes.
TEST_P(FormSelezione, NessunPreventivo) {
    Apri(90, 99);
    EXPECT_EQ(a->box->Testi(), QStringList{"Non ci sono dati nell'intervallo specificato"});
    EXPECT_FALSE(FormCaricata("frmPreEvaManu"));
}

INSTANTIATE_TEST_SUITE_P(Motori, FormSelezione, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
