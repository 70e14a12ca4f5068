#include "CasiRecordset.h"

INSTANTIATE_TEST_SUITE_P(Sqlite, RecordsetTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

namespace {

// SQLite hands the rows over one step at a time: a query that fails halfway through leaves
// no short result behind, and every use of the recordset raises that failure until a new
// query succeeds.
TEST_P(RecordsetTest, UnaLetturaFallitaAMetaNonLasciaRigheCorte) {
    db->Esegui("UPDATE Articoli SET Descrizione = '[1]' WHERE Codice <> 'A3'");
    const QString k = Apri("SELECT * FROM Articoli ORDER BY Codice");
    int numero = 0;
    try {
        // A3's description is no JSON: the third row fails.
        rs.ImpostaRs(k, "SELECT Codice, json(Descrizione) AS J FROM Articoli ORDER BY Codice");
        ADD_FAILURE() << "the query went through";
    } catch (const Errore& e) {
        numero = e.numero();
    }
    EXPECT_NE(numero, 0);
    const std::pair<const char*, std::function<void()>> usi[] = {
        {"NumRecord", [&] { rs.NumRecord(k); }},
        {"Eof", [&] { rs.Eof(k); }},
        {"LeggiCampo", [&] { rs.LeggiCampo(k, u"Codice"); }},
        {"MuoviUlt", [&] { rs.MuoviUlt(k); }},
    };
    for (const auto& [nome, uso] : usi) {
        EXPECT_EQ(NumeroErrore(uso), numero) << nome;
    }
    rs.ImpostaRs(k, "SELECT Codice FROM Articoli ORDER BY Codice");
    EXPECT_EQ(rs.NumRecord(k), 3);
    EXPECT_EQ(rs.LeggiCampo(k, u"Codice"), Variant("A1"));
}

}  // namespace
