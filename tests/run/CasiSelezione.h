// The quote selection: each filter, the manual choice, the columns of the linked tables, the
// state written back, the ordering and the currencies whose rate is asked. Run once per engine:
// the SQLite instance is in SelezionePreventivi_test.cpp, the PostgreSQL one in
// SelezionePreventivi_pg_test.cpp.
#pragma once

#include "AccessoEvaPrev.h"
#include "ProvaPreventivi.h"
#include "common/MenuClientFinto.h"
#include "run/MoneteCambi.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Adds to the fixture a shortcut for the engine's own filter state, so a test sets fields on e and
// compares the quotes its query returns.
class SelezioneTest : public ProvaPreventivi {
protected:
    // The arguments false, 0, 0 ask for the filtered selection: no manual choice and no single
    // quote, unlike the calls with true or with a year and number further down; the keys pass
    // through Ordinate before they are compared.
    std::vector<ChiavePrev> Selezionati() {
        return Ordinate(ChiaviSelezione(ctx.az.db, e.PrepSqlSelPre(false, 0, 0)));
    }
};

// What the empty filter returns. 2026/5 joins only when corrispettivo lifts the customer
// condition, and 2026/4 and 2026/6 come back only when asked for one by one.
const std::vector<ChiavePrev> kTuttiNormali = {{2025, 1}, {2026, 1}, {2026, 2}, {2026, 3},
                                               {2026, 8}, {2026, 9}, {2026, 10}};

// One filter case: the name goes to SCOPED_TRACE, the setter changes a fresh engine, and the
// expected keys are compared after Ordinate.
struct CasoFiltro {
    const char* nome;
    std::function<void(scEvaPrev&)> imposta;
    std::vector<ChiavePrev> attesi;
};

// Year, month, day, in that order, so the cases read like the dates they stand for.
Data Gg(int a, int m, int g) {
    return Data::daGma(a, m, g);
}

