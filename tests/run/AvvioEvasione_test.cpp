// The start of a run from "&Ok": the checks in their order, the copy into the engine, the
// retail-receipt set-up check, the rates of the foreign currencies and the hand-over of a
// manual run.
#include "AvvioProva.h"
#include "common/NumeroErrore.h"
#include "run/SelezioneManuale.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <functional>
#include <vector>

namespace {

// The message shared by every case whose reference or document date bound falls after the evasion
// date, and by the case showing dates are checked before the article range.
const QString kSuccessiva = QStringLiteral(
    "Non si possono evadere Preventivi con data documento successiva alla data evasione");
// Compared whole against the text of the one box the retail-receipt run may show, line break
// included.
const QString kDomandaMagazzino = QStringLiteral(
    "Attenzione questa evasione non farà lo scarico degli articoli di magazzino.\r\nVuoi "
    "Continuare?");

// Each TEST_F gets its own AvvioProva, so boxes, start counts and the form's engine of one test
// never reach another.
class AvvioEvasioneTest : public ::testing::Test {
protected:
    AvvioProva p;
};

// Each form state gives the message of the first check it fails, or starts the run ("").
TEST(AvvioEvasioneCasi, IControlliNelLoroOrdine) {
    // A case: the name its failures are traced with, the change made to the default values, and
    // the one message expected, where an empty text means the start must happen with no message at
    // all.
    struct Caso {
        const char* nome;
        std::function<void(ValoriAvvio&)> cambia;
        QString atteso;
    };
    // Builds a change that overwrites the listed text fields; the pairs are copied into a vector
    // because the initializer_list's array does not outlive this call, while the returned lambda
    // does.
    const auto campi = [](std::initializer_list<std::pair<int, const char*>> lista) {
        return [c = std::vector<std::pair<int, const char*>>(lista)](ValoriAvvio& v) {
            for (const auto& [i, t] : c) {
                v.txt[i] = QString::fromUtf8(t);
            }
        };
    };
    // Every case starts from AvvioProva::Valori(), which passes all checks ("tutto a posto"), so
    // each row changes only what it tests. Date bounds worked out from the messages: 15/03/2025
    // passes, 31/12/2024 is before the fiscal year, 01/01/2028 after it, 01/07/2026 after the
    // working date 30/06/2026. Ranges are compared as values: 02/04/2026 to 01/05/2026 passes
    // though "02" sorts after "01" as text, and 9 to 10 passes though "9" sorts after "10".
    const Caso casi[] = {
        {"tutto a posto", [](ValoriAvvio&) {}, ""},
        {"regime del margine diverso", [](ValoriAvvio& v) { v.msRegMargPre = "S"; },
         "Tipi documento con diversa gestione del regime del margine"},
        // The margin check comes first: even without an evasion date.
        {"margine prima della data",
         [](ValoriAvvio& v) {
             v.msRegMargEva = "S";
             v.txt[kCampoDataEva].clear();
         },
         "Tipi documento con diversa gestione del regime del margine"},
        {"margine uguale senza badare alle maiuscole",
         [](ValoriAvvio& v) {
             v.msRegMargPre = "s";
             v.msRegMargEva = "S";
         },
         ""},
        {"data evasione vuota", campi({{kCampoDataEva, ""}}), "La data evasione è obbligatoria"},
        {"data evasione che non è una data", campi({{kCampoDataEva, "31/02/2026"}}),
         "Data Errata o Campo Errato"},
        {"esercizio: anno prima ammesso", campi({{kCampoDataEva, "15/03/2025"}}), ""},
        {"esercizio: precedente", campi({{kCampoDataEva, "31/12/2024"}}),
         "Data evasione precedente all'esercizio"},
        {"esercizio: successivo", campi({{kCampoDataEva, "01/01/2028"}}),
         "Data evasione successiva all'esercizio"},
        {"tipo preventivo vuoto", campi({{kCampoTipoDocPrev, ""}}),
         "Vanno specificati i due tipi di documento"},
        {"tipo preventivo vuoto anche con corrispettivo",
         [](ValoriAvvio& v) {
             // The empty quote type wins over the retail-receipt pairing, which on its own
             // ("corrispettivo senza tipo di evasione") would pass.
             v.txt[kCampoTipoDocPrev].clear();
             v.txt[kCampoDocEva].clear();
             v.corrispettivo = true;
         },
         "Vanno specificati i due tipi di documento"},
        {"corrispettivo con tipo di evasione", [](ValoriAvvio& v) { v.corrispettivo = true; },
         "Per evadere con corrispettivo è necessario sbiancare il Doc. di evasione"},
        {"tipo di evasione vuoto senza corrispettivo", campi({{kCampoDocEva, ""}}),
         "E' possibile avere il Doc. di evasione sbiancato solo con l'evasione con "
         "corrispettivo"},
        {"corrispettivo senza tipo di evasione",
         [](ValoriAvvio& v) {
             // An empty evasion type together with a retail receipt is the only pairing of the two
             // that passes: either one alone fails in the two cases above.
             v.txt[kCampoDocEva].clear();
             v.corrispettivo = true;
         },
         ""},
        {"evasione dopo la data di lavoro", campi({{kCampoDataEva, "01/07/2026"}}),
         "La data evasione non può essere sucessiva a 30/06/2026"},
        // The working date is checked before the ranges.
        {"data di lavoro prima dei clienti",
         campi({{kCampoDataEva, "01/07/2026"},
                {kCampoCliDa, "01-01-000002"},
                {kCampoCliA, "01-01-000001"}}),
         "La data evasione non può essere sucessiva a 30/06/2026"},
        {"clienti al contrario",
         campi({{kCampoCliDa, "01-01-000002"}, {kCampoCliA, "01-01-000001"}}),
         "Si prega di inserire i codici cliente in ordine crescente"},
        {"clienti con un estremo aperto", campi({{kCampoCliDa, "01-01-000002"}}), ""},
        {"riferimento dal dopo l'evasione", campi({{kCampoDataRifDa, "01/07/2026"}}), kSuccessiva},
        {"riferimento al dopo l'evasione", campi({{kCampoDataRifA, "01/07/2026"}}), kSuccessiva},
        // The dates are checked against the evasion date before the article range.
        {"riferimento prima degli articoli",
         campi({{kCampoDataRifDa, "01/07/2026"}, {kCampoArticoloDa, "B"}, {kCampoArticoloA, "A"}}),
         kSuccessiva},
        {"articoli al contrario", campi({{kCampoArticoloDa, "B"}, {kCampoArticoloA, "a"}}),
         "Si prega di inserire i codici articolo in ordine crescente"},
        {"articoli uguali senza badare alle maiuscole",
         campi({{kCampoArticoloDa, "art1"}, {kCampoArticoloA, "ART1"}}), ""},
        {"consegna al contrario",
         campi({{kCampoDataConsDa, "10/05/2026"}, {kCampoDataConsA, "01/05/2026"}}),
         "Si prega di inserire le date di consegna in ordine crescente"},
        {"consegna in ordine di data, non di testo",
         campi({{kCampoDataConsDa, "02/04/2026"}, {kCampoDataConsA, "01/05/2026"}}), ""},
        {"riferimento al contrario",
         campi({{kCampoDataRifDa, "10/05/2026"}, {kCampoDataRifA, "01/05/2026"}}),
         "Si prega di inserire le date di inserimento in ordine crescente"},
        // An empty "al:" takes the evasion date first: the range is then in order.
        {"riferimento al vuoto", campi({{kCampoDataRifDa, "10/05/2026"}}), ""},
        {"numeri di riferimento al contrario",
         campi({{kCampoNumRifDa, "10"}, {kCampoNumRifA, "9"}}),
         "Si prega di inserire i numeri di inserimento in ordine crescente"},
        {"numeri in ordine di numero, non di testo",
         campi({{kCampoNumRifDa, "9"}, {kCampoNumRifA, "10"}}), ""},
        {"documento dal dopo l'evasione", campi({{kCampoDataDocDa, "01/07/2026"}}), kSuccessiva},
        {"documento al dopo l'evasione", campi({{kCampoDataDocA, "01/07/2026"}}), kSuccessiva},
        {"date documento al contrario",
         campi({{kCampoDataDocDa, "10/05/2026"}, {kCampoDataDocA, "01/05/2026"}}),
         "Si prega di inserire le date di Preventivi in ordine crescente"},
        {"numeri documento al contrario", campi({{kCampoNumDocDa, "10"}, {kCampoNumDocA, "9"}}),
         "Si prega di inserire i numeri documento in ordine crescente"},
        {"numeri documento: il primo controllo fallito vince",
         campi({{kCampoNumRifDa, "5"},
                {kCampoNumRifA, "4"},
                {kCampoNumDocDa, "10"},
                {kCampoNumDocA, "9"}}),
         "Si prega di inserire i numeri di inserimento in ordine crescente"},
        // A field its check left red is told only after every range check.
        {"campo in errore", [](ValoriAvvio& v) { v.campoErrato = [] { return true; }; },
         "Data Errata o Campo Errato"},
        {"campo in errore dopo la data obbligatoria",
         [](ValoriAvvio& v) {
             v.txt[kCampoDataEva].clear();
             v.campoErrato = [] { return true; };
         },
         "La data evasione è obbligatoria"},
        {"campo in errore dopo gli intervalli",
         [&campi](ValoriAvvio& v) {
             campi({{kCampoNumDocDa, "10"}, {kCampoNumDocA, "9"}})(v);
             v.campoErrato = [] { return true; };
         },
         "Si prega di inserire i numeri documento in ordine crescente"},
        {"nessun campo in errore", [](ValoriAvvio& v) { v.campoErrato = [] { return false; }; },
         ""},
    };
    // Cases run in order in one test; a failure names its case through the trace.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A fresh AvvioProva per case, so the start count and messages of one case cannot mask
        // another's.
        AvvioProva prova;
        ValoriAvvio v = AvvioProva::Valori();
        c.cambia(v);
        const bool avviato = prova.Ok(v);
        // A passing case must start exactly once with no box; a failing one must not start and
        // must show exactly its message, so a second message also fails the case.
        if (c.atteso.isEmpty()) {
            EXPECT_TRUE(avviato);
            EXPECT_EQ(prova.avvii, 1);
            EXPECT_EQ(prova.Messaggi(), QStringList{});
        } else {
            EXPECT_FALSE(avviato);
            EXPECT_EQ(prova.avvii, 0);
            EXPECT_EQ(prova.Messaggi(), QStringList{c.atteso});
        }
    }
}

