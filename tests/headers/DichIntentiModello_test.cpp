/*
 * Checks how CompilaModelloDichIntenti fills a template from rows of PdcDicIntenti, and how
 * TrattaSezioneTesto keeps or drops one tagged section. The fixture loads four declarations for
 * each test and sets the euro's decimals to 2. Compila opens a read-only recordset of the chosen
 * codes in code order and hands it to the filler, then expects the recordset at its end and closes
 * it. Verifica runs a list of template, codes and expected text through Compila and names each
 * failure. The cases cover placeholders between §, amount formatting, sections kept by count and
 * position, repeated row parts, unpaired markers and templates of 40,000 characters.
 */
#include "headers/DichIntenti.h"

#include "common/ContestoProva.h"
#include "common/DbProva.h"
#include "suite/db/GestRecordset.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Four declarations: 5 with every column, 7 with zeros, 9 with a large amount and values that
// hold placeholders, 12 with nothing but its code.
const char* const kDichiarazioniModello =
    "PdcDicIntenti | Gruppo | Mastro | Conto | Attivo | Descrizione        | ProtRicezione |"
    " DataRicAE  | NrPrgIntenti | DataRicComIntenti | NrDichIntenti | DataDichIntenti |"
    " ImportoDichIntenti | DataDAIntenti | DataAIntenti | RifComunicIntenti\n"
    "5  | 10 | 01 | 0001 | S | Dich. cinque       | PROT-5   | 15/01/2026 | 11 | 16/01/2026 |"
    " 5 | 10/01/2026 | 1234.5      | 01/01/2026 | 31/12/2026 | 1\n"
    "7  | 10 | 01 | 0001 | S | Dich. sette        | NULL     | NULL       | 0  | 02/02/2026 |"
    " 7 | 01/02/2026 | 0           | NULL       | NULL       | 2\n"
    "9  | 10 | 01 | 0001 | S | Dich. nr. §NrDich§ | §Codice§ | 20/03/2025 | 13 | 21/03/2025 |"
    " 9 | 03/03/2026 | 1234567.891 | 01/03/2026 | 30/06/2026 | 4\n"
    "12 | 10 | 01 | 0001 | S | NULL               | NULL     | NULL       | NULL | NULL     |"
    " NULL | NULL    | NULL        | NULL       | NULL       | NULL\n";

// One template check, run through Compila and compared with atteso.
struct CasoModello {
    const char* nome;
    const char* modello;
    const char* codici;  // the declarations selected, in code order
    const char* atteso;
};

class ModelloDichIntenti : public ::testing::Test {
protected:
    void SetUp() override {
        // Sets the decimals for §Importo§: with 2, the 1234.5 of declaration 5 comes out as
        // "1.234,50".
        ctx.az.giNumDecEuro = 2;
        db.Inserisci(QStringLiteral("PdcDicIntenti"), QString::fromUtf8(kDichiarazioniModello));
    }

    // Fills the template for the declarations listed ("5,7"), as the note selects them.
    QString Compila(const QString& modello, const QString& codici) {
        // The codes are spliced into In (%1) unquoted, so they must be comma-separated numbers.
        // The order by hands the filler its rows by rising code, so "7,5" still yields 5 and then
        // 7.
        const QString chiave =
            rs.ApriRs(db.Base(), {},
                      QStringLiteral("Select * from PdcDicIntenti Where PdcDicIntenti In (%1) "
                                     "order by PdcDicIntenti")
                          .arg(codici),
                      false, kRsSoloLettura);
        const QString testo = CompilaModelloDichIntenti(ctx.az, modello, rs, chiave);
        // The filler is expected to walk the recordset to its end; stopping early fails the case
        // with this message.
        EXPECT_TRUE(rs.Eof(chiave)) << "left past the last declaration";
        // Closed before returning, so every Compila works on its own recordset.
        rs.ChiudiRs(chiave);
        return testo;
    }

    void Verifica(std::initializer_list<CasoModello> casi) {
        for (const CasoModello& c : casi) {
            EXPECT_EQ(Compila(QString::fromUtf8(c.modello), QString::fromLatin1(c.codici)),
                      QString::fromUtf8(c.atteso))
                << c.nome;
        }
    }

    DbProva db{QStringList{QStringLiteral("PdcDicIntenti")}};
    GestRecordset rs;
    ContestoProva ctx;
};