// Each filter alone on the fixture company; the four fixed conditions always apply: not
// evaded (in any case), reference date up to the evasion date, not internal, with a customer.
const std::vector<CasoFiltro> kCasiFiltro = {
    {"tutti vuoti", [](scEvaPrev&) {}, kTuttiNormali},
    {"corrispettivo: anche senza cliente",
     [](scEvaPrev& e) { e.obEvACorrisp = true; },
     {{2025, 1}, {2026, 1}, {2026, 2}, {2026, 3}, {2026, 5}, {2026, 8}, {2026, 9}, {2026, 10}}},
    {"data di evasione anticipata",
     [](scEvaPrev& e) { e.otDataEvasione = Gg(2026, 3, 9); },
     {{2025, 1}, {2026, 1}, {2026, 10}}},
    {"tipo documento",
     [](scEvaPrev& e) { e.osFattDocPre = QStringLiteral("PRE"); },
     {{2025, 1}, {2026, 1}, {2026, 2}, {2026, 3}, {2026, 10}}},
    {"tipo documento in minuscolo",
     [](scEvaPrev& e) { e.osFattDocPre = QStringLiteral("pre"); },
     {{2025, 1}, {2026, 1}, {2026, 2}, {2026, 3}, {2026, 10}}},
    {"tipo documento di soli spazi", [](scEvaPrev& e) { e.osFattDocPre = QStringLiteral("   "); },
     kTuttiNormali},
    {"tipo documento con caratteri speciali",
     [](scEvaPrev& e) { e.osFattDocPre = QStringLiteral("P'%_*"); },
     {{2026, 8}}},
    {"tipo documento: % non fa da jolly",
     [](scEvaPrev& e) { e.osFattDocPre = QStringLiteral("P'%"); },
     {}},
    {"moneta", [](scEvaPrev& e) { e.osMoneta = QStringLiteral("usd"); }, {{2026, 3}}},
    {"cliente da",
     [](scEvaPrev& e) { e.osCliDa = QStringLiteral("0101000002"); },
     {{2026, 2}, {2026, 3}, {2026, 9}}},
    {"cliente da con i trattini",
     [](scEvaPrev& e) { e.osCliDa = QStringLiteral("01-01-000002"); },
     {{2026, 2}, {2026, 3}, {2026, 9}}},
    {"cliente a",
     [](scEvaPrev& e) { e.osCliA = QStringLiteral("0101000001"); },
     {{2025, 1}, {2026, 1}, {2026, 8}, {2026, 10}}},
    {"cliente a con i trattini",
     [](scEvaPrev& e) { e.osCliA = QStringLiteral("01-01-000001"); },
     {{2025, 1}, {2026, 1}, {2026, 8}, {2026, 10}}},
    {"un solo cliente",
     [](scEvaPrev& e) {
         // The two bounds are spelled differently but name the same customer, so the range holds
         // that customer alone and only 2026/3 comes back.
         e.osCliDa = QStringLiteral("02-05-000010");
         e.osCliA = QStringLiteral("0205000010");
     },
     {{2026, 3}}},
    {"articolo da: righe aperte soltanto",
     [](scEvaPrev& e) { e.osArticoloDa = QStringLiteral("ART2"); },
     {{2026, 1}, {2026, 3}}},
    {"articolo a: esclude il preventivo con tutte le righe evase",
     [](scEvaPrev& e) { e.osArticoloA = QStringLiteral("ART1"); },
     {{2025, 1}, {2026, 1}, {2026, 2}, {2026, 3}, {2026, 8}, {2026, 9}}},
    {"articolo con caratteri speciali",
     [](scEvaPrev& e) {
         // Equal bounds make a one-code range; the quote, %, _ and * are matched as written, so
         // only 2026/8 is found.
         e.osArticoloDa = QStringLiteral("A'%_*");
         e.osArticoloA = QStringLiteral("A'%_*");
     },
     {{2026, 8}}},
    {"articolo: _ non fa da jolly",
     [](scEvaPrev& e) {
         // Each _ here would match the '%' and '_' of the 2026/8 article if it acted as a
         // wildcard; the empty result shows it is taken literally.
         e.osArticoloDa = QStringLiteral("A'__*");
         e.osArticoloA = QStringLiteral("A'__*");
     },
     {}},
    {"consegna da e a: testata o riga nell'intervallo",
     [](scEvaPrev& e) {
         // A quote counts when its header or any of its rows has a delivery date between 10 and 30
         // April.
         e.ovDataConsDa = Gg(2026, 4, 10);
         e.ovDataConsA = Gg(2026, 4, 30);
     },
     {{2026, 1}, {2026, 2}, {2026, 8}}},
    {"consegna a soltanto: la riga conta anche se evasa",
     [](scEvaPrev& e) { e.ovDataConsA = QStringLiteral("10/04/2026"); },
     {{2025, 1}, {2026, 2}, {2026, 10}}},
    {"consegna a sul limite: la testata con quella data",
     [](scEvaPrev& e) { e.ovDataConsA = Gg(2026, 4, 5); },
     {{2025, 1}, {2026, 2}, {2026, 10}}},
    {"consegna a sul limite: la riga con quella data",
     [](scEvaPrev& e) { e.ovDataConsA = Gg(2026, 4, 1); },
     {{2025, 1}, {2026, 2}}},
    {"consegna da soltanto",
     [](scEvaPrev& e) { e.ovDataConsDa = Gg(2026, 6, 5); },
     {{2026, 1}, {2026, 9}}},
    {"riferimento da",
     [](scEvaPrev& e) { e.ovDataRifDa = Gg(2026, 3, 5); },
     {{2026, 2}, {2026, 3}, {2026, 8}, {2026, 9}}},
    {"riferimento a",
     [](scEvaPrev& e) { e.ovDataRifA = Gg(2026, 3, 15); },
     {{2025, 1}, {2026, 1}, {2026, 2}, {2026, 10}}},
    {"riferimento a oltre l'evasione: vale l'evasione",
     [](scEvaPrev& e) { e.ovDataRifA = Gg(2026, 12, 31); }, kTuttiNormali},
    {"riferimento da e a",
     [](scEvaPrev& e) {
         // A window of 2 to 10 March on the reference date keeps only 2026/1 and 2026/2.
         e.ovDataRifDa = Gg(2026, 3, 2);
         e.ovDataRifA = Gg(2026, 3, 10);
     },
     {{2026, 1}, {2026, 2}}},
    {"numero da", [](scEvaPrev& e) { e.olNumRifDa = 9; }, {{2026, 9}, {2026, 10}}},
    {"numero a", [](scEvaPrev& e) { e.olNumRifA = 1; }, {{2025, 1}, {2026, 1}}},
    {"numeri zero o negativi non limitano",
     [](scEvaPrev& e) {
         // Zero and negative bounds on both the reference number and the document number leave the
         // full list, so they act as unset.
         e.olNumRifDa = -5;
         e.olNumRifA = 0;
         e.olNumDocDa = 0;
         e.olNumDocA = -1;
     },
     kTuttiNormali},
    {"data documento",
     [](scEvaPrev& e) {
         // The document date runs from 10 to 20 March, which keeps 2026/2 and 2026/3.
         e.ovDataDocDa = Gg(2026, 3, 10);
         e.ovDataDocA = Gg(2026, 3, 20);
     },
     {{2026, 2}, {2026, 3}}},
    {"numero documento da",
     [](scEvaPrev& e) { e.olNumDocDa = 108; },
     {{2025, 1}, {2026, 8}, {2026, 9}, {2026, 10}}},
    {"numero documento a", [](scEvaPrev& e) { e.olNumDocA = 102; }, {{2026, 1}, {2026, 2}}},
    {"in descrizione, senza badare alle maiuscole",
     [](scEvaPrev& e) { e.osInDesc = QStringLiteral("SEDIE"); },
     {{2026, 1}, {2026, 9}, {2026, 10}}},
    {"in descrizione: % letterale",
     [](scEvaPrev& e) { e.osInDesc = QStringLiteral("Tavolo 50%"); },
     {{2026, 2}}},
    {"in descrizione: _ e * letterali",
     [](scEvaPrev& e) { e.osInDesc = QStringLiteral("50_percento*"); },
     {{2026, 8}}},
    {"in descrizione: % non fa da jolly",
     [](scEvaPrev& e) { e.osInDesc = QStringLiteral("50%"); },
     {}},
    {"in descrizione di soli spazi", [](scEvaPrev& e) { e.osInDesc = QStringLiteral(" "); }, {}},
    {"in descrizione con lettere accentate",
     [](scEvaPrev& e) { e.osInDesc = QStringLiteral("sedie già"); },
     {{2026, 10}}},
    {"in descrizione con l'apostrofo",
     [](scEvaPrev& e) { e.osInDesc = QStringLiteral("divano l'a"); },
     {{2025, 1}}},
};