TEST_F(AvvioEvasioneTest, SenzaParametriDellEsercizioLaDataNonPassa) {
    // Without this host parameter the default values, which otherwise start, are refused with the
    // fiscal-year message.
    p.a.host.parametri.remove("Mag.DataFine");
    ValoriAvvio v = AvvioProva::Valori();
    EXPECT_FALSE(p.Ok(v));
    EXPECT_EQ(p.Messaggi(),
              QStringList{"Data evasione di un esercizio errato (O errore nel controllo data "
                          "esercizio)"});
}

// The stock warning of a retail-receipt run whose quote type has no return reason, in a
// company with a warehouse: "&No" ends, "&Si" goes on to the start.
TEST(AvvioEvasioneCasi, AvvisoDiMagazzinoDelCorrispettivo) {
    // A case: the company's Ditta.InstMaga value, the quote type's return reason, the button index
    // the box answers with, whether the warning must appear, and whether the run starts. From the
    // rows: "S" and "s" both ask; "N" or a reason "RIE" skip the question; of the answers tried,
    // only 1 ("&Si") starts, while 2 and 0 end it.
    struct Caso {
        const char* instMaga;
        const char* causale;
        int risposta;
        bool domanda, avviato;
    } casi[] = {
        {"S", "", 2, true, false},    {"s", "", 1, true, true},  {"N", "", 2, false, true},
        {"S", "RIE", 2, false, true}, {"S", "", 0, true, false},
    };
    for (const Caso& c : casi) {
        // The trace joins the three inputs, e.g. "S" + "" + "2" gives "S2" for the first row.
        SCOPED_TRACE(std::string(c.instMaga) + c.causale + std::to_string(c.risposta));
        AvvioProva prova;
        prova.a.host.parametri.insert("Ditta.InstMaga", QString::fromLatin1(c.instMaga));
        // Every box of this case gets the same answer; the size check below catches a second box.
        prova.a.box->risposta = [&](const ArgomentiMsgCom&) { return c.risposta; };
        ValoriAvvio v = AvvioProva::Valori();
        // Empty evasion type with a retail receipt is the one retail pairing the checks accept, so
        // the warning is the only thing left to decide the start.
        v.txt[kCampoDocEva].clear();
        v.corrispettivo = true;
        v.msMagCausaleRientro = QString::fromLatin1(c.causale);
        EXPECT_EQ(prova.Ok(v), c.avviato);
        EXPECT_EQ(prova.avvii, c.avviato ? 1 : 0);
        if (c.domanda) {
            // ASSERT stops the case before boxes[0] is read on an empty list.
            ASSERT_EQ(prova.a.box->boxes.size(), 1u);
            EXPECT_EQ(prova.a.box->boxes[0].testo, kDomandaMagazzino);
            EXPECT_EQ(prova.a.box->boxes[0].pulsanti, (QStringList{"&Si", "&No"}));
        } else {
            EXPECT_TRUE(prova.a.box->boxes.empty());
        }
    }
}

