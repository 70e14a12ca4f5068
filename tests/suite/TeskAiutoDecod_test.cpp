// The desktop lookup component over a small company database: decoding, reading fields by
// code, exchange rates and the list window.
#include "suite/ui/TeskAiutoDecod.h"
#include "common/DbProva.h"
#include "common/RiquadriFinti.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/ui/ProprietaControlli.h"
#include "suite/ui/frmAiuto.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// The background colors handed to Inizializza. ColoreSfondo checks compare the field against them
// for a code found (kOk) and a wrong code (kErrore).
constexpr int32_t kOk = 0x123456;
constexpr int32_t kErrore = 0xFF;

// Three lookups over the tables Monete, Articoli and PianoConti, each with its key columns and
// description column. Moneta also carries NumDec, and Conto has a three-part key plus TipoConto.
// Rates are read from Cambi by Moneta and DataCambio.
CatalogoAiuti Catalogo() {
    return {{
                {"Moneta", "Monete", "Monete", {"Moneta"}, "Descrizione", {"NumDec"}, {}},
                {"Articolo", "Articoli", "Articoli", {"Articolo"}, "Descrizione", {}, {}},
                {"Conto",
                 "Piano dei conti",
                 "PianoConti",
                 {"Gruppo", "Mastro", "Conto"},
                 "Descrizione",
                 {},
                 "TipoConto"},
            },
            {"Cambi", "Moneta", "DataCambio", "Cambio"}};
}

class Componente : public ::testing::Test {
protected:
    // VITE8 is the only item with Inattivo S. The two accounts share Mastro and Conto but differ
    // in Gruppo and TipoConto. USD has two rates, one in January and one in March.
    Componente() : db({"Monete", "Articoli", "PianoConti", "Cambi"}) {
        db.Inserisci("Monete",
                     "Moneta | Descrizione | NumDec | NumDecGest\n"
                     "Euro | Euro | 2 | 4\n"
                     "USD | Dollaro USA | 2 | 5\n"
                     "YEN | Yen giapponese | 0 | 2");
        db.Inserisci("Articoli",
                     "Articolo | Descrizione | Inattivo\n"
                     "VITE6 | Vite M6 | N\n"
                     "VITE8 | Vite M8 | S\n"
                     "DADO6 | Dado M6 | N");
        db.Inserisci("PianoConti",
                     "Gruppo | Mastro | Conto | Descrizione | TipoConto\n"
                     "10 | 01 | 000001 | Rossi Mario | 3\n"
                     "40 | 01 | 000001 | Rossi Forniture | 2");
        db.Inserisci("Cambi",
                     "Moneta | DataCambio | Cambio\n"
                     "USD | 2026-01-02 | 1.08\n"
                     "USD | 2026-03-01 | 1.12");
        // Both are passed as null. The component gets the test connection, the database name, the
        // two colors and the date format.
        QWidget* principale = nullptr;
        OggettoComune* comune = nullptr;
        aiuto.Inizializza(principale, nullptr, comune, &db.Conn(), db.Nome(), kOk, kErrore, "p",
                          "dd/mm/yyyy");
    }

    DbProva db;
    // Declared after db, so it is built after the database and destroyed before it.
    TeskAiutoDecod aiuto{Catalogo()};
    QLineEdit campo;
    QLabel descrizione;
};

// The code matches regardless of case ("usd" finds USD). Decodifica returns true, fills the label,
// and colors the field kOk. The array of names is overwritten in place with the values, and a
// qualified name such as Monete.NumDec is accepted.
TEST_F(Componente, DecodesACodeToItsDescriptionAndFields) {
    campo.setText("usd");
    Variant campi = Variant::Array{"NumDecGest", "Monete.NumDec", "Inesistente"};
    EXPECT_EQ(aiuto.Decodifica("Moneta", &campo, &descrizione, {}, 0, {}, {}, campi, {}),
              Variant(true));
    EXPECT_EQ(descrizione.text(), "Dollaro USA");
    EXPECT_EQ(ColoreSfondo(&campo), kOk);
    ASSERT_EQ(campi.array().size(), 3u);
    EXPECT_EQ(campi.array()[0].intero(), 5);
    EXPECT_EQ(campi.array()[1].intero(), 2);
    // A field the table lacks reads Empty and is never put into the SQL.
    EXPECT_TRUE(campi.array()[2].isEmpty());

    // A single name instead of an array is replaced by its one value.
    Variant uno = "NumDec";
    campo.setText("YEN");
    aiuto.Decodifica("moneta", &campo, &descrizione, {}, 0, {}, {}, uno, {});
    EXPECT_EQ(uno.intero(), 0);
    EXPECT_EQ(descrizione.text(), "Yen giapponese");
}

