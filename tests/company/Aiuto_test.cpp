// Code lookups on a form, end to end: a form loaded with CaricaMaschera, its fields' keys
// typed with QtTest, the desktop lookup component over a small company database.
#include "MascheraProva.h"
#include "common/DbProva.h"
#include "common/GlobaleProva.h"
#include "common/RiquadriFinti.h"
#include "company/AiutoCampi.h"
#include "company/AiutoUtilPrg.h"
#include "company/CaricaMaschera.h"
#include "company/ContestoAzienda.h"
#include "frame/FunVarie.h"
#include "frame/RisVid.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/ProprietaControlli.h"

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// A form as the program's forms are written: fields of the "txt" array with their description
// labels, lookups on F2 to F5, decoding when a field is left.
class frmProva : public QWidget {
    Q_OBJECT
public:
    // Every field shares the object name "txt" and every label "Lab"; the two are told apart only
    // by the index property, which is the Index that the slots' switches dispatch on.
    frmProva() {
        // Fields 20, 40, 190 and 200 have lookups. Field 60 has only a check when it is left. The
        // tests type into these fields and expect the slots below to react, so each field must
        // exist before CaricaMaschera runs.
        for (int i : {20, 40, 190, 200, 60}) {
            auto* t = new QLineEdit(this);
            t->setObjectName("txt");
            t->setProperty(kProprietaIndice, i);
            m_txt[i] = t;
            auto* l = new QLabel(this);
            l->setObjectName("Lab");
            l->setProperty(kProprietaIndice, i);
            m_lab[i] = l;
        }
        setWindowTitle("Prova");
        CaricaMaschera(this, false, true, false);
    }
    // Uses map::at, so an index the constructor did not build throws std::out_of_range rather than
    // yielding null.
    QLineEdit* txt(int i) { return m_txt.at(i); }
    QLabel* Lab(int i) { return m_lab.at(i); }

public slots:
    // For the account field, the code is reformatted on entry. In the test, "10-01-000002" becomes
    // "1001000002", and all of that text is selected.
    void txt_GotFocus(int Index) {
        SelezionaTesto(this);
        if (Index == 40) {
            FormattaConto(txt(40));
        }
        ColoraCampiMaschera(txt(Index));
    }
    void txt_KeyUp(int Index, int KeyCode, int Shift) {
        // The tests show that F6 and Shift+F2 fail TastoAiuto. Field 60 passes the range check but
        // falls to the default case, so it opens no list either.
        if (!TastoAiuto(KeyCode, Shift) || Index < 20 || Index > 210) {
            return;
        }
        int16_t scelto = 0;
        const auto tasto = static_cast<int16_t>(KeyCode);
        switch (Index) {
            case 20:
                // The filter keeps the list to documents of type P: F5 lists PRE and PRV but not
                // FAT, whose type is F.
                PrepAiuto("FattDocumento", txt(20), Lab(20), tasto, {}, scelto, {}, 0,
                          "tipo=" + UtilDbase::FormattaSql("P"));
                break;
            case 40:
                // The "3" limits the list to TipoConto 3. Searching "rossi" shows the two group-10
                // accounts but not Rossi Forniture, which has type 2.
                PrepAiuto("Conto", txt(40), Lab(40), tasto, "3", scelto);
                break;
            case 190:
                PrepAiuto("Moneta", txt(190), Lab(190), tasto, {}, scelto);
                break;
            case 200:
                PrepAiuto("Articolo", txt(200), Lab(200), tasto, {}, scelto);
                break;
            default:
                break;
        }
    }
    void txt_LostFocus(int Index) {
        // The colour is restored before decoding so that a failed decode can leave its error
        // colour. In the reverse order, the error mark would be wiped at once.
        RipristinaColoreCampo(txt(Index));
        switch (Index) {
            case 20:
                DecodCodice("FattDocumento", txt(20), Lab(20), {}, 0, 0, {}, nullptr,
                            "tipo=" + UtilDbase::FormattaSql("P"));
                break;
            case 40:
                // Only this case and 190 store a result. The tests read true after a successful
                // decode and false after a missing code or a cancelled list.
                risposta = DecodConto(txt(40), Lab(40), -1, 3, nullptr, -1);
                break;
            case 190:
                risposta = DecodCodice("Moneta", txt(190), Lab(190));
                break;
            case 200:
                DecodCodice("Articolo", txt(200), Lab(200));
                break;
            case 60:
                // The tests show that this field marks 31/12/1899 with the error colour and
                // rewrites 1/1/1900 as 01/01/1900.
                ControllaCampo(txt(60), -2, 1);
                break;
            default:
                break;
        }
    }

public:
    // Keeps the last value written by cases 40 and 190. Leaving the other fields does not touch
    // it.
    Variant risposta;

private:
    std::map<int, QLineEdit*> m_txt;
    std::map<int, QLabel*> m_lab;
};