TEST_F(AvvioEvasioneTest, IlMotoreNasceDopoIlPrimoControlloEPoiRestaLoStesso) {
    ValoriAvvio v = AvvioProva::Valori();
    v.msRegMargPre = QStringLiteral("S");
    // Refused at the first check, before any engine is made: the form still holds none.
    EXPECT_FALSE(p.Ok(v));
    EXPECT_EQ(p.avvio.Motore(), nullptr);

    v = AvvioProva::Valori();
    ASSERT_TRUE(p.Ok(v));
    const std::shared_ptr<scEvaPrev> primo = p.avvio.Motore();
    ASSERT_NE(primo, nullptr);
    v = AvvioProva::Valori();
    ASSERT_TRUE(p.Ok(v));
    // A later accepted start reuses the same shared engine instead of building a new one.
    EXPECT_EQ(p.avvio.Motore(), primo);
}

// A refused start leaves in the engine only the evasion date and its year.
TEST_F(AvvioEvasioneTest, UnRifiutoScriveSoloDataEAnno) {
    ValoriAvvio v = AvvioProva::Valori();
    ASSERT_TRUE(p.Ok(v));
    scEvaPrev& e = *p.avvio.Motore();

    // A start that passes the date checks (15/03/2025 lies in the accepted year range) and is
    // refused later by the reversed document numbers 10 to 9.
    v = AvvioProva::Valori();
    v.txt[kCampoDataEva] = QStringLiteral("15/03/2025");
    // PRX passes its own check yet is not copied: the engine keeps PRE from the first start.
    v.txt[kCampoTipoDocPrev] = QStringLiteral("PRX");
    v.txt[kCampoNumDocDa] = QStringLiteral("10");
    v.txt[kCampoNumDocA] = QStringLiteral("9");
    EXPECT_FALSE(p.Ok(v));
    EXPECT_EQ(e.otDataEvasione, Data::daGma(2025, 3, 15));
    EXPECT_EQ(e.oiAnno, 2025);
    EXPECT_EQ(e.osFattDocPre, u"PRE");
    // The document bound stays at what the first, default start left, not 10.
    EXPECT_EQ(e.olNumDocDa, 0);
    // The empty "al:" took the evasion date all the same.
    EXPECT_EQ(v.Testo(kCampoDataRifA), u"15/03/2025");
}

