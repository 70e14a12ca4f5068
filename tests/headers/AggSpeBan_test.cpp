// The bank-charge and stamp-duty rows a document's payment terms impose.
#include "SpeseProva.h"
#include "headers/RigheSpesa.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One decision case: which procedure runs, the document side passed as new, the caller's VAT code
// and the single expected row as Righe prints it, with Riga, Spesa, SoggRitAcc and Iva first and
// Importo sixth.
struct CasoSpesa {
    const char* nome;
    bool bolli;  // AggSpeseBolli, else AggSpeseBancarie
    Lato nuovo;
    // Blank or all spaces keeps the charge's own code, 22 in these cases, while 10 replaces it.
    const char* iva;
    const char* atteso;  // the row written, "" for none
};

// Amounts per due date times the number of due dates, worked out by hand.
const CasoSpesa kCasi[] = {
    {"BancaEuro3Scadenze", false, {"+", "01-01-000001", "RB3", "Euro"}, "", "1|INC|N|22|0|6|10|1"},
    {"BancaLire3Scadenze",
     false,
     {"+", "01-01-000001", "RB3", "L."},
     "",
     "1|INC|N|22|0|11700|19400|1900"},
    {"MonetaSenzaMaiuscole",
     false,
     {"+", "01-01-000001", "RB3", "l."},
     "",
     "1|INC|N|22|0|11700|19400|1900"},
    {"SpesaInLireSuFatturaEuro",
     false,
     {"+", "01-01-000001", "RBL", "Euro"},
     "",
     "1|INCL|S|22|0|5|9|0"},
    {"SpesaInLireSuFatturaLire",
     false,
     {"+", "01-01-000001", "RBL", "L."},
     "",
     "1|INCL|S|22|0|10000|18000|0"},
    {"SpesaEuroSuTerzaMoneta", false, {"+", "01-01-000001", "RB3", "USD"}, "", ""},
    {"SpesaTerzaMonetaStessaMoneta",
     false,
     {"+", "01-01-000001", "RBU", "usd"},
     "",
     "1|INCU|N|10|0|3,7035|5|0"},
    {"SpesaTerzaMonetaSuFatturaEuro", false, {"+", "01-01-000001", "RBU", "Euro"}, "", ""},
    {"MonetaVuota", false, {"+", "01-01-000001", "RB3", ""}, "", ""},
    {"SegnoMeno", false, {"-", "01-01-000001", "RB3", "Euro"}, "", ""},
    {"SegnoVuoto", false, {"", "01-01-000001", "RB3", "Euro"}, "", ""},
    {"ClienteSenzaSpeseBan", false, {"+", "01-01-000002", "RB3", "Euro"}, "", ""},
    {"ClienteSenzaConto", false, {"+", "01-01-000009", "RB3", "Euro"}, "", ""},
    {"ContoVuoto", false, {"+", "", "RB3", "Euro"}, "", ""},
    {"FlagInMinuscolo", false, {"+", "01-01-000003", "RBR", "Euro"}, "", "1|INCR|N|22|0|1,5|0|0"},
    {"PagamentoVuoto", false, {"+", "01-01-000001", "", "Euro"}, "", ""},
    {"PagamentoSenzaSpesa", false, {"+", "01-01-000001", "RD", "Euro"}, "", ""},
    {"PagamentoInesistente", false, {"+", "01-01-000001", "XX", "Euro"}, "", ""},
    {"SpesaInesistente", false, {"+", "01-01-000001", "PERSA", "Euro"}, "", ""},
    {"ZeroScadenze", false, {"+", "01-01-000001", "RB0", "Euro"}, "", ""},
    {"ImportoZero", false, {"+", "01-01-000001", "RBZ", "Euro"}, "", ""},
    {"BancaSuSpesaDiBollo", false, {"+", "01-01-000001", "BOLLO", "Euro"}, "", ""},
    {"IvaDelChiamante", false, {"+", "01-01-000001", "RB3", "Euro"}, "10", "1|INC|N|10|0|6|10|1"},
    {"IvaDiSoliSpazi", false, {"+", "01-01-000001", "RB3", "Euro"}, "   ", "1|INC|N|22|0|6|10|1"},
    {"Bollo", true, {"+", "01-01-000001", "BOLLO", "Euro"}, "", "1|BOL|N|15|100|2|0|0"},
    {"BolloInLire", true, {"+", "01-01-000001", "BOLLO", "L."}, "", "1|BOL|N|15|100|3900|0|0"},
    {"BolloClienteNonSoggetto", true, {"+", "01-01-000002", "BOLLO", "Euro"}, "", ""},
    {"BolloClienteMinuscolo",
     true,
     {"+", "01-01-000003", "BOLLO", "Euro"},
     "",
     "1|BOL|N|15|100|2|0|0"},
    {"BolloPercentualeZero", true, {"+", "01-01-000001", "BOLLO0", "Euro"}, "", ""},
    {"BolloSuSpesaBancaria", true, {"+", "01-01-000001", "RB3", "Euro"}, "", ""},
    {"BolloSegnoMeno", true, {"-", "01-01-000001", "BOLLO", "Euro"}, "", ""},
};