// What an open list showed: its caption, its columns and its rows.
struct ElencoVisto {
    // Stays false unless the guard found a modal widget while the action ran.
    bool aperto = false;
    QString titolo;
    QStringList colonne;
    QStringList righe;  // the code of each row
    QString campo;      // the code field's text while the list was open
};

// The members are built in declaration order: the database first, then the context, then the form,
// which therefore loads under that context. The constructor body then adds the rows and brings up
// the lookup component.
class Aiuto : public ::testing::Test {
protected:
    // The tables hold three currencies, three articles, two P documents plus one F document, and
    // three accounts, two of them of type 3.
    Aiuto() : db({"Monete", "Articoli", "FattDocumenti", "PianoConti"}) {
        db.Inserisci("Monete",
                     "Moneta | Descrizione | NumDec | Cee\n"
                     "Euro | Euro | 2 | S\n"
                     "USD | Dollaro USA | 2 | N\n"
                     "YEN | Yen giapponese | 0 | N");
        db.Inserisci("Articoli",
                     "Articolo | Descrizione\n"
                     "VITE6 | Vite M6\n"
                     "DADO6 | Dado M6\n"
                     "DADO8 | Dado M8");
        db.Inserisci("FattDocumenti",
                     "FattDocumento | Descrizione | Tipo\n"
                     "PRE | Preventivo | P\n"
                     "PRV | Preventivo rapido | P\n"
                     "FAT | Fattura | F");
        db.Inserisci("PianoConti",
                     "Gruppo | Mastro | Conto | Descrizione | TipoConto\n"
                     "10 | 01 | 000001 | Rossi Mario | 3\n"
                     "10 | 01 | 000002 | Rossini Gioacchino | 3\n"
                     "40 | 01 | 000001 | Rossi Forniture | 2");
        // The component is created, its lookup object is taken, and then that object is
        // initialised over the test's connection. The lookup window is read only after
        // Inizializza.
        gUtilPrg = std::make_unique<scTeskUtilPrg>();
        gAiuto = &gUtilPrg->ogTeskAiuti();
        QWidget* principale = nullptr;
        OggettoComune* comune = nullptr;
        gAiuto->Inizializza(principale, gMenuClient, comune, &db.Conn(), db.Nome(), glColFinestra,
                            glColErrore, "p", "dd/mm/yyyy");
        gFrmAiuto = &gAiuto->FormAiuto();
        f.show();
        f.activateWindow();
        // QTest key clicks go to the focused widget, so the form must be active before any test
        // types into it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    // Runs `azione`; the list it opens is read and then closed by `chiudi`.
    ElencoVisto ConElenco(const std::function<void()>& azione,
                          const std::function<void(QWidget*)>& chiudi) {
        ElencoVisto visto;
        // The timer is started before the action because the action blocks inside the modal list's
        // event loop. The timer fires inside that loop, which is the only point where the list can
        // be read.
        QTimer guardia;
        guardia.setSingleShot(true);
        QObject::connect(&guardia, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) {
                // No modal widget yet: polls again every 5 ms until one appears.
                guardia.start(5);
                return;
            }
            visto.aperto = true;
            visto.titolo = w->windowTitle();
            auto* tab = w->findChild<QTableWidget*>("tabElenco");
            for (int c = 0; c < tab->columnCount(); ++c) {
                visto.colonne << tab->horizontalHeaderItem(c)->text();
            }
            // The row's code is every column left of "Descrizione". For accounts, "10", "01" and
            // "000001" join into "10|01|000001". Without that column, indexOf gives -1 and each
            // code is empty.
            const int descrizione = static_cast<int>(visto.colonne.indexOf("Descrizione"));
            for (int r = 0; r < tab->rowCount(); ++r) {
                QStringList codice;
                for (int c = 0; c < descrizione; ++c) {
                    codice << tab->item(r, c)->text();
                }
                visto.righe << codice.join('|');
            }
            // Captured while the list is still open, so a test can see what text the search ran on
            // before the field changes.
            visto.campo = campoOsservato ? campoOsservato->text() : QString();
            // Closing the list lets the blocked action return.
            chiudi(w);
        });
        guardia.start(5);
        azione();
        // A list that never opened leaves the guard running: it goes with this scope.
        return visto;
    }
    static void Annulla(QWidget* w) { w->findChild<QPushButton*>("comAnnulla")->click(); }
    // Selects the row and confirms with Return. In the tests, this fills the field with the row's
    // code and the label with its description.
    static void Scegli(QWidget* w, int riga) {
        auto* tab = w->findChild<QTableWidget*>("tabElenco");
        tab->setCurrentCell(riga, 0);
        QTest::keyClick(tab, Qt::Key_Return);
    }
    // The tests use Return to leave a field. Afterwards, that field's LostFocus decoding has run.
    void Lascia(QLineEdit* campo) {
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_Return);
    }

    MascheraProva prova;
    DbProva db;
    // The form, like the program's, works in the context in force: this one.
    ContestoMaschera ctx{prova};
    frmProva f;
    // Null except in the account tests, which record the field's text while the list is open.
    QLineEdit* campoOsservato = nullptr;
    // The program's lookup component, made above over the test's database: released before
    // the database goes, and the frame's references to it put back as they were.
    GlobaleProva<std::unique_ptr<scTeskUtilPrg>> utilPrg{gUtilPrg, nullptr};
    GlobaleProva<TeskAiuto*> componente{gAiuto, nullptr};
    GlobaleProva<FinestraAiuto*> finestraAiuto{gFrmAiuto, nullptr};
};