TEST_F(AvvioEvasioneTest, OgniCampoVaNelMotore) {
    ValoriAvvio v;
    v.txt = {{kCampoDataEva, "30/06/2026"},
             {kCampoTipoDocPrev, "PRE"},
             {kCampoDocEva, "FAT"},
             {kCampoCliDa, "01-01-000001"},
             {kCampoCliA, "01-01-000002"},
             {kCampoDataRifDa, "1/3/26"},
             {kCampoDataRifA, ""},
             {kCampoNumRifDa, " 2 "},
             {kCampoNumRifA, "7"},
             {kCampoDataDocDa, "02/03/2026"},
             {kCampoDataDocA, "20/03/2026"},
             {kCampoNumDocDa, "101"},
             {kCampoNumDocA, "109"},
             {kCampoPrefDoc, "M"},
             {kCampoPerIvaMese, "6"},
             {kCampoPerIvaAnno, "2026"},
             {kCampoMoneta, "USD"},
             {kCampoArticoloDa, "ART1"},
             {kCampoArticoloA, "MAGLIA"},
             {kCampoDataConsDa, "01/04/2026"},
             {kCampoDataConsA, "31/05/2026"},
             {kCampoInDesc, "Sedie"}};
    v.suDispon = true;
    v.creaAcq = 2;
    v.msRegMargPre = QStringLiteral("N");
    // "N" against "n" passes the margin check, which ignores case; the engine holds "N".
    v.msRegMargEva = QStringLiteral("n");
    v.miSplitPay = 2;
    v.osKeySec = QStringLiteral("K9");
    ASSERT_TRUE(p.Ok(v));
    const scEvaPrev& e = *p.avvio.Motore();
    // Not a manual start, and no retail receipt chosen: both flags are false.
    EXPECT_FALSE(e.obEvasManule);
    EXPECT_EQ(e.otDataEvasione, Data::daGma(2026, 6, 30));
    EXPECT_EQ(e.oiAnno, 2026);
    EXPECT_EQ(e.osFattDocPre, u"PRE");
    EXPECT_EQ(e.osTipoDocEva, u"FAT");
    EXPECT_FALSE(e.obEvACorrisp);
    EXPECT_EQ(e.osCliDa, u"01-01-000001");
    EXPECT_EQ(e.osCliA, u"01-01-000002");
    EXPECT_EQ(e.osArticoloDa, u"ART1");
    EXPECT_EQ(e.osArticoloA, u"MAGLIA");
    EXPECT_EQ(e.ovDataConsDa.data(), Data::daGma(2026, 4, 1));
    EXPECT_EQ(e.ovDataConsA.data(), Data::daGma(2026, 5, 31));
    EXPECT_EQ(e.ovDataRifDa.data(), Data::daGma(2026, 3, 1));
    EXPECT_EQ(e.ovDataRifA.data(), Data::daGma(2026, 6, 30));
    EXPECT_EQ(e.olNumRifDa, 2);
    EXPECT_EQ(e.olNumRifA, 7);
    EXPECT_EQ(e.ovDataDocDa.data(), Data::daGma(2026, 3, 2));
    EXPECT_EQ(e.ovDataDocA.data(), Data::daGma(2026, 3, 20));
    EXPECT_EQ(e.olNumDocDa, 101);
    EXPECT_EQ(e.olNumDocA, 109);
    EXPECT_EQ(e.oiPerIvaMese, 6);
    EXPECT_EQ(e.oiPerIvaAnno, 2026);
    EXPECT_EQ(e.osInDesc, u"Sedie");
    EXPECT_TRUE(e.obSuDispon);
    EXPECT_EQ(e.osPrefDoc, u"M");
    EXPECT_EQ(e.osMoneta, u"USD");
    EXPECT_EQ(e.osRegimeMargine, u"N");
    EXPECT_EQ(e.oiCreAcq, 2);
    EXPECT_EQ(e.oiSplitPay, 2);

    // Empty dates and numbers: no bound. No purchase option selected: the last one stays.
    v = AvvioProva::Valori();
    // Second start on the same engine: the cleared bound must overwrite the 2 the first start
    // wrote.
    v.txt[kCampoNumRifDa].clear();
    // -1 means no purchase option is selected, so the 2 written above stays.
    v.creaAcq = -1;
    ASSERT_TRUE(p.Ok(v));
    EXPECT_TRUE(e.ovDataConsDa.isVuotoONull());
    EXPECT_TRUE(e.ovDataDocA.isVuotoONull());
    EXPECT_EQ(e.olNumRifDa, 0);
    EXPECT_EQ(e.olNumDocA, 0);
    EXPECT_EQ(e.oiCreAcq, 2);
}