// The case's name in the test's output.
void PrintTo(const CasoSpesa& c, std::ostream* os) {
    *os << c.nome;
}

// Each kCasi entry runs on its own SpeseDocumento fixture object, so cases never see each other's
// rows.
class DecisioneSpesa : public SpeseDocumento, public ::testing::WithParamInterface<CasoSpesa> {};

// With kNessuno as the previous side nothing old is looked for, so the table ends with the
// expected row or none; the call reports 0 even when it writes nothing, as for a minus sign, an
// empty currency or a stamp-duty code given to the bank procedure.
TEST_P(DecisioneSpesa, RigaScritta) {
    const CasoSpesa& c = GetParam();
    EXPECT_EQ(Chiama(c.bolli ? &AggSpeseBolli : &AggSpeseBancarie, kNessuno, c.nuovo, c.iva), 0);
    const QString atteso = QString::fromUtf8(c.atteso);
    EXPECT_EQ(Righe(), atteso.isEmpty() ? QStringList{} : QStringList{atteso});
}

// The generator names each instance after nome, so names must stay valid test identifiers:
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Casi, DecisioneSpesa, ::testing::ValuesIn(kCasi),
                         [](const auto& info) { return std::string(info.param.nome); });

// Shares its steps with the PostgreSQL suite through CasoBancaBolloSostituzione, so both engines
// check the same sequence.
TEST_F(SpeseDocumento, BancaBolloSostituzione) {
    CasoBancaBolloSostituzione(*this);
}

TEST_F(SpeseDocumento, RigaDopoLUltimaEsistente) {
    // Document 7's rows end at 4; document 8's row 9 belongs to another NumRif and must not count.
    db->Inserisci(QStringLiteral("FatSpese"),
                  QStringLiteral("Anno | NumRif | Riga | Spesa | Importo\n"
                                 "2026 | 7      | 1    | TRA   | 5\n"
                                 "2026 | 7      | 4    | IMB   | 3\n"
                                 "2026 | 8      | 9    | TRA   | 5"));
    // ProssimaRigaSpesa returns the highest Riga for that year and NumRif, 0 when there is none,
    // so a new row takes 4 + 1 = 5.
    EXPECT_EQ(ProssimaRigaSpesa(ctx->az, QStringLiteral("FatSpese"), 2026, 7), 4);
    EXPECT_EQ(ProssimaRigaSpesa(ctx->az, QStringLiteral("FatSpese"), 2026, 6), 0);
    EXPECT_EQ(Chiama(&AggSpeseBancarie, kNessuno, kBanca, ""), 0);
    // With no previous side nothing is looked for: a second call appends a second row.
    EXPECT_EQ(Chiama(&AggSpeseBancarie, kNessuno, kBanca, ""), 0);
    // The existing rows are left as they were and the two new ones land at 5 and 6.
    EXPECT_EQ(Righe(), (QStringList{"1|TRA|-|-|-|5|-|-", "4|IMB|-|-|-|3|-|-", "5|INC|N|22|0|6|10|1",
                                    "6|INC|N|22|0|6|10|1"}));
}

