// The grouping fields: which differences keep two quotes out of one document. Run once per
// engine: SQLite in CampiRottura_test.cpp, PostgreSQL in CampiRottura_pg_test.cpp.
#pragma once

#include "AccessoEvaPrev.h"
#include "common/ContestoProva.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Each test on a database of its own, with the company context on it.
class CampiRotturaTest : public ProvaMotore {
protected:
    // The base setup runs first; when it reports the test as finished, this returns before opening
    // a database, so db stays empty.
    void SetUp() override {
        ProvaMotore::SetUp();
        if (Finita()) {
            return;
        }
        // Builds the test's own database from the options the base fixture supplies.
        db.emplace(Opzioni());
        // Points the company context at that database, so every scEvaPrev built from ctx.az reads
        // and writes it.
        ctx.az.db = db->Base();
    }

    // Held in an optional so it is constructed only after the base setup has gone through.
    std::optional<DbProva> db;
    ContestoProva ctx;
};

// Two quotes of one customer that may share a document: every grouping field equal.
const char* kColonne =
    "Anno | NumRif | DataRif    | Interno | GruppoCli | MastroCli | ContoCli | MagazzProv | "
    "IvaSosp | PrezziIvati | Iva | Pagamento | ScontoPag | Banca | IndSped | RagSoc    | "
    "IndirizzoSped | Vettore | Resa | Agente1 | Agente2 | Moneta | Lingua | MagazzDest | RagOrd | "
    "Contratto | CIG | CUP | ScoPagSuDett | PdcDicIntenti";
// Values for every column after Anno and NumRif, in kColonne's order. The test puts "2026 | 11 "
// or "2026 | 12 " in front of them, so the leading pipe here closes the NumRif cell.
const char* kValori =
    "| 2026-03-01 | N       | 01        | 01        | 000001   | 01         | "
    "N       | N           | 22  | RB30      | 2         | B1    | 1       | Rossi srl | "
    "Via Roma 1    | ABC     | R1   | A1      | A2      | Euro   | IT     | 02         | S      | "
    "K1        | C1  | U1  | N            | D1";

// One case: the changes made to two otherwise identical quotes, the split-payment setting, and the
// expected answer.
struct CasoRottura {
    const char* nome;
    const char* set11;  // SET clause for the first quote, or ""
    const char* set12;  // SET clause for the second quote, or ""
    // Copied into oiSplitPay before the reads. With 2, a differing IvaSosp no longer separates the
    // quotes.
    int16_t splitPay;
    // What CampiRotDiversi must return for the pair.
    bool diversi;
};

