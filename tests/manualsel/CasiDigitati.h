// What the user types into the selection form is what runs: the rate typed stays through the
// rebuilds of the group, F10 and F9 pressed in a cell being edited, the quantities of the cells
// (the company's decimals, a summary row's near-zero), the RAEE line of a row with levels, a
// "&Prosegui >>>" refused and a yes/no value refused. Everything through the form as the user's
// keys and clicks reach it. Run once per engine: SQLite in Digitati_test.cpp, PostgreSQL in
// Digitati_pg_test.cpp.
#pragma once

#include "FormSelezione.h"

#include "manualsel/DelegatoGriglia.h"
#include "suite/values/Dravek.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

const QString kMsgCambio = QStringLiteral("E' obbligatorio inserire il cambio");
const QString kMsgNegativa = QStringLiteral("Non è possibile evadere Quantità negative");

class DigitatiTest : public FormSelezione {
protected:
    // The form on quotes da to a_, in front as the user sees it.
    void ApriAttiva(int da, int a_) {
        Apri(da, a_);
        ASSERT_TRUE(f);
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    }
    // Quote 20 ticked with its quantities at 0, so that the user chooses them.
    void SpuntaSenzaQuantita() {
        ASSERT_TRUE(Scrivi(0, 0, "Tutto", "N"));
        ASSERT_TRUE(Scrivi(0, 0, "Sel.", "S"));
    }
    // Opens the editor of a cell, as a key typed on it does, and types the text into it.
    QLineEdit* Editor(int i, int riga, const QString& didascalia, const QString& testo) {
        GrigliaSelezione* g = f->dbgLista[i];
        const QModelIndex cella = M(i).index(riga, Col(i, didascalia));
        g->setFocus();
        g->setCurrentIndex(cella);
        g->edit(cella);
        auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(cella));
        if (!editor) {
            ADD_FAILURE() << "no editor on " << didascalia.toStdString();
            return nullptr;
        }
        editor->selectAll();
        QTest::keyClicks(editor, testo);
        return editor;
    }
    // Types the text into a cell and presses a key in its editor (Enter: stored).
    void Digita(int i, int riga, const QString& didascalia, const QString& testo,
                Qt::Key tasto = Qt::Key_Return) {
        if (QLineEdit* e = Editor(i, riga, didascalia, testo)) {
            QTest::keyClick(e, tasto);
            QCoreApplication::processEvents();
        }
    }
    // The rate as the user types it: the field's text selected and typed over.
    void DigitaCambio(const QString& testo) {
        f->txtCambio->setFocus();
        f->txtCambio->selectAll();
        QTest::keyClicks(f->txtCambio, testo);
    }
    // The grid that has the focus (its editor's included), -1 none.
    int GrigliaAttiva() const {
        QWidget* fuoco = QApplication::focusWidget();
        for (int i = 0; i < 3; ++i) {
            if (fuoco && (fuoco == f->dbgLista[i] || f->dbgLista[i]->isAncestorOf(fuoco))) {
                return i;
            }
        }
        return -1;
    }
    // "QtaDaEva|ASaldo" of the user's work row of quote 20.
    QString RigaDett(int rigLiv, const QString& livello1 = QStringLiteral(" ")) {
        return a
            ->Righe(QStringLiteral("SELECT QtaDaEva, ASaldo FROM PreVenEvaDett WHERE Utente = "
                                   "'mario' AND NumRif = 20 AND RigLiv = %1 AND Livello1 = '%2'")
                        .arg(rigLiv)
                        .arg(livello1),
                    {"QtaDaEva", "ASaldo"})
            .value(0);
    }
    // The rows the body grid shows, "RigLiv|Livello1|Livello2".
    QStringList RigheMostrate() {
        QStringList r;
        for (int riga = 0; riga < M(1).rowCount(); ++riga) {
            r << M(1).Testo(riga, u"RigLiv") + u'|' + M(1).Testo(riga, u"Livello1") + u'|' +
                     M(1).Testo(riga, u"Livello2");
        }
        return r;
    }
    // The head grid's row of a quote.
    int RigaTesta(int numRif) {
        for (int r = 0; r < M(0).rowCount(); ++r) {
            if (M(0).Testo(r, u"NumRif").toInt() == numRif) {
                return r;
            }
        }
        return -1;
    }
    // The rate the run was handed for the dollar, 0 none.
    double CambioDellaCorsa() {
        if (!a->e.ogCambi) {
            return 0;
        }
        for (const VoceDravek& v : a->e.ogCambi->Voci()) {
            if (v.Chiave() == u"USD") {
                return v.Numero();
            }
        }
        return 0;
    }
    // Row 5 (three levels, one evaded) tied to the RAEE line 7 in place of row 6.
    void RaeeSulleTaglie() {
        a->db.Esegui("UPDATE PreVenDett SET RigLivRAEE = NULL WHERE NumRif = 20 AND RigLiv = 6");
        a->db.Esegui("UPDATE PreVenDett SET RigLivRAEE = 7 WHERE NumRif = 20 AND RigLiv = 5");
    }
};