// Close-only belongs to one manual group: the flag the last group left in the form's engine
// does not reach the next start, automatic (the run itself) or manual (the selection, which
// sets it again for each group).
TEST(AvvioEvasioneCasi, OkSpegneIlSoloASaldoDelGruppoPrecedente) {
    // A selection that records, at each group's call, the close-only flag its engine holds.
    class SelezioneCheLegge : public SelezioneManuale {
    public:
        std::vector<bool> soloASaldo;
        void EvasioneManuale() override { soloASaldo.push_back(ogEvaPre->obSoloASaldo); }
    };
    for (const bool manuale : {false, true}) {
        SCOPED_TRACE(manuale ? "manuale" : "automatica");
        AvvioProva prova;
        auto sel = std::make_shared<SelezioneCheLegge>();
        prova.avvio.selezione = [sel] { return sel; };
        std::vector<bool> nelLancio;
        // The automatic launch is replaced by one that records the flag instead of running.
        prova.avvio.lancia = [&nelLancio](scEvaPrev& e) { nelLancio.push_back(e.obSoloASaldo); };
        ValoriAvvio v = AvvioProva::Valori();
        v.manuale = manuale;
        ASSERT_TRUE(prova.Ok(v));
        scEvaPrev& e = *prova.avvio.Motore();
        EXPECT_FALSE(e.obSoloASaldo);

        // Set on the form's engine between two starts, to see whether the next start clears it.
        e.obSoloASaldo = true;  // as a close-only group of a manual run leaves it
        v = AvvioProva::Valori();
        v.manuale = manuale;
        ASSERT_TRUE(prova.Ok(v));
        EXPECT_FALSE(e.obSoloASaldo);
        // Whichever path the start took saw false both times; the other path was never called.
        EXPECT_EQ(manuale ? sel->soloASaldo : nelLancio, (std::vector<bool>{false, false}));
        EXPECT_TRUE((manuale ? nelLancio : sel->soloASaldo).empty());
    }
}

// The retail-receipt set-up check refuses with the reason it gives; the split-payment state
// is not written then.
class DettagliSenzaCausale : public DettagliFinti {
public:
    // Records the call with the quote type it was asked for, and returns true with a reason, which
    // the start takes as a refusal and shows as its only message.
    bool LetCtrFatDocOrdErr(scEvaPrev& e, QString& psErrore) override {
        chiamate << QStringLiteral("LetCtrFatDocOrdErr:") + e.osFattDocPre;
        psErrore = QStringLiteral("Nel ") + e.osFattDocPre +
                   QStringLiteral(" manca la causale di magazzino per evasione a corrispettivo");
        return true;
    }
};

TEST_F(AvvioEvasioneTest, IlCorrispettivoSenzaImpostazioniNonParte) {
    p.a.finti.dettagli = std::make_shared<DettagliSenzaCausale>();
    ValoriAvvio v = AvvioProva::Valori();
    v.txt[kCampoDocEva].clear();
    v.corrispettivo = true;
    // A return reason, so the warehouse warning is not asked and the set-up check's message is the
    // only box.
    v.msMagCausaleRientro = QStringLiteral("RIE");
    v.miSplitPay = 2;
    EXPECT_FALSE(p.Ok(v));
    EXPECT_EQ(p.Messaggi(),
              QStringList{"Nel PRE manca la causale di magazzino per evasione a corrispettivo"});
    EXPECT_EQ(p.a.finti.dettagli->chiamate, QStringList{"LetCtrFatDocOrdErr:PRE"});
    EXPECT_EQ(p.avvii, 0);
    // Refused before the split-payment value 2 is written: the engine keeps 0, while the retail
    // flag set before the check is already true.
    EXPECT_EQ(p.avvio.Motore()->oiSplitPay, 0);
    EXPECT_TRUE(p.avvio.Motore()->obEvACorrisp);

    // A run that is no retail receipt does not ask.
    v = AvvioProva::Valori();
    // With an evasion type the run is no retail receipt: the check is not called again, so one
    // call stays recorded.
    EXPECT_TRUE(p.Ok(v));
    EXPECT_EQ(p.a.finti.dettagli->chiamate.size(), 1);
}

// One line per foreign currency of the selected quotes, with the rate known at the evasion
// date or 0; member currencies give none.
TEST_F(AvvioEvasioneTest, ICambiDelleMoneteEstere) {
    p.aiuto.finto.cambi.insert(QStringLiteral("USD"), 1.0856);
    // A second quote in dollars: still one line.
    p.a.db.Esegui(QStringLiteral("update PreVenTest set Moneta = 'USD' where NumRif = 1"));
    ValoriAvvio v = AvvioProva::Valori();
    ASSERT_TRUE(p.Ok(v));
    EXPECT_EQ(p.finestreCambi, 1);
    // One line "code|name|rate|date" for dollars, though two selected quotes carry them.
    EXPECT_EQ(p.cambiChiesti, QStringList{"USD|Dollaro USA|1.0856|30/06/2026"});
    // One rate lookup per currency, not per quote.
    EXPECT_EQ(p.aiuto.finto.chiamate.filter(u"Esegui"), QStringList{"Esegui|USD|30/06/2026"});
    EXPECT_EQ(p.avvii, 1);

    // Without a known rate: 0 and no date. A currency without a Monete row is asked too.
    p.aiuto.finto.cambi.clear();
    p.cambiChiesti.clear();
    v = AvvioProva::Valori();
    // Type PRX and quote 9 alone select a quote in Swiss francs, whose rate is unknown.
    v.txt[kCampoTipoDocPrev] = QStringLiteral("PRX");
    v.txt[kCampoNumRifDa] = QStringLiteral("9");
    v.txt[kCampoNumRifA] = QStringLiteral("9");
    ASSERT_TRUE(p.Ok(v));
    // No name, since the currency has no Monete row, a rate of 0 and "-" for the date.
    EXPECT_EQ(p.cambiChiesti, QStringList{"CHF||0|-"});
    // The collection of the run holds only this run's currencies.
    EXPECT_EQ(p.avvio.Motore()->ogCambi->Voci().size(), 1u);
}