// An unknown code returns false, shows kDescrizioneInesistente, colors the field kErrore, and
// empties the requested fields.
TEST_F(Componente, AWrongCodeMarksTheFieldAndAnEmptyOneClearsTheDescription) {
    campo.setText("GBP");
    Variant campi = "NumDec";
    EXPECT_EQ(aiuto.Decodifica("Moneta", &campo, &descrizione, {}, 0, {}, {}, campi, {}),
              Variant(false));
    EXPECT_EQ(descrizione.text(), kDescrizioneInesistente);
    EXPECT_EQ(ColoreSfondo(&campo), kErrore);
    EXPECT_TRUE(campi.isEmpty());

    // A code of only spaces counts as empty: false is returned, the label is cleared, and the
    // color goes back to kOk.
    campo.setText("  ");
    EXPECT_EQ(aiuto.Decodifica("Moneta", &campo, &descrizione, {}, 0, {}, {}, campi, {}),
              Variant(false));
    EXPECT_EQ(descrizione.text(), "");
    EXPECT_EQ(ColoreSfondo(&campo), kOk);
}

// The program filter, the last argument, leaves out VITE8 because it is marked inactive. Without a
// filter, the same code decodes.
TEST_F(Componente, TheProgramFilterAndTheAccountKindRestrictTheDecode) {
    campo.setText("VITE8");
    Variant nessuno;
    EXPECT_EQ(aiuto.Decodifica("ArticoloCod", &campo, &descrizione, {}, 0, {}, {}, nessuno,
                               " (ucase(Inattivo)<>'S') "),
              Variant(false));
    EXPECT_EQ(aiuto.Decodifica("Articolo", &campo, &descrizione, {}, 0, {}, {}, nessuno, {}),
              Variant(true));

    // The account is typed in its dashed form. The fourth argument restricts the decode:
    // 40-01-000001 has TipoConto 2, so only 2 finds it.
    campo.setText("40-01-000001");
    EXPECT_EQ(aiuto.Decodifica("Conto", &campo, &descrizione, 3, 0, {}, {}, nessuno, {}),
              Variant(false));
    EXPECT_EQ(aiuto.Decodifica("Conto", &campo, &descrizione, 2, 0, {}, {}, nessuno, {}),
              Variant(true));
    EXPECT_EQ(descrizione.text(), "Rossi Forniture");
    // The undashed ten digits split as 10, 01, 000001, which is Rossi Mario's key.
    campo.setText("1001000001");
    EXPECT_EQ(aiuto.Decodifica("Conto", &campo, &descrizione, "c", 0, {}, {}, nessuno, {}),
              Variant(true));
}

// ApriElenco with a code answers 0 when it is found, -1 when it is not, and 1 on a reading error.
// A lookup name outside the catalog throws ErrDriver.
TEST_F(Componente, ReadsFieldsByCode) {
    Variant codice = "USD";
    QString descr;
    Variant campi = Variant::Array{"NumDec", "NumDecGest"};
    EXPECT_EQ(aiuto.ApriElenco("Moneta", codice, descr, {}, 0, 0, 8, {}, 0, campi, {}).intero(), 0);
    EXPECT_EQ(descr, "Dollaro USA");
    EXPECT_EQ(campi.array()[1].intero(), 5);

    codice = "XXX";
    EXPECT_EQ(aiuto.ApriElenco("Moneta", codice, descr, {}, 0, 0, 8, {}, 0, campi, {}).intero(),
              -1);
    // A reading error (here a condition the database refuses) answers 1.
    codice = "USD";
    EXPECT_EQ(aiuto.ApriElenco("Moneta", codice, descr, {}, 0, 0, 8, {}, 0, campi, "NonEsiste = 1")
                  .intero(),
              1);
    try {
        aiuto.ApriElenco("Sconosciuto", codice, descr, {}, 0, 0, 8, {}, 0, campi, {});
        FAIL() << "a lookup the component does not know";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErrDriver);
    }
}

