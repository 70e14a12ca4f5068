// Joining an open header: quote 2026/21 makes a header in a first run, then its copy 2026/22,
// changed by each case, either joins it (its rows go into document 1) or gets one of its own.
// The cases run on SQLite (TestataRicerca_test.cpp) and PostgreSQL (TestataRicerca_pg_test.cpp).
#pragma once

#include "AmbienteTestata.h"

#include <gtest/gtest.h>
#include <ostream>

#include <tuple>
#include <vector>

namespace {

// One scenario of the header join: how quote 22 and the open header are altered before the second
// run, and which outcome that run must give.
struct CasoUnione {
    // PrintTo and NomeUnione both use this as the case's name, so each case needs a distinct value
    // to keep the generated test names unique.
    const char* nome;
    // "FAT" runs into FatTest and "DDT" into DdtTest; any other value, such as "ORD", runs into
    // OrdVenTest (see the choice in the test body).
    const char* tipoDoc;
    // Run after the first run; "%T" stands for the header table.
    std::vector<const char*> sql;
    // Each pair goes to a.Personale as key and value, after the SQL and before the second run.
    std::vector<std::pair<const char*, const char*>> personali;  // EvasionePrev settings
    // Copied into a.e.oiSplitPay just before the second run. Most cases leave it at 0.
    // IvaSospDiversa uses 1 and SplitPaymentIvaSospDiversa uses 2, and with 2 the same quote
    // change then joins.
    int16_t splitPay;
    // True expects quote 22 to land in document 1 with a single header; false expects document 2
    // and two headers.
    bool unisce;
};

// Names the case in the test listing and in a failure.
[[maybe_unused]] void PrintTo(const CasoUnione& c, std::ostream* os) {
    *os << c.nome;
}

// Parameterised on engine and case, so each entry of CasiUnione runs once for every engine the
// instantiating file lists.
class UnioneTestata : public ::testing::TestWithParam<std::tuple<DbProva::Motore, CasoUnione>> {
protected:
    // Hands the parameter's engine to SALTA_SENZA_MOTORE before the test body opens any database.
    void SetUp() override { SALTA_SENZA_MOTORE(std::get<0>(GetParam())); }
};

// Two runs of the same document type: the first must create header 1, and the second, after the
// case's changes, must either add to it or open another.
TEST_P(UnioneTestata, UnisceONuova) {
    const CasoUnione& c = std::get<1>(GetParam());
    AmbienteTestata a(std::get<0>(GetParam()));
    // The copy is made before either run, so quote 22 starts equal to quote 21 and only the case's
    // statements set them apart.
    CopiaPreventivo(a.db, 21, 22);
    const QString tipo = QLatin1String(c.tipoDoc);
    // First run, over quote 21 alone; the header it makes is the open one the second run searches.
    a.Evadi(21, 21, tipo);
    // Any type other than FAT or DDT maps to OrdVenTest, so an unknown tipoDoc is checked against
    // the order table.
    const QString tabella = tipo == u"FAT"   ? QStringLiteral("FatTest")
                            : tipo == u"DDT" ? QStringLiteral("DdtTest")
                                             : QStringLiteral("OrdVenTest");
    // ASSERT rather than EXPECT: without exactly header 1 the join cannot be judged, so the case
    // stops here and prints the errors the run collected.
    ASSERT_EQ(a.Testate(tabella), QStringList{QStringLiteral("1")}) << a.e.osErrori.toStdString();

    // Statements run in list order, and each "%T" becomes the table: "update %T set Iva = '10'" in
    // a FAT case runs as "update FatTest set Iva = '10'".
    for (const char* sql : c.sql) {
        a.db.Esegui(QString::fromLatin1(sql).replace(QStringLiteral("%T"), tabella));
    }
    // An empty list leaves the settings as the environment has them; only the second run sees any
    // change.
    for (const auto& [chiave, valore] : c.personali) {
        a.Personale(chiave, QLatin1String(valore));
    }
    a.e.oiSplitPay = c.splitPay;
    // Second run, over quote 22 only, with the same type as the first.
    a.Evadi(22, 22, tipo);
    // Both outcomes must finish without errors; opening a new header is not a failure.
    EXPECT_EQ(a.e.osErrori, QString());
    // The document number tells a join from a new header: BancaDiversa expects "2" and Uguale
    // expects "1".
    EXPECT_EQ(a.DocumentiDi(22), QStringList{c.unisce ? QStringLiteral("1") : QStringLiteral("2")});
    // Counts headers in the whole table: 1 after a join, 2 after a new one.
    EXPECT_EQ(a.Testate(tabella).size(), c.unisce ? 1 : 2);
    // Quote 22 must end in state "E" whichever path the run took.
    EXPECT_EQ(a.Stato(22), u"E");
}

// Cases that update PreVenTest row 22 alter the quote, and cases that update %T alter the open
// header. Some do both, so the two differ in a single way. An empty personali list and a splitPay
// of 0 leave the run as it is.
inline std::vector<CasoUnione> CasiUnione() {
    // What the expectations pin down: RagOrd 'N' or NULL on the quote forbids a join, but
    // lower-case 's' still joins. Another Contratto joins unless RagOrd is 'C' or the type is ORD.
    // NumDoc 5 blocks an ORD join but not a FAT one, and NumDoc 0 on an order joins. A different
    // DataRif blocks the join unless RaggrDataRif is "n" or the type is ORD.
    return {

        CasoUnione{"Uguale", "FAT", {}, {}, 0, true},
        CasoUnione{"BollaUguale", "DDT", {}, {}, 0, true},
        CasoUnione{"OrdineUguale", "ORD", {}, {}, 0, true},
        CasoUnione{
            "RaggruppamentoN",
            "FAT",
            {"update PreVenTest set RagOrd = 'N' where NumRif = 22", "update %T set RagOrd = 'N'"},
            {},
            0,
            false},
        CasoUnione{
            "RaggruppamentoVuotoComeN",
            "FAT",
            {"update PreVenTest set RagOrd = NULL where NumRif = 22", "update %T set RagOrd = 'N'"},
            {},
            0,
            false},
        CasoUnione{"RaggruppamentoMinuscolo",
                   "FAT",
                   {"update PreVenTest set RagOrd = 's' where NumRif = 22"},
                   {},
                   0,
                   true},
        CasoUnione{"ContrattoDiversoConS",
                   "FAT",
                   {"update PreVenTest set Contratto = 'ALTRO' where NumRif = 22"},
                   {},
                   0,
                   true},
        CasoUnione{
            "ContrattoUgualeConC",
            "FAT",
            {"update PreVenTest set RagOrd = 'C' where NumRif = 22", "update %T set RagOrd = 'C'"},
            {},
            0,
            true},
        CasoUnione{"ContrattoDiversoConC",
                   "FAT",
                   {"update PreVenTest set RagOrd = 'C', Contratto = 'ALTRO' where NumRif = 22",
                    "update %T set RagOrd = 'C'"},
                   {},
                   0,
                   false},
        CasoUnione{"OrdineContrattoDiverso",
                   "ORD",
                   {"update PreVenTest set Contratto = 'ALTRO' where NumRif = 22"},
                   {},
                   0,
                   false},
        CasoUnione{"CodiceInMinuscolo",
                   "FAT",
                   {"update PreVenTest set Banca = 'b01', Pagamento = 'rb30' where NumRif = 22"},
                   {},
                   0,
                   true},
        CasoUnione{"VuotoControNull",
                   "FAT",
                   {"update PreVenTest set Banca = '', Agente1 = '' where NumRif = 22",
                    "update %T set Banca = NULL, Agente1 = NULL"},
                   {},
                   0,
                   true},
        CasoUnione{"BancaDiversa",
                   "FAT",
                   {"update PreVenTest set Banca = 'B02' where NumRif = 22"},
                   {},
                   0,
                   false},
        CasoUnione{"AltroCliente",
                   "FAT",
                   {"update PreVenTest set ContoCli = '000002' where NumRif = 22"},
                   {},
                   0,
                   false},
        CasoUnione{"AltroPagamento",
                   "FAT",
                   {"update PreVenTest set Pagamento = 'RD' where NumRif = 22"},
                   {},
                   0,
                   false},
        CasoUnione{"AltroVettore",
                   "FAT",
                   {"update PreVenTest set Vettore = 'V02' where NumRif = 22"},
                   {},
                   0,
                   false},
        CasoUnione{"AltroScontoPagamento",
                   "FAT",
                   {"update PreVenTest set ScontoPag = '2' where NumRif = 22"},
                   {},
                   0,
                   false},
        // The open header differs from the quote in one search column only.
        CasoUnione{"AltroGruppoCliente", "FAT", {"update %T set GruppoCli = '02'"}, {}, 0, false},
        CasoUnione{"AltroMastroCliente", "FAT", {"update %T set MastroCli = '02'"}, {}, 0, false},
        CasoUnione{"AltroIndirizzoDiSpedizione",
                   "FAT",
                   {"update %T set IndirizzoSped = 'Via Altra 1'"},
                   {},
                   0,
                   false},
        CasoUnione{"AltroMagazzino", "FAT", {"update %T set MagazzProv = '02'"}, {}, 0, false},
        CasoUnione{"AltraIva", "FAT", {"update %T set Iva = '10'"}, {}, 0, false},
        CasoUnione{"PrezziIvatiDiversi", "FAT", {"update %T set PrezziIvati = 'S'"}, {}, 0, false},
        CasoUnione{"AltraResa", "FAT", {"update %T set Resa = 'FF'"}, {}, 0, false},
        CasoUnione{"AltroAgente1", "FAT", {"update %T set Agente1 = 'AG9'"}, {}, 0, false},
        CasoUnione{"AltroAgente2", "FAT", {"update %T set Agente2 = 'AG9'"}, {}, 0, false},
        CasoUnione{"AltraMoneta", "FAT", {"update %T set Moneta = 'USD'"}, {}, 0, false},
        CasoUnione{"AltroCambio", "FAT", {"update %T set Cambio = 1.5"}, {}, 0, false},
        CasoUnione{"AltroCIG", "FAT", {"update %T set CIG = 'CIG999'"}, {}, 0, false},
        CasoUnione{"AltroCUP", "FAT", {"update %T set CUP = 'CUP1'"}, {}, 0, false},
        CasoUnione{
            "ScontoPagSuDettDiverso", "FAT", {"update %T set ScoPagSuDett = 'S'"}, {}, 0, false},
        CasoUnione{
            "AltroTipoDocumento", "FAT", {"update %T set FattDocumento = 'FSP'"}, {}, 0, false},
        CasoUnione{"DestinazioneCodificataDiversa",
                   "FAT",
                   {"update %T set IndSped = 'D1'",
                    "update PreVenTest set IndSped = 'D2' where NumRif = 22"},
                   {},
                   0,
                   false},
        CasoUnione{"DocumentoChiuso", "FAT", {"update %T set Stato = 'S'"}, {}, 0, false},
        CasoUnione{"AltraDataRif", "FAT", {"update %T set DataRif = '2026-06-29'"}, {}, 0, false},
        CasoUnione{"AltraDataRifSenzaRaggrData",
                   "FAT",
                   {"update %T set DataRif = '2026-06-29'"},
                   {{"RaggrDataRif", "n"}},
                   0,
                   true},
        CasoUnione{
            "OrdineIgnoraDataRif", "ORD", {"update %T set DataRif = '2026-06-29'"}, {}, 0, true},
        CasoUnione{"OrdineNumerato", "ORD", {"update %T set NumDoc = 5"}, {}, 0, false},
        CasoUnione{"OrdineNumeroZero", "ORD", {"update %T set NumDoc = 0"}, {}, 0, true},
        CasoUnione{"FatturaNumerataSiUnisce", "FAT", {"update %T set NumDoc = 5"}, {}, 0, true},
        CasoUnione{"IvaSospDiversa",
                   "FAT",
                   {"update PreVenTest set IvaSosp = 'S' where NumRif = 22"},
                   {},
                   1,
                   false},
        CasoUnione{"SplitPaymentIvaSospDiversa",
                   "FAT",
                   {"update PreVenTest set IvaSosp = 'S' where NumRif = 22"},
                   {},
                   2,
                   true},
        CasoUnione{"LinguaSoloSullaTestata", "FAT", {"update %T set Lingua = 'EN'"}, {}, 0, false},
        CasoUnione{"LinguaStessaInMinuscolo",
                   "FAT",
                   {"update %T set Lingua = 'EN'",
                    "update PreVenTest set Lingua = 'en' where NumRif = 22"},
                   {},
                   0,
                   true},
        CasoUnione{
            "RitenutaZeroControNull", "FAT", {"update %T set PercRitAcc = NULL"}, {}, 0, true},
        CasoUnione{"RitenutaDiversa",
                   "FAT",
                   {"update PreVenTest set PercRitAcc = 20 where NumRif = 22"},
                   {},
                   0,
                   false},
        CasoUnione{"DichiarazioneSoloSullaTestata",
                   "FAT",
                   {"update %T set PdcDicIntenti = 1"},
                   {},
                   0,
                   false},
        CasoUnione{"DichiarazioneNonVerificata",
                   "FAT",
                   {"update %T set PdcDicIntenti = 1"},
                   {{"DicIntentiVerif", "s"}},
                   0,
                   true},
        CasoUnione{"DichiarazioneStessa",
                   "FAT",
                   {"update %T set PdcDicIntenti = 1",
                    "update PreVenTest set PdcDicIntenti = '1' where NumRif = 22"},
                   {},
                   0,
                   true},
        CasoUnione{"DichiarazioneDiversa",
                   "FAT",
                   {"update %T set PdcDicIntenti = 1",
                    "update PreVenTest set PdcDicIntenti = '2' where NumRif = 22"},
                   {{"DicIntentiVerif", "S"}},
                   0,
                   false},
        CasoUnione{"DestinazioneCodificata",
                   "FAT",
                   {"update %T set IndSped = 'D1'",
                    "update PreVenTest set IndSped = 'D1', RagSoc = 'Altro' where NumRif = 22"},
                   {},
                   0,
                   true},
        CasoUnione{"DestinazioneLiberaDiversa",
                   "FAT",
                   {"update PreVenTest set RagSoc = 'Altro' where NumRif = 22"},
                   {},
                   0,
                   false},
        CasoUnione{"DestinazioneCodificataSoloSullaTestata",
                   "FAT",
                   {"update %T set IndSped = 'D1'"},
                   {},
                   0,
                   false}};
}

// Builds each test's name from the case name and the engine, for example "Uguale_Sqlite" or
// "Uguale_Postgres".
inline std::string NomeUnione(
    const ::testing::TestParamInfo<std::tuple<DbProva::Motore, CasoUnione>>& info) {
    // Any engine other than Sqlite gets the "_Postgres" suffix.
    return std::string(std::get<1>(info.param).nome) +
           (std::get<0>(info.param) == DbProva::Motore::Sqlite ? "_Sqlite" : "_Postgres");
}

}  // namespace