TEST_F(AvvioEvasioneTest, SoloMoneteComunitarieNessunaFinestraDeiCambi) {
    ValoriAvvio v = AvvioProva::Valori();
    // Quotes 1 and 2 alone: only member currencies, so nothing to ask.
    v.txt[kCampoNumRifDa] = QStringLiteral("1");
    v.txt[kCampoNumRifA] = QStringLiteral("2");
    ASSERT_TRUE(p.Ok(v));
    EXPECT_EQ(p.finestreCambi, 0);
    EXPECT_EQ(p.avvii, 1);
    EXPECT_TRUE(p.avvio.Motore()->ogCambi->Voci().empty());
}

TEST_F(AvvioEvasioneTest, CambiAnnullatiNessunaEvasione) {
    // The rate window is closed without confirming.
    p.confermaCambi = false;
    ValoriAvvio v = AvvioProva::Valori();
    EXPECT_FALSE(p.Ok(v));
    // The window is shown once, then the start stops before the run.
    EXPECT_EQ(p.finestreCambi, 1);
    EXPECT_EQ(p.avvii, 0);
}

// The manual selection receives an engine of its own with the form engine's fields, made at
// each manual start, and the secondary key; no rate is asked.
class SelezioneFinta : public SelezioneManuale {
public:
    // Records, at each manual call, the engine received, the secondary key, and whether a wait
    // cursor was set during the call.
    std::vector<std::shared_ptr<scEvaPrev>> motori;
    QStringList chiavi;
    bool clessidra = false;
    void EvasioneManuale() override {
        motori.push_back(ogEvaPre);
        chiavi << osKeySec;
        clessidra = QApplication::overrideCursor() != nullptr;
    }
};

TEST_F(AvvioEvasioneTest, IlManualeConsegnaUnMotoreSuo) {
    auto sel = std::make_shared<SelezioneFinta>();
    p.avvio.selezione = [sel] { return sel; };
    ValoriAvvio v = AvvioProva::Valori();
    v.manuale = true;
    ASSERT_TRUE(p.Ok(v));
    scEvaPrev& motore = *p.avvio.Motore();
    // A rate put into the form's engine between the two manual starts, as this test sets it with
    // Funzione22 and reads it with Funzione21.
    motore.ogCambi->Funzione22(QStringLiteral("USD"), true, 1.1);
    v = AvvioProva::Valori();
    v.manuale = true;
    v.osKeySec = QStringLiteral("K2");
    // Only the second start narrows the range to 2: the form's engine takes it, the first group
    // keeps 3.
    v.txt[kCampoNumRifA] = QStringLiteral("2");
    ASSERT_TRUE(p.Ok(v));
    ASSERT_EQ(sel->motori.size(), 2u);
    const scEvaPrev& primo = *sel->motori[0];
    const scEvaPrev& secondo = *sel->motori[1];
    // Three distinct engines: the form's and one per manual start.
    EXPECT_NE(&primo, &motore);
    EXPECT_NE(&secondo, &motore);
    EXPECT_NE(&primo, &secondo);
    // The first start carries the default key, the second K2.
    EXPECT_EQ(sel->chiavi, (QStringList{QString::fromLatin1(kKeySec), "K2"}));
    EXPECT_TRUE(sel->clessidra);
    // The wait cursor is gone once the start returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A manual start asks no rate and does not call the automatic launch.
    EXPECT_EQ(p.finestreCambi, 0);
    EXPECT_EQ(p.avvii, 0);
    // Each holds its start's fields, on the form's company, with the services the form's
    // engines are made with.
    EXPECT_TRUE(primo.obEvasManule);
    EXPECT_EQ(primo.olNumRifA, 3);
    EXPECT_EQ(secondo.olNumRifA, 2);
    EXPECT_EQ(motore.olNumRifA, 2);
    EXPECT_EQ(&secondo.Azienda(), &motore.Azienda());
    EXPECT_EQ(secondo.Servizi().testata, motore.Servizi().testata);
    EXPECT_EQ(secondo.Servizi().dettagli, motore.Servizi().dettagli);
    // Rates: a collection of its own, starting with the form's.
    EXPECT_TRUE(primo.ogCambi->Voci().empty());
    ASSERT_NE(secondo.ogCambi, motore.ogCambi);
    double cambio = 0;
    secondo.ogCambi->Funzione21(QStringLiteral("USD"), true, cambio);
    EXPECT_DOUBLE_EQ(cambio, 1.1);
    // Changing the group's rate to 1.25 leaves the form's at 1.1: the group holds its own copy.
    secondo.ogCambi->Funzione22(QStringLiteral("USD"), true, 1.25);
    motore.ogCambi->Funzione21(QStringLiteral("USD"), true, cambio);
    EXPECT_DOUBLE_EQ(cambio, 1.1);
}