// The rate in force is the latest DataCambio on or before the date. 15 Feb 2026 takes the 2 Jan
// rate 1.08, and 1 Mar matches its own day for 1.12. A date before every rate returns false and
// leaves cambio at 7. data receives the date of the rate used.
TEST_F(Componente, TheRateInForceAtADate) {
    double cambio = 0;
    Data data;
    EXPECT_EQ(aiuto.Esegui("USD", Data::daGma(2026, 2, 15), cambio, data), Variant(true));
    EXPECT_DOUBLE_EQ(cambio, 1.08);
    EXPECT_EQ(data, Data::daGma(2026, 1, 2));
    EXPECT_EQ(aiuto.Esegui("usd", Data::daGma(2026, 3, 1), cambio, data), Variant(true));
    EXPECT_DOUBLE_EQ(cambio, 1.12);
    cambio = 7;
    EXPECT_EQ(aiuto.Esegui("USD", Data::daGma(2025, 12, 31), cambio, data), Variant(false));
    EXPECT_EQ(cambio, 7);
}

// With RetZeroRec set to 1, a search with no match returns 1 without opening the list. scelto
// becomes 0, and the typed text stays in the field.
TEST_F(Componente, ASearchThatFindsNothingOpensNoListWhenAsked) {
    aiuto.ParametriElenco().ovLeggiPar("RetZeroRec", 1);
    campo.setText("ZZ");
    int16_t scelto = 5;
    EXPECT_EQ(aiuto.MostraAiuto("Moneta", &campo, &descrizione, 113, nullptr, {}, scelto, 0, {}, {})
                  .intero(),
              1);
    EXPECT_EQ(scelto, 0);
    EXPECT_EQ(descrizione.text(), kDescrizioneInesistente);
    EXPECT_EQ(campo.text(), "ZZ");
}

// The rows the open list shows, one text a row, columns joined by "|".
QStringList Righe(QWidget* w) {
    // Expects the window to hold a table named tabElenco with every cell filled.
    auto* tab = w->findChild<QTableWidget*>("tabElenco");
    QStringList r;
    for (int i = 0; i < tab->rowCount(); ++i) {
        QStringList c;
        for (int j = 0; j < tab->columnCount(); ++j) {
            c << tab->item(i, j)->text();
        }
        r << c.join('|');
    }
    return r;
}

// QuandoModale's callback runs once the modal list is shown. "vite" finds both screws and leaves
// out the nut. Return on row 1 picks VITE8, scelto becomes -1, and olColBackOk overrides the ok
// color. The window is hidden afterwards.
TEST_F(Componente, TheListSearchesByKeyAndPutsThePickInTheField) {
    QStringList viste;
    campo.setText("vite");
    QuandoModale([&](QWidget* w) {
        viste = Righe(w);
        auto* tab = w->findChild<QTableWidget*>("tabElenco");
        tab->setCurrentCell(1, 0);
        QTest::keyClick(tab, Qt::Key_Return);
    });
    int16_t scelto = 0;
    aiuto.ParametriRicerca().olColBackOk = 0x00FF00;
    EXPECT_EQ(
        aiuto.MostraAiuto("Articolo", &campo, &descrizione, 113, nullptr, {}, scelto, 0, {}, {})
            .intero(),
        0);
    EXPECT_EQ(viste, (QStringList{"VITE6|Vite M6", "VITE8|Vite M8"}));
    EXPECT_EQ(scelto, -1);
    EXPECT_EQ(campo.text(), "VITE8");
    EXPECT_EQ(descrizione.text(), "Vite M8");
    EXPECT_EQ(ColoreSfondo(&campo), 0x00FF00);
    EXPECT_FALSE(aiuto.FormAiuto().Visible());
}

// The empty field shows all 3 rows. The quote-laden text matches nothing, so 0 rows, rather than
// widening the query. "dado" then narrows to the nut. Annulla leaves scelto at 0 and the field
// empty.
TEST_F(Componente, TypingInTheSearchBoxNeverReachesTheSqlAsText) {
    QStringList primaDopo;
    campo.setText("");
    QuandoModale([&](QWidget* w) {
        primaDopo << QString::number(Righe(w).size());
        auto* cerca = w->findChild<QLineEdit*>("txtCerca");
        QTest::keyClicks(cerca, "' Or '1'='1");
        primaDopo << QString::number(Righe(w).size());
        cerca->clear();
        QTest::keyClicks(cerca, "dado");
        primaDopo << Righe(w).join(',');
        w->findChild<QPushButton*>("comAnnulla")->click();
    });
    int16_t scelto = 0;
    aiuto.MostraAiuto("Articolo", &campo, &descrizione, 116, nullptr, {}, scelto, 0, {}, {});
    EXPECT_EQ(primaDopo, (QStringList{"3", "0", "DADO6|Dado M6"}));
    EXPECT_EQ(scelto, 0);
    EXPECT_EQ(campo.text(), "");
}