TEST_P(SelezioneTest, OgniFiltroSceglieIPreventiviAttesi) {
    for (const CasoFiltro& caso : kCasiFiltro) {
        SCOPED_TRACE(caso.nome);
        // A new engine for each case keeps one case's filters from carrying into the next.
        scEvaPrev filtri(ctx.az);
        // Set before the case's setter, so "data di evasione anticipata" can replace it; the
        // "riferimento a" limit is capped by this date.
        filtri.otDataEvasione = kDataEvasioneProva;
        caso.imposta(filtri);
        EXPECT_EQ(Ordinate(ChiaviSelezione(ctx.az.db, filtri.PrepSqlSelPre(false, 0, 0))),
                  caso.attesi);
    }
}

// The filters are ANDed. "cliente a" alone gives 2025/1, 2026/1, 2026/8 and 2026/10, and "sedie"
// alone gives 2026/1, 2026/9 and 2026/10. Together, with the delivery bound, only 2026/1 and
// 2026/10 remain.
TEST_P(SelezioneTest, IFiltriSiSommano) {
    e.osCliA = QStringLiteral("01-01-000001");
    e.ovDataConsDa = Gg(2026, 4, 1);
    e.osInDesc = QStringLiteral("sedie");
    EXPECT_EQ(Selezionati(), (std::vector<ChiavePrev>{{2026, 1}, {2026, 10}}));
}