// Every engine field a group run reads, as text.
QStringList CampiDelGruppo(const scEvaPrev& e) {
    // "-" for an empty or Null bound, so two snapshots of unset dates compare equal.
    const auto data = [](const Variant& d) {
        return d.isVuotoONull() ? QStringLiteral("-") : d.data().testo();
    };
    QStringList cambi;
    // Each rate item as "key:number:date", with "-" for no date, so the group's own rate and date
    // show in the snapshot.
    for (const VoceDravek& voce : e.ogCambi->Voci()) {
        cambi << voce.Chiave() + u':' + QString::number(voce.Numero()) + u':' +
                     (voce.Data().isVuotoONull() ? QStringLiteral("-") : voce.Data().testo());
    }
    // A snapshot of the group's fields: comparing two of them catches a change to any one.
    return {
        QStringLiteral("otDataEvasione=") + e.otDataEvasione.testo(),
        QStringLiteral("oiAnno=%1").arg(e.oiAnno),
        QStringLiteral("obEvasManule=%1").arg(e.obEvasManule),
        QStringLiteral("osFattDocPre=") + e.osFattDocPre,
        QStringLiteral("osTipoDocEva=") + e.osTipoDocEva,
        QStringLiteral("obEvACorrisp=%1").arg(e.obEvACorrisp),
        QStringLiteral("osCli=") + e.osCliDa + u'|' + e.osCliA,
        QStringLiteral("osArticolo=") + e.osArticoloDa + u'|' + e.osArticoloA,
        QStringLiteral("ovDataCons=") + data(e.ovDataConsDa) + u'|' + data(e.ovDataConsA),
        QStringLiteral("ovDataRif=") + data(e.ovDataRifDa) + u'|' + data(e.ovDataRifA),
        QStringLiteral("olNumRif=%1|%2").arg(e.olNumRifDa).arg(e.olNumRifA),
        QStringLiteral("ovDataDoc=") + data(e.ovDataDocDa) + u'|' + data(e.ovDataDocA),
        QStringLiteral("olNumDoc=%1|%2").arg(e.olNumDocDa).arg(e.olNumDocA),
        QStringLiteral("oiPerIva=%1|%2").arg(e.oiPerIvaMese).arg(e.oiPerIvaAnno),
        QStringLiteral("osInDesc=") + e.osInDesc,
        QStringLiteral("obSuDispon=%1").arg(e.obSuDispon),
        QStringLiteral("osPrefDoc=") + e.osPrefDoc,
        QStringLiteral("osMoneta=") + e.osMoneta,
        QStringLiteral("osRegimeMargine=") + e.osRegimeMargine,
        QStringLiteral("oiCreAcq=%1").arg(e.oiCreAcq),
        QStringLiteral("oiSplitPay=%1").arg(e.oiSplitPay),
        QStringLiteral("obSoloASaldo=%1").arg(e.obSoloASaldo),
        QStringLiteral("ogCambi=") + cambi.join(u','),
    };
}