// Most rows change one field of the second quote. The false cases show what counts as equal: NULL
// and '' for Banca and PdcDicIntenti; case-only differences in IvaSosp, Pagamento, RagSoc, Vettore
// and Contratto; and any Contratto while RagOrd stays 'S'. NULL against a real value still
// separates, and RagOrd 'N' separates even from 'n'.
const std::vector<CasoRottura> kCasi = {
    {"tutto uguale", "", "", 1, false},
    {"gruppo", "", "GruppoCli = '02'", 1, true},
    {"mastro", "", "MastroCli = '02'", 1, true},
    {"conto", "", "ContoCli = '000002'", 1, true},
    {"magazzino di provenienza", "", "MagazzProv = '03'", 1, true},
    {"iva sospesa", "", "IvaSosp = 'S'", 1, true},
    {"iva sospesa con lo split payment", "", "IvaSosp = 'S'", 2, false},
    {"iva sospesa in minuscolo", "", "IvaSosp = 'n'", 1, false},
    {"prezzi ivati", "", "PrezziIvati = 'S'", 1, true},
    {"iva", "", "Iva = '10'", 1, true},
    {"pagamento", "", "Pagamento = 'RD'", 1, true},
    {"pagamento in minuscolo", "", "Pagamento = 'rb30'", 1, false},
    {"sconto pagamento", "", "ScontoPag = '3'", 1, true},
    {"catena di sconto pagamento", "", "ScontoPag = '2+1'", 1, true},
    {"banca", "", "Banca = 'B2'", 1, true},
    {"banca assente e vuota", "Banca = NULL", "Banca = ''", 1, false},
    {"indirizzo di spedizione (codice)", "", "IndSped = '2'", 1, true},
    {"ragione sociale di spedizione", "", "RagSoc = 'Rossi spa'", 1, true},
    {"ragione sociale in maiuscolo", "", "RagSoc = 'ROSSI SRL'", 1, false},
    {"indirizzo di spedizione", "", "IndirizzoSped = 'Via Roma 2'", 1, true},
    {"vettore", "", "Vettore = 'XYZ'", 1, true},
    {"vettore in minuscolo", "", "Vettore = 'abc'", 1, false},
    {"resa", "", "Resa = 'R2'", 1, true},
    {"agente 1", "", "Agente1 = 'A9'", 1, true},
    {"agente 2", "", "Agente2 = 'A9'", 1, true},
    {"moneta", "", "Moneta = 'USD'", 1, true},
    {"lingua", "", "Lingua = 'EN'", 1, true},
    {"magazzino di destinazione", "", "MagazzDest = '09'", 1, true},
    {"raggruppamento", "", "RagOrd = 'C'", 1, true},
    {"cig", "", "CIG = 'C2'", 1, true},
    {"cup", "", "CUP = 'U2'", 1, true},
    {"sconto pagamento sul dettaglio", "", "ScoPagSuDett = 'S'", 1, true},
    {"dichiarazione d'intento", "", "PdcDicIntenti = 'D2'", 1, true},
    {"dichiarazione assente e vuota", "PdcDicIntenti = NULL", "PdcDicIntenti = ''", 1, false},
    {"dichiarazione assente e presente", "PdcDicIntenti = NULL", "", 1, true},
    {"contratto diverso, raggruppamento S", "", "Contratto = 'K2'", 1, false},
    {"contratto diverso, raggruppamento C", "RagOrd = 'C'", "RagOrd = 'C', Contratto = 'K2'", 1,
     true},
    {"contratto in minuscolo, raggruppamento c", "RagOrd = 'c'", "RagOrd = 'c', Contratto = 'k1'",
     1, false},
    {"raggruppamento N: sempre da solo", "RagOrd = 'N'", "RagOrd = 'n'", 1, true},
};

TEST_P(CampiRotturaTest, OgniCampoCheSeparaDuePreventivi) {
    CreaAziendaPreventivi(*db);
    for (const CasoRottura& caso : kCasi) {
        SCOPED_TRACE(caso.nome);
        // Removes the previous case's pair so that each case starts again from two identical rows.
        // The first pass finds nothing to delete.
        db->Esegui("DELETE FROM PreVenTest WHERE NumRif IN (11, 12)");
        // The insert text is a header line of column names followed by one line per row: quotes
        // 2026/11 and 2026/12 with the same values.
        db->Inserisci("PreVenTest", QString::fromUtf8(kColonne) + "\n2026 | 11 " + kValori +
                                        "\n2026 | 12 " + kValori);
        for (const auto& [numRif, set] : {std::pair{11, caso.set11}, std::pair{12, caso.set12}}) {
            // An empty SET text leaves that quote as inserted; *set tests only its first
            // character.
            if (*set) {
                db->Esegui(QStringLiteral("UPDATE PreVenTest SET %1 WHERE NumRif = %2")
                               .arg(QString::fromUtf8(set))
                               .arg(numRif));
            }
        }
        // A fresh object for each case, so no values read in an earlier case are compared.
        scEvaPrev e(ctx.az);
        e.oiSplitPay = caso.splitPay;
        GestRecordset rs;
        // Opens a recordset on quote 2026/11 alone and reads its grouping fields.
        QString k = rs.ApriRs(ctx.az.db, QString(), e.PrepSqlSelPre(false, 2026, 11));
        e.CampiRotLeggi(rs, k);
        // Keeps quote 11's values as the ones the next read is compared with, as Gruppi does
        // between consecutive rows.
        e.CampiRotNew2Old();
        // Reuses the same recordset key, now with the query for 2026/12.
        rs.ImpostaRs(k, e.PrepSqlSelPre(false, 2026, 12));
        e.CampiRotLeggi(rs, k);
        EXPECT_EQ(e.CampiRotDiversi(), caso.diversi);
    }
}