// In the order case, declaration 9's description "Dich. nr. §NrDich§" loses its placeholder
// because §NrDich§ is filled after §Descr§. Its protocol "§Codice§" stays because §Codice§ was
// filled before. Declaration 7's NrPrgIntenti of 0 gives an empty §NrRic§, while its amount of 0
// gives "0,00".
TEST_F(ModelloDichIntenti, Segnaposti) {
    const char* tutti =
        "§Codice§|§Descr§|§ProtRicez§|§AnnoRicAgEn§|§DtRicAgEn§|§NrRic§|§DtRic§|§NrDich§|"
        "§DtDich§|§Importo§|§DataDa§|§DataA§";
    Verifica({
        {"every placeholder", tutti, "5",
         "5|Dich. cinque|PROT-5|2026|15/01/2026|11|16/01/2026|5|10/01/2026|1.234,50|01/01/2026|"
         "31/12/2026"},
        {"empty columns give empty texts", tutti, "12", "12|||||||||||"},
        {"a zero whole number is empty, a zero amount is not", "[§NrRic§][§Importo§]", "7",
         "[][0,00]"},
        {"amount grouped with the euro's decimals", "§Importo§", "9", "1.234.567,89"},
        {"a later placeholder in a value is replaced, an earlier one is not",
         "§Descr§ / §ProtRicez§", "9", "Dich. nr. 9 / §Codice§"},
        {"placeholders are matched in their exact case", "§nrdich§ §NRDICH§ §NrDich§", "5",
         "§nrdich§ §NRDICH§ 5"},
        {"other texts between § stay", "§Altro§ §NrDich", "5", "§Altro§ §NrDich"},
    });
}

// Rounding follows giNumDecEuro: 1234.5 with 0 decimals becomes "1.235", and 1234567.891 with 3
// decimals keeps every digit.
TEST_F(ModelloDichIntenti, ImportoConDecimaliDellEuro) {
    ctx.az.giNumDecEuro = 0;
    EXPECT_EQ(Compila(QStringLiteral("§Importo§"), QStringLiteral("5")), QStringLiteral("1.235"));
    ctx.az.giNumDecEuro = 3;
    EXPECT_EQ(Compila(QStringLiteral("§Importo§"), QStringLiteral("9")),
              QStringLiteral("1.234.567,891"));
}

// Per the cases, M0 stays for one declaration and Mn for several. With three declarations, M1
// holds only for the first, MUL only for the last, M2 from the second on, and M-UL for all but the
// last, giving "[ad5][cd7][bc9]". With one declaration all four drop. Rif1, Rif2 and Rif3 follow
// RifComunicIntenti: 5 has 1, 7 has 2, 9 has 4 and 12 has none, hence "uno;due;;;".
TEST_F(ModelloDichIntenti, SezioniPerNumeroEPosizione) {
    const char* singolarePlurale =
        "§M0§la dichiarazione§/M0§§Mn§le dichiarazioni§/Mn§: "
        "§RigIni§§NrDich§§M-UL§, §/M-UL§§RigFin§.";
    const char* elenco = "§RigIni§§M1§Rif. dich. §/M1§§NrDich§§M-UL§, §/M-UL§§MUL§.§/MUL§§RigFin§";
    const char* quattro =
        "§RigIni§[§M1§a§/M1§§MUL§b§/MUL§§M2§c§/M2§§M-UL§d§/M-UL§§NrDich§]§RigFin§";
    Verifica({
        {"one declaration: singular", singolarePlurale, "5", "la dichiarazione: 5."},
        {"two declarations: plural", singolarePlurale, "5,7", "le dichiarazioni: 5, 7."},
        {"first, separators, last", elenco, "5,7,9", "Rif. dich. 5, 7, 9."},
        {"one declaration drops M1, MUL, M2 and M-UL", quattro, "5", "[5]"},
        {"position tags of three", quattro, "5,7,9", "[ad5][cd7][bc9]"},
        {"references 1, 2, other, empty",
         "§RigIni§§Rif1§uno§/Rif1§§Rif2§due§/Rif2§§Rif3§tre§/Rif3§;§RigFin§", "5,7,9,12",
         "uno;due;;;"},
        {"a kept section spans lines", "§M0§riga 1\r\nriga 2§/M0§\r\n", "5",
         "riga 1\r\nriga 2\r\n"},
    });
}