TEST_F(Aiuto, FunctionKeysOpenTheFieldsList) {
    struct Caso {
        int indice;
        Qt::Key tasto;
        const char* testo;
        const char* titolo;
        QStringList righe;
    };
    const Caso casi[] = {
        {190, Qt::Key_F2, "u", "Monete", {"USD"}},                  // codes beginning with it
        {200, Qt::Key_F3, "dado", "Articoli", {"DADO6", "DADO8"}},  // descriptions holding it
        {190, Qt::Key_F4, "e", "Monete", {"Euro", "YEN"}},          // codes or descriptions
        {20, Qt::Key_F5, "x", "Tipi documento", {"PRE", "PRV"}},    // all, under the filter
        {40, Qt::Key_F3, "rossi", "Piano dei conti", {"10|01|000001", "10|01|000002"}},
    };
    // One form serves every case. Each case sets the text, gives the field focus, presses the key
    // and cancels the list, so no case leaves a list open for the next.
    for (const Caso& c : casi) {
        f.txt(c.indice)->setText(c.testo);
        f.txt(c.indice)->setFocus();
        const ElencoVisto v =
            ConElenco([&] { QTest::keyClick(f.txt(c.indice), c.tasto); }, Annulla);
        EXPECT_TRUE(v.aperto) << c.indice;
        EXPECT_EQ(v.titolo, c.titolo);
        // The rows are compared in their order as shown in the list.
        EXPECT_EQ(v.righe, c.righe) << c.indice << " " << c.testo;
    }
}

TEST_F(Aiuto, OtherKeysAndShiftOpenNothing) {
    f.txt(190)->setFocus();
    for (auto [tasto, mod] :
         {std::pair{Qt::Key_F6, Qt::NoModifier}, std::pair{Qt::Key_F2, Qt::ShiftModifier}}) {
        const ElencoVisto v = ConElenco([&] { QTest::keyClick(f.txt(190), tasto, mod); }, Annulla);
        EXPECT_FALSE(v.aperto);
    }
    f.txt(60)->setFocus();
    // Field 60 has focus and a lookup key, yet it has no lookup case.
    EXPECT_FALSE(ConElenco([&] { QTest::keyClick(f.txt(60), Qt::Key_F2); }, Annulla).aperto);
}

TEST_F(Aiuto, TheDotsButtonOpensTheListAsF2) {
    f.txt(200)->setText("VITE");
    const ElencoVisto v =
        ConElenco([&] { LanciaHelpCampo(&f, 200, 113); }, [](QWidget* w) { Scegli(w, 0); });
    EXPECT_EQ(v.righe, QStringList{"VITE6"});
    EXPECT_EQ(f.txt(200)->text(), "VITE6");
    EXPECT_EQ(f.Lab(200)->text(), "Vite M6");
}

TEST_F(Aiuto, ACodeTypedDecodesToItsDescriptionWhenTheFieldIsLeft) {
    f.txt(190)->setFocus();
    // Typed lowercase, "usd" still decodes to the USD row.
    QTest::keyClicks(f.txt(190), "usd");
    QTest::keyClick(f.txt(190), Qt::Key_Return);
    EXPECT_EQ(f.Lab(190)->text(), "Dollaro USA");
    EXPECT_EQ(f.risposta, Variant(true));
    EXPECT_EQ(ColoreSfondo(f.txt(190)), glColFinestra);
}