// The manual selection's walk over the ordered selection: a group ends where CampiRotDiversi
// answers True. The groups, each "Anno/NumRif" sorted.
std::vector<QStringList> Gruppi(scEvaPrev& e) {
    // Rebuilds the groups from e's current filters, reading their quotes in the run's own order.
    GestRecordset rs;
    // Read-only, over the selection query built from e's filters followed by its ORDER BY, so
    // quotes meant to share a document come one after another.
    const QString k =
        rs.ApriRs(e.Azienda().db, QString(), e.PrepSqlSelPre(false, 0, 0) + e.PrepSqlOrder(), false,
                  kRsSoloLettura);
    std::vector<QStringList> gruppi;
    QStringList gruppo;
    for (; !rs.Eof(k); rs.MuoviSucc(k)) {
        e.CampiRotLeggi(rs, k);
        // The check starts at the second row, because the first has no earlier values to differ
        // from. A true answer closes the group built so far, and the current quote starts the next
        // one.
        if (!gruppo.isEmpty() && e.CampiRotDiversi()) {
            gruppo.sort();
            gruppi.push_back(gruppo);
            gruppo.clear();
        }
        // Runs after the check, so that the row just read becomes the one the next row is compared
        // with.
        e.CampiRotNew2Old();
        // Labels are plain text, so sorting is textual: "2026/10" comes before "2026/8".
        gruppo << QStringLiteral("%1/%2")
                      .arg(rs.LeggiCampo(k, u"PreVenTest.Anno").intero())
                      .arg(rs.LeggiCampo(k, u"PreVenTest.NumRif").intero());
    }
    rs.ChiudiRs(k);
    // Adds the last open group. An empty selection returns no groups at all.
    if (!gruppo.isEmpty()) {
        gruppo.sort();
        gruppi.push_back(gruppo);
    }
    return gruppi;
}

TEST_P(CampiRotturaTest, IGruppiDellaSelezione) {
    CreaAziendaPreventivi(*db);
    scEvaPrev e(ctx.az);
    // Sets the evasion date for the selection, and the next line restricts it to customer
    // 0101000001.
    e.otDataEvasione = kDataEvasioneProva;
    e.osCliA = QStringLiteral("0101000001");
    // Same customer; 2025/1 and 2026/1 pay "RB30", 2026/8 and 2026/10 "RD".
    EXPECT_EQ(Gruppi(e), (std::vector<QStringList>{{"2025/1", "2026/1"}, {"2026/10", "2026/8"}}));
}

// Values that count as equal sit next to each other in the order, so their quotes fall in one
// group: a missing value and an empty one, and values differing only in case.
TEST_P(CampiRotturaTest, IValoriUgualiStannoVicini) {
    // Five identical quotes, 11 to 15. The updates below vary only Banca: 11 NULL, 12 empty, 13
    // left 'B1', 14 'b1', 15 'B0'.
    db->Inserisci("PreVenTest", QString::fromUtf8(kColonne) + "\n2026 | 11 " + kValori +
                                    "\n2026 | 12 " + kValori + "\n2026 | 13 " + kValori +
                                    "\n2026 | 14 " + kValori + "\n2026 | 15 " + kValori);
    db->Esegui("UPDATE PreVenTest SET Banca = NULL WHERE NumRif = 11");
    db->Esegui("UPDATE PreVenTest SET Banca = '' WHERE NumRif = 12");
    db->Esegui("UPDATE PreVenTest SET Banca = 'b1' WHERE NumRif = 14");
    db->Esegui("UPDATE PreVenTest SET Banca = 'B0' WHERE NumRif = 15");
    scEvaPrev e(ctx.az);
    e.otDataEvasione = kDataEvasioneProva;
    // Expected result: missing and empty together, then 'B0' alone, then 'B1' and 'b1' together.
    // The order must therefore put equal values side by side, or CampiRotDiversi would split them.
    EXPECT_EQ(Gruppi(e), (std::vector<QStringList>{
                             {"2026/11", "2026/12"}, {"2026/15"}, {"2026/13", "2026/14"}}));
}

}  // namespace