// Without RigIni the whole template repeats for each declaration; with it, the text outside row
// parts appears once. In the unterminated case the last part lacks §RigFin§. So the text from the
// previous §RigFin§ to the end, " mezzo §RigIni§" included, repeats for 5 and for 7. Markers match
// in any case, placeholders only exactly. In the standard template, declaration 7's zero
// registration number leaves "Reg.  del".
TEST_F(ModelloDichIntenti, PartiRipetute) {
    Verifica({
        {"no row part: the whole text per declaration", "Dich. §NrDich§ del §DtDich§\r\n", "5,7",
         "Dich. 5 del 10/01/2026\r\nDich. 7 del 01/02/2026\r\n"},
        {"text around and between row parts once",
         "A §RigIni§<§NrDich§>§RigFin§ B §RigIni§(§Codice§)§RigFin§ C", "5,7",
         "A <5><7> B (5)(7) C"},
        {"row part without its end: the rest, from the previous end, marker included",
         "Inizio §RigIni§x§RigFin§ mezzo §RigIni§§NrDich§;", "5,7",
         "Inizio xx mezzo §RigIni§5; mezzo §RigIni§7;"},
        {"lower-case markers, placeholders still exact",
         "§m0§uno§/m0§§mn§più§/MN§ §rigini§§nrdich§§NrDich§§m-ul§,§/M-ul§§rigfin§ fine", "5,7",
         "più §nrdich§5,§nrdich§7 fine"},
        {"the standard template",
         "Oper.\r\n§RigIni§Vostra dich. nr.§NrDich§ del  §DtDich§ - Nostra Reg. §NrRic§ del "
         "§DtRic§§M-UL§\r\n§/M-UL§§RigFin§",
         "5,7",
         "Oper.\r\nVostra dich. nr.5 del  10/01/2026 - Nostra Reg. 11 del 16/01/2026\r\n"
         "Vostra dich. nr.7 del  01/02/2026 - Nostra Reg.  del 02/02/2026"},
    });
}

// An opening marker pairs with the first closing marker after it. A closing marker with no opener
// before it, or an opener with no closer after it, is left as text. In the last case the second
// §Mn§ has no §/Mn§ after it, so "§Mn§b" stays, while the M0 section still drops for two
// declarations.
TEST_F(ModelloDichIntenti, MarcatoriSpaiati) {
    Verifica({
        {"stray closing section marker stays as text", "§/M0§a§M0§b§/M0§c", "5", "§/M0§abc"},
        {"stray closing marker inside a row part", "§RigIni§§/M-UL§§NrDich§§M-UL§,§/M-UL§§RigFin§",
         "5,7", "§/M-UL§5,§/M-UL§7"},
        {"stray end of row part stays as text", "§RigFin§x§RigIni§§NrDich§§RigFin§y", "5,7",
         "§RigFin§x57y"},
        {"an opening marker pairs with the next closing one, inner marker included",
         "§M0§a§M0§b§/M0§c", "5", "a§M0§bc"},
        {"the same section dropped", "§M0§a§M0§b§/M0§c", "5,7", "cc"},
        {"no closing marker left: the rest stays unresolved", "§Mn§a§/Mn§§Mn§b§M0§x§/M0§", "5,7",
         "a§Mn§ba§Mn§b"},
    });
}

// The first template is 33,000 x's, then the markers, then y's up to exactly 40,000 characters.
// With 5 and 7 the markers collapse to "più 5,7" and both runs of filler text stay untouched. In
// the second template the Mn section alone is over 40,000 characters, and with one declaration it
// drops whole.
TEST_F(ModelloDichIntenti, ModelloDiQuarantamilaCaratteri) {
    // Every marker beyond the 32,767th character, and a section spanning that limit.
    const QString testa(33000, u'x');
    const QString marcatori = QStringLiteral(
        "§M0§uno§/M0§§Mn§più§/Mn§ "
        "§RigIni§§NrDich§§M-UL§,§/M-UL§§RigFin§");
    const QString coda(40000 - testa.size() - marcatori.size(), u'y');
    const QString modello = testa + marcatori + coda;
    ASSERT_EQ(modello.size(), 40000);
    EXPECT_EQ(Compila(modello, QStringLiteral("5,7")), testa + QStringLiteral("più 5,7") + coda);

    const QString lungo = QStringLiteral("a§Mn§") + QString(40000, u'z') + QStringLiteral("§/Mn§b");
    EXPECT_EQ(Compila(lungo, QStringLiteral("5")), QStringLiteral("ab"));
}

// Keeping a section removes only its two markers; dropping it removes the content too, for every
// occurrence. The opening tag matches in any case. A marker without its partner, a closing marker
// before the opening one, another tag and an empty text all come back unchanged.
TEST(TrattaSezioneTesto, Casi) {
    const struct {
        const char* testo;
        const char* tag;
        bool tieni;
        const char* atteso;
    } casi[] = {
        {"a§M1§b§/M1§c", "M1", true, "abc"},
        {"a§M1§b§/M1§c", "M1", false, "ac"},
        {"§M1§b§/M1§-§M1§d§/M1§", "M1", false, "-"},
        {"a§m-ul§b§/M-UL§c", "M-UL", true, "abc"},
        {"a§M1§b", "M1", false, "a§M1§b"},
        {"a§/M1§b§M1§c", "M1", false, "a§/M1§b§M1§c"},
        {"a§MUL§b§/MUL§c", "M1", false, "a§MUL§b§/MUL§c"},
        {"", "M1", true, ""},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(
            TrattaSezioneTesto(QString::fromUtf8(c.testo), QString::fromLatin1(c.tag), c.tieni),
            QString::fromUtf8(c.atteso))
            << c.testo << " " << c.tag;
    }
}

}  // namespace