TEST_P(SelezioneTest, LaSceltaManualeIgnoraIFiltri) {
    // Only mario's rows marked S count. 2026/4 comes back although the filtered selection never
    // returns it; 2026/1 is marked N; anna's row belongs to another user.
    db->Inserisci("PreVenEvaTest", R"(
        Utente | Anno | NumRif | Selez
        mario  | 2026 | 3      | S
        mario  | 2026 | 4      | S
        mario  | 2026 | 1      | N
        anna   | 2026 | 2      | S)");
    // These filters would exclude both 3 and 4; the manual choice ignores them.
    e.osMoneta = QStringLiteral("Euro");
    e.olNumRifDa = 9;
    EXPECT_EQ(Ordinate(ChiaviSelezione(ctx.az.db, e.PrepSqlSelPre(true, 0, 0))),
              (std::vector<ChiavePrev>{{2026, 3}, {2026, 4}}));
    // The user name is matched without regard to case. With the manual choice, year 2026 and
    // number 9 are ignored too: anna's marked 2026/2 comes back.
    host.utente = QStringLiteral("ANNA");
    EXPECT_EQ(ChiaviSelezione(ctx.az.db, e.PrepSqlSelPre(true, 2026, 9)),
              (std::vector<ChiavePrev>{{2026, 2}}));
}

TEST_P(SelezioneTest, UnSoloPreventivoAncheEvasoOInterno) {
    // The USD filter on its own keeps only 2026/3, yet each quote asked by year and number comes
    // back alone, whatever its state.
    e.osMoneta = QStringLiteral("USD");
    EXPECT_EQ(ChiaviSelezione(ctx.az.db, e.PrepSqlSelPre(false, 2026, 4)),
              (std::vector<ChiavePrev>{{2026, 4}}));
    EXPECT_EQ(ChiaviSelezione(ctx.az.db, e.PrepSqlSelPre(false, 2026, 6)),
              (std::vector<ChiavePrev>{{2026, 6}}));
    EXPECT_EQ(ChiaviSelezione(ctx.az.db, e.PrepSqlSelPre(false, 2025, 1)),
              (std::vector<ChiavePrev>{{2025, 1}}));
}

// The master rows come with each quote under the names the later steps read.
TEST_P(SelezioneTest, LeColonneDeiDatiCollegati) {
    GestRecordset rs;
    const QString k = rs.ApriRs(ctx.az.db, QString(), e.PrepSqlSelPre(false, 2026, 1));
    EXPECT_EQ(rs.LeggiCampo(k, u"Monete.Cee").testo(), "S");
    EXPECT_EQ(rs.LeggiCampo(k, u"FattDocumenti.FattDocEvasione").testo(), "FAT");
    EXPECT_EQ(rs.LeggiCampo(k, u"NoteFisse1.SuEvasione").testo(), "S");
    EXPECT_EQ(rs.LeggiCampo(k, u"NoteFisse2.SuEvasione").testo(), "N");
    EXPECT_TRUE(rs.ValoreCampo(k, u"NoteFisse3.SuEvasione").isNull());
    EXPECT_EQ(rs.LeggiCampo(k, u"NoteFisse2.NotaFissa").testo(), "N2");
    EXPECT_EQ(rs.LeggiCampo(k, u"Pagamenti.NotaFissa").testo(), "N3");
    EXPECT_EQ(rs.LeggiCampo(k, u"Pagamenti.FeBanca").testo(), "S");
    EXPECT_EQ(rs.LeggiCampo(k, u"PianoConti.Descrizione").testo(), "Rossi srl");
    EXPECT_EQ(rs.LeggiCampo(k, u"PianoConti.Bolli").testo(), "S");
    EXPECT_EQ(rs.LeggiCampo(k, u"PreVenTest.Descrizione").testo(), "Sedie per sala riunioni");
    // With a target type there is no Doc2DoveDesLung column.
    e.osTipoDocEva = QStringLiteral("FAT");
    // The same key is reused with a new query, so k now reads the rows of 2026/9.
    rs.ImpostaRs(k, e.PrepSqlSelPre(false, 2026, 9));
    EXPECT_TRUE(rs.LeggiCampo(k, u"Doc2DoveDesLung").isEmpty());
    // Without one, the long-description placement of the type the quote converts into.
    e.osTipoDocEva.clear();
    rs.ImpostaRs(k, e.PrepSqlSelPre(false, 2026, 9));
    // The value comes from the type the quote converts into, so it differs from the quote's own
    // type's DoveStampoDesLung on the next line.
    EXPECT_EQ(rs.LeggiCampo(k, u"Doc2DoveDesLung").intero(), 2);
    EXPECT_EQ(rs.LeggiCampo(k, u"FattDocumenti.DoveStampoDesLung").intero(), 1);
    // A quote whose customer has no account row still comes back.
    rs.ImpostaRs(k, e.PrepSqlSelPre(false, 2026, 3));
    EXPECT_EQ(rs.NumRecord(k), 1);
    EXPECT_TRUE(rs.ValoreCampo(k, u"PianoConti.Descrizione").isNull());
}