// With kind 3 only Rossi Mario is listed. Enter picks the current row, and the field receives the
// key in dashed form.
TEST_F(Componente, AnAccountIsPickedInItsDisplayForm) {
    campo.setText("rossi");
    QStringList viste;
    QuandoModale([&](QWidget* w) {
        viste = Righe(w);
        QTest::keyClick(w->findChild<QTableWidget*>("tabElenco"), Qt::Key_Enter);
    });
    int16_t scelto = 0;
    aiuto.MostraAiuto("Conto", &campo, &descrizione, 114, nullptr, 3, scelto, 0, {}, {});
    EXPECT_EQ(viste, QStringList{"10|01|000001|Rossi Mario"});
    EXPECT_EQ(campo.text(), "10-01-000001");
    EXPECT_EQ(descrizione.text(), "Rossi Mario");
}

// A row added while the window is open shows only after the Aggiorna command, so 3 becomes 4.
// HideFrm then closes the modal loop.
TEST_F(Componente, TheWindowReadsItsListAgainOnCommand) {
    QStringList viste;
    QuandoModale([&](QWidget* w) {
        viste << QString::number(Righe(w).size());
        db.Inserisci("Monete", "Moneta | Descrizione\nCHF | Franco svizzero");
        EXPECT_TRUE(aiuto.FormAiuto().Visible());
        aiuto.FormAiuto().ButtonComando("Aggiorna");
        viste << QString::number(Righe(w).size());
        aiuto.FormAiuto().HideFrm();
    });
    int16_t scelto = 0;
    campo.clear();
    aiuto.MostraAiuto("Moneta", &campo, &descrizione, 116, nullptr, {}, scelto, 0, {}, {});
    EXPECT_EQ(viste, (QStringList{"3", "4"}));
    EXPECT_EQ(scelto, 0);
}

// A reading that fails under the window's own handlers (typing, "A&ggiorna"), here because
// the table went away, is shown with the program's error box; the window stays open with the
// rows it had and reads again once it can.
TEST_F(Componente, ADatabaseErrorUnderTheWindowIsShownAndTheListStaysOpen) {
    // RiquadriRegistrati records each message box. Two are expected: one from typing "v" and one
    // from the Aggiorna button, both while the table is renamed away. Once it is back, "ite8"
    // completes the search text "vite8".
    RiquadriRegistrati riquadri;
    QStringList prima, dopoErrore, dopoRipristino;
    bool aperta = false;
    QuandoModale([&](QWidget* w) {
        prima = Righe(w);
        auto* cerca = w->findChild<QLineEdit*>("txtCerca");
        db.Esegui("ALTER TABLE Articoli RENAME TO ArticoliAltrove");
        QTest::keyClicks(cerca, "v");
        w->findChild<QPushButton*>("comAggiorna")->click();
        dopoErrore = Righe(w);
        aperta = w->isVisible();
        db.Esegui("ALTER TABLE ArticoliAltrove RENAME TO Articoli");
        QTest::keyClicks(cerca, "ite8");
        dopoRipristino = Righe(w);
        w->findChild<QPushButton*>("comAnnulla")->click();
    });
    int16_t scelto = 0;
    campo.clear();
    aiuto.MostraAiuto("Articolo", &campo, &descrizione, 116, nullptr, {}, scelto, 0, {}, {});
    EXPECT_TRUE(aperta);
    EXPECT_EQ(prima.size(), 3);
    EXPECT_EQ(dopoErrore, prima);
    EXPECT_EQ(dopoRipristino, QStringList{"VITE8|Vite M8"});
    EXPECT_EQ(scelto, 0);
    ASSERT_EQ(riquadri.righe.size(), 2) << riquadri.righe.join('\n').toStdString();
    for (const QString& r : riquadri.righe) {
        EXPECT_TRUE(r.startsWith("MSGBOX|&Ok|Errore(3146): ")) << r.toStdString();
    }
}

}  // namespace