// A rate typed for a dollar group stays what the user typed when the head is rebuilt within the
// group ("Esci" on a quote in use, a lock the database refuses) and is the one the run gets; a
// new group shows its own rate. Quotes 40 and 41 make one group (rate found 1,08), quote 42 of
// another customer a group of its own.
TEST_P(DigitatiTest, IlCambioDigitatoRestaNelGruppo) {
    a->db.Inserisci("PreVenTest", R"(
        Anno | NumRif | FattDocumento | DataRif    | DataCons   | Interno | GruppoCli | MastroCli | ContoCli | RagSocCli | Moneta | Pagamento | RagOrd
        2026 | 40     | PRE           | 2026-03-20 | 2026-05-01 | N       | 02        | 05        | 000010   | Verdi     | USD    | RD        | S
        2026 | 41     | PRE           | 2026-03-20 | 2026-05-01 | N       | 02        | 05        | 000010   | Verdi     | USD    | RD        | S
        2026 | 42     | PRE           | 2026-03-20 | 2026-05-01 | N       | 01        | 01        | 000002   | Bianchi   | USD    | RD        | S)");
    a->db.Inserisci("PreVenDett", R"(
        Anno | NumRif | RigLiv | RigDet | TipoRiga | Articolo | UM | Qta | QtaEvasa | ValUnitario
        2026 | 40     | 1      | 1      | A        | ART1     | NR | 2   | 0        | 10
        2026 | 41     | 1      | 1      | A        | ART1     | NR | 2   | 0        | 10
        2026 | 42     | 1      | 1      | A        | ART1     | NR | 2   | 0        | 10)");
    aiuto.finto.cambi.insert(QStringLiteral("USD"), 1.08);
    struct Caso {
        const char* nome;
        int da, a;
        std::function<void()> evento;  // after the rate is typed
        bool corre;                    // then quote 40 is run whole
        const char* cambio;            // the field afterwards
    };
    const Caso casi[] = {
        {"Esci su un preventivo in uso", 40, 41,
         [&] {
             a->LockDi(QStringLiteral("luigi"), 41);
             a->box->risposta = [](const ArgomentiMsgCom&) { return 2; };
             Digita(0, RigaTesta(41), "Sel.", "S");
             EXPECT_EQ(a->box->Testi(),
                       QStringList{"Preventivo n.rif 41 anno 2026 in uso da luigi"});
         },
         true, "1,25"},
        {"lock rifiutato", 41, 41,
         [&] {
             a->db.Esegui("DROP TABLE LockGest");
             a->box->risposta = [](const ArgomentiMsgCom&) { return 2; };
             Digita(0, RigaTesta(41), "Sel.", "S");
             EXPECT_EQ(a->box->Testi(), QStringList{"Preventivo n.rif 41 anno 2026 in uso da "});
         },
         false, "1,25"},
        {"nuovo gruppo", 41, 42,
         [&] {
             aiuto.finto.cambi.insert(QStringLiteral("USD"), 1.1);
             f->ComProsegui->click();
             EXPECT_EQ(M(0).rowCount(), 1);
         },
         false, "1,1"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        aiuto.finto.cambi.insert(QStringLiteral("USD"), 1.08);
        ApriAttiva(caso.da, caso.a);
        ASSERT_EQ(f->txtCambio->text(), "1,08");
        DigitaCambio(QStringLiteral("1,25"));
        a->box->boxes.clear();
        caso.evento();
        EXPECT_EQ(f->txtCambio->text(), QString::fromLatin1(caso.cambio));
        EXPECT_TRUE(f->txtCambio->isVisibleTo(f));
        EXPECT_EQ(f->Label1[1]->text(), "Cambio USD:");
        EXPECT_EQ(f->Label1[2]->text(), "Del " + kDataEvasioneProva.testo());
        EXPECT_EQ(Teste().filter(u"|S|").size(), 0);
        if (caso.corre) {
            Digita(0, RigaTesta(40), "Tutto", "S");
            ASSERT_EQ(Teste().value(0), "40|S|S");
            a->box->boxes.clear();
            f->ComProsegui->click();
            EXPECT_EQ(a->finti.testata->numeroChiamate, 1);
            EXPECT_DOUBLE_EQ(CambioDellaCorsa(), 1.25);
        }
        a->box->risposta = nullptr;
        ChiudiForm();
    }
}

// F10 and F9 pressed in a cell being edited: F10 stores what is typed (through the cell's
// check) and moves to the next grid, unless the value is refused; F9 puts the open quantity in
// place of the quantity typed, or stores another cell's value first, and stays in the body.
// Row 1 has 5 open; row 6 (3 ordered, 1 delivered: 2 open) carries the RAEE line 7.
TEST_P(DigitatiTest, F10EF9DaUnaCellaInModifica) {
    struct Caso {
        const char* nome;
        int griglia;
        int rigLiv;  // body row
        const char* colonna;
        const char* testo;
        Qt::Key tasto;
        const char* atteso;  // head: "20|Selez|EvadeTutto"; body: the row's "QtaDaEva|ASaldo"
        bool rifiutato;
        int fuoco;             // the grid with the focus afterwards
        const char* colFuoco;  // and its current column
        const char* raee;      // the RAEE line's "QtaDaEva|ASaldo", "" not looked at
    };
    const Caso casi[] = {
        {"testa: S", 0, 0, "Sel.", "s", Qt::Key_F10, "20|S|N", false, 1, "Da Evad.", ""},
        {"testa: x", 0, 0, "Sel.", "x", Qt::Key_F10, "20|N|N", true, 0, "Sel.", ""},
        {"corpo: 3", 1, 1, "Da Evad.", "3", Qt::Key_F10, "3|N", false, 2, "Sel.", ""},
        {"corpo: x in A Saldo", 1, 1, "A Saldo", "x", Qt::Key_F10, "0|N", true, 1, "A Saldo", ""},
        {"corpo: RAEE", 1, 6, "Da Evad.", "1", Qt::Key_F10, "1|N", false, 2, "Sel.", "1|N"},
        {"F9 su 3 digitato", 1, 1, "Da Evad.", "3", Qt::Key_F9, "5|N", false, 1, "Da Evad.", ""},
        {"F9 su A Saldo s", 1, 1, "A Saldo", "s", Qt::Key_F9, "5|S", false, 1, "A Saldo", ""},
        {"F9 su A Saldo x", 1, 1, "A Saldo", "x", Qt::Key_F9, "0|N", true, 1, "A Saldo", ""},
        {"F9 RAEE", 1, 6, "Da Evad.", "1", Qt::Key_F9, "2|N", false, 1, "Da Evad.", "2|N"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ApriAttiva(20, 20);
        if (caso.griglia == 1) {
            SpuntaSenzaQuantita();
        }
        const int riga = caso.griglia == 0 ? 0 : RigaCorpo(caso.rigLiv);
        a->box->boxes.clear();
        Digita(caso.griglia, riga, caso.colonna, caso.testo, caso.tasto);
        EXPECT_EQ(caso.griglia == 0 ? Teste().value(0) : RigaDett(caso.rigLiv), caso.atteso);
        EXPECT_EQ(a->box->Testi(), caso.rifiutato ? QStringList{kSiNo} : QStringList{});
        EXPECT_EQ(GrigliaAttiva(), caso.fuoco);
        EXPECT_EQ(f->dbgLista[caso.fuoco]->currentIndex().column(), Col(caso.fuoco, caso.colFuoco));
        if (caso.fuoco == caso.griglia) {
            EXPECT_EQ(f->dbgLista[caso.fuoco]->currentIndex().row(), riga);
        }
        if (*caso.raee) {
            EXPECT_EQ(RigaDett(7), caso.raee);
        }
        ChiudiForm();
    }
}

// A level summary row compares at 8 decimals: a value that close to 0 is 0, stored without a
// word, its level rows and RAEE line emptied; 1e-8 is not 0 and the row takes its open 7
// (levels L 4, M 3; the RAEE line follows the summary row). The company's decimals round the
// typed value first, and with 10 of them the comparison still decides.
TEST_P(DigitatiTest, IlRiepilogoQuasiZeroValeZero) {
    Personal(QStringLiteral("EvaManLivGruppo"), QStringLiteral("S"));
    RaeeSulleTaglie();
    const QString msgTotale = QStringLiteral(
        "Riga di riepilogo di livelli che va evaso totalmente:\n"
        "Per evadere parzialmente passare alla visualizzazione dei livelli");
    struct Caso {
        const char* nome;
        int16_t decimali;
        const char* testo;
        QStringList righe;  // "Livello1:QtaDaEva" of row 5, then the RAEE line's quantity
        bool corretto;
    };
    const Caso casi[] = {
        {"2 decimali", 2, "0,000000001", {"*liv:0", "L:0", "M:0", "7:0"}, false},
        {"10 decimali", 10, "0,000000001", {"*liv:0", "L:0", "M:0", "7:0"}, false},
        {"10 decimali, 1e-8", 10, "0,00000001", {"*liv:7", "L:4", "M:3", "7:7"}, true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        a->ctx.az.giNumDecQta = caso.decimali;
        ApriAttiva(20, 20);
        ASSERT_TRUE(Scrivi(0, 0, "Sel.", "S"));
        a->box->boxes.clear();
        Digita(1, RigaCorpo(5, "*liv"), "Da Evad.", caso.testo);
        QStringList righe;
        for (const QString& r : Dett()) {
            if (r.startsWith(u"5|") || r.startsWith(u"7|")) {
                const QString livello = r.section(u'|', 1, 1);
                righe << (livello == u" " ? r.section(u'|', 0, 0) : livello) + u':' +
                             r.section(u'|', 9, 9);
            }
        }
        EXPECT_EQ(righe, caso.righe);
        EXPECT_EQ(a->box->Testi(), caso.corretto ? QStringList{msgTotale} : QStringList{});
        ChiudiForm();
    }
}

// The rate of a dollar group must be greater than 0: 0 and -1 are refused, nothing runs and the
// user is taken to the rate; a tiny rate runs with it.
TEST_P(DigitatiTest, UnCambioNonPositivoERifiutato) {
    struct Caso {
        const char* cambio;
        bool corre;
        double valore;
    };
    const Caso casi[] = {{"0", false, 0}, {"-1", false, 0}, {"0,0000001", true, 0.0000001}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.cambio);
        ApriAttiva(3, 3);
        Digita(0, 0, "Tutto", "S");
        ASSERT_EQ(Teste(), QStringList{"3|S|S"});
        DigitaCambio(QString::fromLatin1(caso.cambio));
        a->box->boxes.clear();
        f->ComProsegui->click();
        EXPECT_EQ(a->finti.testata->numeroChiamate, caso.corre ? 1 : 0);
        if (caso.corre) {
            EXPECT_DOUBLE_EQ(CambioDellaCorsa(), caso.valore);
            EXPECT_FALSE(FormCaricata("frmPreEvaManu"));
        } else {
            EXPECT_EQ(a->box->Testi(), QStringList{kMsgCambio});
            EXPECT_EQ(Teste(), QStringList{"3|S|S"});
            EXPECT_EQ(QApplication::focusWidget(), f->txtCambio);
        }
        ChiudiForm();
    }
}

// A quantity typed with more decimals than the company's two is rounded as the cell shows it:
// stored, shown, passed to the RAEE line and handed to the run as 2,56 and 1,56.
TEST_P(DigitatiTest, LaQuantitaDigitataHaIDecimaliDellaDitta) {
    ApriAttiva(20, 20);
    SpuntaSenzaQuantita();
    struct Caso {
        int rigLiv;
        const char* testo;
        const char* atteso;
    };
    const Caso casi[] = {{1, "2,555", "2,56"}, {6, "1,555", "1,56"}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.testo);
        const int riga = RigaCorpo(caso.rigLiv);
        Digita(1, riga, "Da Evad.", caso.testo);
        EXPECT_EQ(RigaDett(caso.rigLiv), QString::fromLatin1(caso.atteso) + "|N");
        EXPECT_EQ(Cella(1, riga, "Da Evad."), caso.atteso);
        const QModelIndex cella = M(1).index(riga, Col(1, "Da Evad."));
        EXPECT_EQ(FormattaMaschera(cella.data(DelegatoGriglia::RuoloNumero).toDouble(),
                                   cella.data(DelegatoGriglia::RuoloFormato).toString()),
                  caso.atteso);
    }
    EXPECT_EQ(RigaDett(7), "1,56|N");
    a->box->boxes.clear();
    f->ComProsegui->click();
    EXPECT_EQ(a->Righe("SELECT RigLiv, Qta FROM RigaDocFinto WHERE PrevNumRif = 20 AND Qta <> 0 "
                       "ORDER BY RigLiv",
                       {"RigLiv", "Qta"}),
              (QStringList{"1|2,56", "6|1,56", "7|1,56"}));
}

// Row 5's levels tied to a RAEE line: the line takes the sum of the user's quantities of all
// the levels, after each store (F9 included), and the closing flag of the level stored last. A
// summary row typed while the levels were hidden (7: L 4, M 3) keeps its value once they are
// shown, and counts neither in that sum nor in what "&Prosegui >>>" runs: with the levels then
// at 0 only the descriptive row 2 closes, a close-only run.
TEST_P(DigitatiTest, LaRigaRaeeSommaILivelli) {
    RaeeSulleTaglie();
    struct Passo {
        const char* livello;  // "" the levels button
        const char* colonna;
        const char* testo;  // "" F9
        const char* raee;
    };
    struct Caso {
        const char* nome;
        bool nascosti;  // levels hidden at start
        std::vector<Passo> passi;
        QStringList livelli;  // "QtaDaEva|ASaldo" of L and M afterwards
        bool prosegui;        // then "&Prosegui >>>": a close-only run
    };
    const Passo riepilogo = {"*liv", "Da Evad.", "7", "7|N"};
    const Passo mostra = {"", "", "", "7|N"};
    const Caso casi[] = {
        {"livelli visibili",
         false,
         {{"L", "Da Evad.", "4", "4|N"},
          {"M", "Da Evad.", "1", "5|N"},
          {"L", "Da Evad.", "2", "3|N"},
          {"M", "A Saldo", "S", "3|S"},
          {"M", "Da Evad.", "", "5|S"}},  // F9: M's open 3
         {"2|N", "3|S"},
         false},
        {"riepilogo, poi un livello",
         true,
         {riepilogo, mostra, {"L", "Da Evad.", "2", "5|N"}},
         {"2|N", "3|N"},
         false},
        {"riepilogo, poi i livelli a 0",
         true,
         {riepilogo, mostra, {"L", "Da Evad.", "0", "3|N"}, {"M", "Da Evad.", "0", "0|N"}},
         {"0|N", "0|N"},
         true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Personal(QStringLiteral("EvaManLivGruppo"),
                 caso.nascosti ? QStringLiteral("S") : QStringLiteral("N"));
        ApriAttiva(20, 20);
        SpuntaSenzaQuantita();
        a->box->boxes.clear();
        for (const Passo& p : caso.passi) {
            SCOPED_TRACE(std::string(p.livello) + " " + p.colonna + " " + p.testo);
            if (!*p.livello) {
                f->comLivelli->click();
            } else if (*p.testo) {
                Digita(1, RigaCorpo(5, QString::fromLatin1(p.livello)), p.colonna, p.testo);
            } else {
                Digita(1, RigaCorpo(5, QString::fromLatin1(p.livello)), p.colonna,
                       QStringLiteral("9"), Qt::Key_F9);
            }
            EXPECT_EQ(RigaDett(7), p.raee);
        }
        EXPECT_EQ((QStringList{RigaDett(5, "L"), RigaDett(5, "M")}), caso.livelli);
        EXPECT_TRUE(a->box->boxes.empty());
        if (caso.prosegui) {
            a->e.obSoloASaldo = false;
            f->ComProsegui->click();
            EXPECT_TRUE(a->e.obSoloASaldo);
            EXPECT_EQ(a->finti.testata->numeroChiamate, 0);
            EXPECT_EQ(a->box->Testi().filter(u"Elaborazione terminata").size(), 1)
                << a->box->Testi().join(u'|').toStdString();
        }
        ChiudiForm();
    }
}

// "&Prosegui >>>" refused (a negative quantity, a missing rate) leaves the group as it was: the
// work rows, the rows shown, the levels mode and the button's caption; the grid stands on the
// negative row, or on its summary row while the levels are hidden. Row 5 has a second level L
// (L ROSSO after L BLU), told apart by its second level. The levels button pressed twice then
// shows the same rows.
TEST_P(DigitatiTest, UnProseguiRifiutatoLasciaIlGruppo) {
    Personal(QStringLiteral("EvaManLivGruppo"), QStringLiteral("S"));
    a->db.Inserisci("PreVenLiv", R"(
        Anno | NumRif | RigLiv | Livello1 | Livello2 | UM | Qta | QtaEvasa | ValUnitario
        2026 | 20     | 5      | L        | ROSSO    | PZ | 2   |          | 31)");
    a->db.Esegui("UPDATE PreVenDett SET Qta = 12 WHERE NumRif = 20 AND RigLiv = 5");
    struct Caso {
        const char* nome;
        int numRif;
        int rigLiv;            // where -1 is typed (0: nothing)
        const char* livello1;  // its levels
        const char* livello2;
        bool livelliVisibili;  // when "&Prosegui >>>" is pressed
        const char* suRiga;    // the grid's row afterwards, "RigLiv|Livello1|Livello2"; "" none
        QString messaggio;
    };
    const Caso casi[] = {
        {"riga senza livelli", 20, 1, " ", " ", false, "1| | ", kMsgNegativa},
        {"livello, livelli nascosti", 20, 5, "L", "BLU", false, "5|*liv| ", kMsgNegativa},
        {"livello, livelli visibili", 20, 5, "L", "BLU", true, "5|L|BLU", kMsgNegativa},
        {"secondo livello L", 20, 5, "L", "ROSSO", true, "5|L|ROSSO", kMsgNegativa},
        {"cambio mancante", 3, 0, "", "", false, "", kMsgCambio},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ApriAttiva(caso.numRif, caso.numRif);
        Digita(0, 0, "Tutto", "S");
        if (caso.rigLiv) {
            const bool livello = QString::fromLatin1(caso.livello1) != u" ";
            if (livello) {
                f->comLivelli->click();
            }
            Digita(1,
                   RigaCorpo(caso.rigLiv, QString::fromLatin1(caso.livello1),
                             QString::fromLatin1(caso.livello2)),
                   "Da Evad.", "-1");
            if (livello && !caso.livelliVisibili) {
                f->comLivelli->click();
            }
        }
        ASSERT_EQ(f->MostraLivelli(), caso.livelliVisibili);
        const QStringList dett = Dett(caso.numRif);
        const QStringList mostrate = RigheMostrate();
        const QString didascalia = f->comLivelli->text();
        a->box->boxes.clear();
        f->ComProsegui->click();
        EXPECT_EQ(a->box->Testi(), QStringList{caso.messaggio});
        EXPECT_EQ(a->finti.testata->numeroChiamate, 0);
        EXPECT_EQ(Dett(caso.numRif), dett);
        EXPECT_EQ(RigheMostrate(), mostrate);
        EXPECT_EQ(f->MostraLivelli(), caso.livelliVisibili);
        EXPECT_EQ(f->comLivelli->text(), didascalia);
        if (*caso.suRiga) {
            const QModelIndex corrente = f->dbgLista[1]->currentIndex();
            EXPECT_EQ(M(1).Testo(corrente.row(), u"RigLiv") + u'|' +
                          M(1).Testo(corrente.row(), u"Livello1") + u'|' +
                          M(1).Testo(corrente.row(), u"Livello2"),
                      caso.suRiga);
            EXPECT_EQ(corrente.column(), Col(1, "Da Evad."));
        }
        f->comLivelli->click();
        f->comLivelli->click();
        EXPECT_EQ(RigheMostrate(), mostrate);
        EXPECT_EQ(Dett(caso.numRif), dett);
        ChiudiForm();
    }
}

// A yes/no value refused ("x") changes nothing in its row: a ticked quote delivered only as a
// whole keeps its flags, its lock and the quantity typed (1 of row 1's 5); an unticked one
// stays as it was.
TEST_P(DigitatiTest, UnSiNoRifiutatoNonCambiaLaRiga) {
    a->db.Esegui("UPDATE PreVenTest SET ConsTotale = 'S' WHERE NumRif = 20");
    struct Caso {
        const char* nome;
        bool spuntato;
        const char* colonna;
        const char* testa;
    };
    const Caso casi[] = {
        {"Sel. di un preventivo spuntato", true, "Sel.", "20|S|S"},
        {"Tutto di un preventivo spuntato", true, "Tutto", "20|S|S"},
        {"Sel. di un preventivo non spuntato", false, "Sel.", "20|N|N"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ApriAttiva(20, 20);
        if (caso.spuntato) {
            Digita(0, 0, "Sel.", "S");
            Digita(1, RigaCorpo(1), "Da Evad.", "1");
        }
        const QStringList dett = Dett();
        const QStringList lock = a->Lock();
        a->box->boxes.clear();
        Digita(0, 0, caso.colonna, "x");
        EXPECT_EQ(a->box->Testi(), QStringList{kSiNo});
        EXPECT_EQ(Teste(), QStringList{caso.testa});
        EXPECT_EQ(Dett(), dett);
        EXPECT_EQ(a->Lock(), lock);
        if (caso.spuntato) {
            EXPECT_EQ(RigaDett(1), "1|N");
        }
        ChiudiForm();
    }
}

}  // namespace