// The state of the quote is written back through the open selection.
TEST_P(SelezioneTest, LoStatoSiScriveDallaSelezione) {
    GestRecordset rs;
    const QString k = rs.ApriRs(ctx.az.db, QString(), e.PrepSqlSelPre(false, 0, 0));
    // In the filtered selection only 2026/2 has NumRif 2, so the search lands on that row.
    ASSERT_TRUE(rs.CercaPrimo(k, u"NumRif = 2"));
    rs.Modifica(k);
    rs.ScriviCampo(k, u"PreVenTest.Stato", QStringLiteral("E"));
    rs.Aggiorna(k);
    EXPECT_EQ(db->Conta("PreVenTest", "Stato = 'E' AND Anno = 2026 AND NumRif = 2"), 1);
    // The count of 2 includes one quote the fixture already had with Stato 'E', so the update
    // changed a single row.
    EXPECT_EQ(db->Conta("PreVenTest", "Stato = 'E'"), 2);
}

TEST_P(SelezioneTest, LOrdinamentoSuiCampiDiRottura) {
    const QString conIva = e.PrepSqlOrder();
    // The first break field puts Null customer groups first, so quotes without a group come before
    // the others.
    EXPECT_TRUE(
        conIva.startsWith(" Order by PreVenTest.GruppoCli NULLS FIRST,PreVenTest.MastroCli"));
    // 24 commas means 25 fields when the suspended-VAT break is included.
    EXPECT_EQ(conIva.count(u','), 24);
    EXPECT_TRUE(conIva.contains("PreVenTest.IvaSosp"));
    EXPECT_TRUE(conIva.endsWith(",PreVenTest.NumRif"));
    // Split-payment mode 2 drops the IvaSosp break: one field fewer and one comma fewer.
    e.oiSplitPay = 2;
    EXPECT_EQ(e.PrepSqlOrder().count(u','), 23);
    EXPECT_FALSE(e.PrepSqlOrder().contains("IvaSosp"));
    // The clause is appended to the selection and run on the engine; it still returns all seven
    // quotes, so the SQL is valid there.
    EXPECT_EQ(ChiaviSelezione(ctx.az.db, e.PrepSqlSelPre(false, 0, 0) + e.PrepSqlOrder()).size(),
              kTuttiNormali.size());
}

// The currencies whose rate is asked: foreign ones, and one without a Monete row.
TEST_P(SelezioneTest, SiChiedeIlCambioAncheDellaMonetaSenzaRiga) {
    GestRecordset rs;
    // Sorted by currency so the expected list has a fixed order; read only, since nothing is
    // written back.
    const QString k =
        rs.ApriRs(ctx.az.db, QString(), PrepSqlMoneteCambi(e) + " ORDER BY PreVenTest.Moneta",
                  false, kRsSoloLettura);
    QStringList monete;
    // The loop begins without MuoviPrimo and reads from the row the freshly opened recordset
    // stands on.
    for (; !rs.Eof(k); rs.MuoviSucc(k)) {
        monete << rs.LeggiCampo(k, u"PreVenTest.Moneta").testo() + u'|' +
                      rs.LeggiCampo(k, u"Monete.Descrizione").testo();
    }
    // CHF has no Monete row, so its description is empty; its rate is still asked.
    EXPECT_EQ(monete, (QStringList{"CHF|", "USD|Dollaro USA"}));
    // The run's filter applies: a customer range without the CHF quote.
    e.osCliA = QStringLiteral("0101000001");
    rs.ImpostaRs(k, PrepSqlMoneteCambi(e), kRsSoloLettura);
    EXPECT_TRUE(rs.NessunRecord(k));
}

TEST_P(SelezioneTest, LaSceltaManualeSenzaHostFallisce) {
    // Without a host the engine has no current user with which to read the manual choice.
    ctx.az.host = nullptr;
    try {
        e.PrepSqlSelPre(true, 0, 0);
        // Reached only when the call returns instead of throwing.
        FAIL() << "nessun errore";
    } catch (const Errore& err) {
        EXPECT_EQ(err.numero(), ErrHostNonAttivo);
    }
}

}  // namespace