// Whatever the parameter form does after a manual start, the selection's groups run with every
// field that start wrote, and with the selection's own close-only flag and rate on top.
TEST(AvvioEvasioneCasi, IGruppiCorronoComeLOkCheLiHaScelti) {
    struct Caso {
        const char* nome;
        bool dettagliSenzaCausale;                               // the retail set-up check refuses
        std::function<void(AvvioProva&, ValoriAvvio&)> prepara;  // the later "&Ok"
        bool passa;                                              // that "&Ok" starts its run
        int finestreCambi;                                       // rate windows it shows
    };
    // A later automatic "&Ok" whose every field differs from the manual start's: date 15/06/2026,
    // type PRX to DDT, range 2 to 9, prefix B, CHF, purchase option 3, split payment 2, margin "S"
    // on both sides.
    const auto automatica = [](AvvioProva&, ValoriAvvio& v) {
        // Quote 9 is in Swiss francs: the start asks for its rate.
        v.txt = {{kCampoDataEva, "15/06/2026"}, {kCampoTipoDocPrev, "PRX"}, {kCampoDocEva, "DDT"},
                 {kCampoNumRifDa, "2"},         {kCampoNumRifA, "9"},       {kCampoPrefDoc, "B"},
                 {kCampoMoneta, "CHF"}};
        v.creaAcq = 3;
        v.suDispon = false;
        v.miSplitPay = 2;
        v.msRegMargPre = QStringLiteral("S");
        v.msRegMargEva = QStringLiteral("S");
    };
    // Four outcomes of the later "&Ok": a full start, a refusal at a range, a refusal by the
    // retail set-up check, and a rate window closed without confirming.
    const Caso casi[] = {
        {"una corsa automatica", false, automatica, true, 1},
        {"un Ok rifiutato da un intervallo", false,
         [&](AvvioProva& p, ValoriAvvio& v) {
             automatica(p, v);
             // Range 9 to 2 is reversed, so the start is refused before the rate step.
             v.txt[kCampoNumRifDa] = QStringLiteral("9");
             v.txt[kCampoNumRifA] = QStringLiteral("2");
         },
         false, 0},
        {"un Ok rifiutato dal controllo del corrispettivo", true,
         [&](AvvioProva& p, ValoriAvvio& v) {
             automatica(p, v);
             v.txt[kCampoDocEva].clear();
             v.corrispettivo = true;
             // With the return reason set no warehouse warning appears, so the set-up check is
             // what refuses.
             v.msMagCausaleRientro = QStringLiteral("RIE");
         },
         false, 0},
        {"la finestra dei cambi chiusa senza conferma", false,
         [&](AvvioProva& p, ValoriAvvio& v) {
             automatica(p, v);
             p.confermaCambi = false;
         },
         false, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        AvvioProva p;
        if (c.dettagliSenzaCausale) {
            p.a.finti.dettagli = std::make_shared<DettagliSenzaCausale>();
        }
        auto sel = std::make_shared<SelezioneFinta>();
        p.avvio.selezione = [sel] { return sel; };
        ValoriAvvio v;
        // The manual start, every field set, so a change by the later "&Ok" to any of them would
        // show in the snapshot.
        v.txt = {{kCampoDataEva, "30/06/2026"},
                 {kCampoTipoDocPrev, "PRE"},
                 {kCampoDocEva, "FAT"},
                 {kCampoCliDa, "01-01-000001"},
                 {kCampoCliA, "01-01-000009"},
                 {kCampoDataRifDa, "01/01/2026"},
                 {kCampoNumRifDa, "1"},
                 {kCampoNumRifA, "3"},
                 {kCampoDataDocDa, "02/01/2026"},
                 {kCampoDataDocA, "29/06/2026"},
                 {kCampoNumDocDa, "1"},
                 {kCampoNumDocA, "50"},
                 {kCampoPrefDoc, "A"},
                 {kCampoPerIvaMese, "6"},
                 {kCampoPerIvaAnno, "2026"},
                 {kCampoMoneta, "EUR"},
                 {kCampoArticoloDa, "ART1"},
                 {kCampoArticoloA, "ART9"},
                 {kCampoDataConsDa, "01/01/2026"},
                 {kCampoDataConsA, "31/12/2026"},
                 {kCampoInDesc, "Sedie"}};
        v.manuale = true;
        v.suDispon = true;
        v.creaAcq = 2;
        v.miSplitPay = 1;
        v.osKeySec = QString::fromLatin1(kKeySec);
        ASSERT_TRUE(p.Ok(v));
        // One manual start delivers exactly one group engine.
        ASSERT_EQ(sel->motori.size(), 1u);
        scEvaPrev& gruppo = *sel->motori[0];
        // What the selection sets for a group of its own.
        gruppo.obSoloASaldo = true;
        gruppo.ogCambi->Funzione22(QStringLiteral("USD"), true, 1.25);
        gruppo.ogCambi->Funzione26(QStringLiteral("USD"), true, Data::daGma(2026, 6, 29));
        // Taken after the selection's own settings, which must survive the later "&Ok" as well.
        const QStringList scelti = CampiDelGruppo(gruppo);

        ValoriAvvio dopo;
        // A different secondary key from the manual start's.
        dopo.osKeySec = QStringLiteral("K2");
        c.prepara(p, dopo);
        EXPECT_EQ(p.Ok(dopo), c.passa);
        // The later "&Ok" did reach the form's engine ...
        EXPECT_EQ(p.avvio.Motore()->otDataEvasione, Data::daGma(2026, 6, 15));
        EXPECT_EQ(p.avvii, c.passa ? 1 : 0);
        // One window where the start reaches the rate step with the Swiss franc quote 9 selected,
        // none where it is refused earlier.
        EXPECT_EQ(p.finestreCambi, c.finestreCambi);
        // ... and none of it the selection's.
        EXPECT_EQ(CampiDelGruppo(gruppo), scelti);
        // The later "&Ok" is automatic: it hands no new engine to the selection.
        EXPECT_EQ(sel->motori.size(), 1u);
    }
}

TEST_F(AvvioEvasioneTest, SenzaSelezioneManualeUnErroreChiaro) {
    // The selection factory yields no selection.
    p.avvio.selezione = [] { return std::shared_ptr<SelezioneManuale>(); };
    ValoriAvvio v = AvvioProva::Valori();
    v.manuale = true;
    // The manual start raises error 438 instead of going on.
    EXPECT_EQ(NumeroErrore([&] { p.Ok(v); }), 438);
    // The wait cursor is removed even when the start ends in an error.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// "&Ok" on the quotes' company: the engine's own run converts the three quotes, with the
// dollar rate given in the rate window.
TEST_F(AvvioEvasioneTest, LaCorsaParteDavvero) {
    // With eseguiRun set the start goes through to the engine's own run: the quote states and
    // document rows checked below are its effects.
    p.eseguiRun = true;
    p.aiuto.finto.cambi.insert(QStringLiteral("USD"), 1.0856);
    ValoriAvvio v = AvvioProva::Valori();
    ASSERT_TRUE(p.Ok(v));
    for (int n : {1, 2, 3}) {
        // Each of the three quotes is left in state "E" by the run.
        EXPECT_EQ(p.a.Stato(n), u"E") << n;
    }
    EXPECT_EQ(p.a.PreventiviNeiDocumenti(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(p.Messaggi(), QStringList{"Elaborazione terminata"});
    double cambio = 0;
    // The dollar rate given in the window stays in the form's engine after the run.
    p.avvio.Motore()->ogCambi->Funzione21(QStringLiteral("USD"), true, cambio);
    EXPECT_DOUBLE_EQ(cambio, 1.0856);
}

}  // namespace