TEST_F(Aiuto, AWrongCodeMarksTheField) {
    f.txt(190)->setFocus();
    // GBP is not in Monete.
    QTest::keyClicks(f.txt(190), "GBP");
    QTest::keyClick(f.txt(190), Qt::Key_Return);
    EXPECT_EQ(f.Lab(190)->text(), "** INESISTENTE **");
    EXPECT_EQ(f.risposta, Variant(false));
    EXPECT_EQ(ColoreSfondo(f.txt(190)), glColErrore);
    // Corrected, it passes again.
    f.txt(190)->setText("YEN");
    Lascia(f.txt(190));
    EXPECT_EQ(f.Lab(190)->text(), "Yen giapponese");
    EXPECT_EQ(ColoreSfondo(f.txt(190)), glColFinestra);
}

TEST_F(Aiuto, CancellingAListLeavesTheFieldAsItWas) {
    f.txt(190)->setText("u");
    f.Lab(190)->setText("prima");
    f.txt(190)->setFocus();
    const ElencoVisto v = ConElenco([&] { QTest::keyClick(f.txt(190), Qt::Key_F2); },
                                    [](QWidget* w) {
                                        auto* cerca = w->findChild<QLineEdit*>("txtCerca");
                                        // Typing in the list's search box and then pressing Escape
                                        // must not reach the field or its label.
                                        QTest::keyClicks(cerca, "yen");
                                        QTest::keyClick(w, Qt::Key_Escape);
                                    });
    EXPECT_TRUE(v.aperto);
    EXPECT_EQ(f.txt(190)->text(), "u");
    EXPECT_EQ(f.Lab(190)->text(), "prima");
}

TEST_F(Aiuto, AMissingAccountSearchesWhatWasTypedAndCancelRestoresTheText) {
    // With "C", a missing account opens the list instead of only failing.
    ctx.az.gsDecodHelpAbil = "C";
    campoOsservato = f.txt(40);
    f.txt(40)->setFocus();
    f.txt(40)->setText("10 01");
    const ElencoVisto v = ConElenco([&] { QTest::keyClick(f.txt(40), Qt::Key_Return); }, Annulla);
    EXPECT_TRUE(v.aperto);
    EXPECT_EQ(v.campo, "10 01");  // the search runs on the typed text
    EXPECT_EQ(v.righe, (QStringList{"10|01|000001", "10|01|000002"}));
    // After the cancel, the field keeps the typed code in its dashed form and the decode reports
    // false.
    EXPECT_EQ(f.txt(40)->text(), "10-01");
    EXPECT_EQ(f.risposta, Variant(false));
}

TEST_F(Aiuto, AMissingAccountFoundByNameIsPickedInDisplayForm) {
    ctx.az.gsDecodHelpAbil = "C";
    campoOsservato = f.txt(40);
    f.txt(40)->setText("rossini");
    // By code nothing begins with "rossini": the search goes on by description.
    const ElencoVisto v = ConElenco([&] { Lascia(f.txt(40)); }, [](QWidget* w) { Scegli(w, 0); });
    EXPECT_EQ(v.righe, QStringList{"10|01|000002"});
    EXPECT_EQ(f.txt(40)->text(), "10-01-000002");
    EXPECT_EQ(f.Lab(40)->text(), "Rossini Gioacchino");
    EXPECT_EQ(f.risposta, Variant(true));
    // Entering the field again shows the code in its editing form.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.txt(190)->setFocus();
    f.txt(40)->setFocus();
    EXPECT_EQ(f.txt(40)->text(), "1001000002");
    EXPECT_EQ(f.txt(40)->selectedText(), "1001000002");
}

TEST_F(Aiuto, ASettingNamingAMissingColumnIsIgnored) {
    // The setting names extra columns for the currency list. "Inesistente" is dropped, the spaces
    // around names do not stop a match, and the rest follow Moneta and Descrizione in the given
    // order.
    prova.Personal("Help", "MonetaCampi", "Cee, Inesistente ,NumDec");
    f.txt(190)->setFocus();
    const ElencoVisto v = ConElenco([&] { QTest::keyClick(f.txt(190), Qt::Key_F5); }, Annulla);
    EXPECT_EQ(v.colonne, (QStringList{"Moneta", "Descrizione", "Cee", "NumDec"}));
    EXPECT_EQ(v.righe, (QStringList{"Euro", "USD", "YEN"}));
}

TEST_F(Aiuto, DateFieldsAreCheckedWhenLeft) {
    f.txt(60)->setText("31/12/1899");
    Lascia(f.txt(60));
    EXPECT_EQ(ColoreSfondo(f.txt(60)), glColErrore);
    f.txt(60)->setText("1/1/1900");
    Lascia(f.txt(60));
    EXPECT_EQ(f.txt(60)->text(), "01/01/1900");
    EXPECT_EQ(ColoreSfondo(f.txt(60)), glColFinestra);
}

}  // namespace

#include "Aiuto_test.moc"