TEST_F(SpeseDocumento, StessiValoriAggiornanoLaRigaSulPosto) {
    db->Inserisci(QStringLiteral("FatSpese"),
                  QStringLiteral("Anno | NumRif | Riga | Spesa | SoggRitAcc | Iva | Importo\n"
                                 "2026 | 7      | 3    | INC   | X          | 04  | 99\n"
                                 "2026 | 7      | 5    | TRA   |            |     | 5"));
    // Old and new sides are equal: the INC row at 3 is rewritten in place with the caller's VAT
    // 10, and the TRA row is untouched.
    EXPECT_EQ(Chiama(&AggSpeseBancarie, kBanca, kBanca, "10"), 0);
    // Riga, Spesa and SoggRitAcc stay; the amounts are fresh.
    EXPECT_EQ(Righe(), (QStringList{"3|INC|X|10|0|6|10|1", "5|TRA|-|-|-|5|-|-"}));
}

TEST_F(SpeseDocumento, AltraSpesaSostituisceLaRiga) {
    db->Inserisci(QStringLiteral("FatSpese"),
                  QStringLiteral("Anno | NumRif | Riga | Spesa | Importo\n"
                                 "2026 | 7      | 1    | INC   | 6\n"
                                 "2026 | 7      | 2    | TRA   | 5"));
    // The old side's charge INC differs from the new side's INCL: row 1 is deleted and INCL is
    // appended after the highest remaining row, 2, at 3.
    EXPECT_EQ(Chiama(&AggSpeseBancarie, kBanca, {"+", "01-01-000001", "RBL", "Euro"}, ""), 0);
    EXPECT_EQ(Righe(), (QStringList{"2|TRA|-|-|-|5|-|-", "3|INCL|S|22|0|5|9|0"}));
}

TEST_F(SpeseDocumento, SpesaCheNonSiApplicaPiuVaTolta) {
    db->Inserisci(QStringLiteral("FatSpese"),
                  QStringLiteral("Anno | NumRif | Riga | Spesa | Importo\n"
                                 "2026 | 7      | 1    | INC   | 6\n"
                                 "2026 | 7      | 2    | TRA   | 5"));
    // The document became a credit note.
    EXPECT_EQ(Chiama(&AggSpeseBancarie, kBanca, {"-", "01-01-000001", "RB3", "Euro"}, ""), 0);
    // The minus sign makes the charge no longer apply, so only the INC row goes and TRA stays.
    EXPECT_EQ(Righe(), QStringList{"2|TRA|-|-|-|5|-|-"});
    // The stamp duty's twin does not touch a bank-charge row.
    db->Inserisci(QStringLiteral("FatSpese"),
                  QStringLiteral("Anno | NumRif | Riga | Spesa | Importo\n2026 | 7 | 3 | INC | 6"));
    // The stamp-duty procedure given the same sides leaves the re-added INC row, so two rows
    // remain.
    EXPECT_EQ(Chiama(&AggSpeseBolli, kBanca, {"-", "01-01-000001", "RB3", "Euro"}, ""), 0);
    EXPECT_EQ(Righe().size(), 2);
}

TEST_F(SpeseDocumento, ErroreNelNumeroENellaDescrizione) {
    // A table that does not exist: the statement fails.
    QString descrizione;
    // Here the table named is FatSpeseMancante, which the database lacks, so the statement itself
    // fails.
    const int32_t esito = Chiama(&AggSpeseBancarie, kNessuno, kBanca, "", &descrizione,
                                 QStringLiteral("FatSpeseMancante"));
    EXPECT_NE(esito, 0);
    EXPECT_FALSE(descrizione.isEmpty());
    EXPECT_NE(descrizione, QStringLiteral("vecchio"));
    // A table name that is not a plain name never reaches the database.
    const int32_t rifiuto = Chiama(&AggSpeseBancarie, kNessuno, kBanca, "", &descrizione,
                                   QStringLiteral("FatSpese where 1=1; drop table Spese; --"));
    // The malformed table name is refused with code 3146 and a non valido description before any
    // statement runs, as the seven Spese rows still present confirm.
    EXPECT_EQ(rifiuto, 3146);
    EXPECT_TRUE(descrizione.contains(QStringLiteral("non valido")));
    EXPECT_EQ(db->Conta(QStringLiteral("Spese")), 7);
    // A call that works again afterwards clears the out arguments.
    EXPECT_EQ(Chiama(&AggSpeseBancarie, kNessuno, kBanca, "", &descrizione), 0);
    EXPECT_TRUE(descrizione.isEmpty());
}

}  // namespace
