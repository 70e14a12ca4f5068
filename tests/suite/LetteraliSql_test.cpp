// Which literals of a statement become bound values, and which stay in its text.
#include "suite/db/LetteraliSql.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One statement for Separa to split. Its name becomes the test's name, and forma picks the dialect
// the splitter follows, Sqlite unless a case gives another.
struct CasoLetterali {
    const char* nome;
    const char* sql;
    const char* atteso;               // nullptr: left whole
    std::vector<std::string> valori;  // as read back: i:N, d:X, t:text, n:decimal text
    FormaSql forma = FormaSql::Sqlite;
};

// Renders one bound value in the compact form kept in CasoLetterali::valori, so a whole case
// compares as a single vector of strings. Texts and decimal texts are not held in the value
// itself; they are read as a start and a length into the shared l.testi buffer.
std::string Descrivi(const LetteraliSql& l, const LetteraleLegato& v) {
    switch (v.tipo) {
        case LetteraleLegato::Intero:
            return "i:" + std::to_string(v.intero);
        case LetteraleLegato::Doppio:
            // Fifteen significant digits print 12.3456 and 1e+20 exactly as written, so a double
            // that was read slightly differently fails the comparison.
            return "d:" + QString::number(v.doppio, 'g', 15).toStdString();
        case LetteraleLegato::Testo:
            return "t:" + l.testi.substr(v.inizio, v.lunghezza);
        case LetteraleLegato::Decimale:
            return "n:" + l.testi.substr(v.inizio, v.lunghezza);
    }
    // Reached only for a tipo that none of the four cases matches; the empty string then fails the
    // comparison.
    return {};
}

class Letterali : public testing::TestWithParam<CasoLetterali> {};

// Splits the statement, then checks the rewritten text with its placeholders and the bound values,
// in the order they were read.
TEST_P(Letterali, Separa) {
    const CasoLetterali& c = GetParam();
    LetteraliSql l;
    const bool separati = l.Separa(QString::fromUtf8(c.sql), c.forma);
    // A null atteso means Separa must refuse the statement; its text and values are then not
    // examined.
    if (!c.atteso) {
        EXPECT_FALSE(separati);
        return;
    }
    ASSERT_TRUE(separati);
    EXPECT_EQ(l.testo, QString::fromUtf8(c.atteso));
    std::vector<std::string> letti;
    for (const LetteraleLegato& v : l.valori) {
        letti.push_back(Descrivi(l, v));
    }
    EXPECT_EQ(letti, c.valori);
}

// Each case pairs a statement with its rewritten text and its values. In the first case, 'PRE',
// 2026 and 15 each follow a comparison, so each becomes ? and is read back as t:PRE, i:2026 and
// i:15. 99999999999999999999 does not fit in 64 bits, so it is bound as a double and prints as
// 1e+20. Cases with a null atteso expect Separa to return false.
const CasoLetterali kCasi[] = {
    {"ChiaviEConfronti",
     "SELECT * FROM LockGest Where Tipo = 'PRE' AND Anno = 2026 AND NumReg >= 15",
     "SELECT * FROM LockGest Where Tipo = ? AND Anno = ? AND NumReg >= ?",
     {"t:PRE", "i:2026", "i:15"}},
    {"AssegnazioniENegativi",
     "UPDATE t SET Flag = -1, Importo = 12.3456, Nota = 'l''una', Neg = -0.5 WHERE k<>3",
     "UPDATE t SET Flag = ?, Importo = ?, Nota = ?, Neg = ? WHERE k<>?",
     {"i:-1", "d:12.3456", "t:l'una", "d:-0.5", "i:3"}},
    {"TestiNonAscii",
     "DELETE FROM t WHERE d = 'perché €' OR e != ''",
     "DELETE FROM t WHERE d = ? OR e != ?",
     {"t:perché €", "t:"}},
    {"EsponentiEInteriOltre64Bit",
     "SELECT a FROM t WHERE x = 1e+20 AND y = 99999999999999999999",
     "SELECT a FROM t WHERE x = ? AND y = ?",
     {"d:1e+20", "d:1e+20"}},
    // Positions, limits, lists, function arguments and arithmetic keep their literals.
    {"SoloDopoUnConfronto",
     "SELECT a, 5 AS b FROM t WHERE k IN (1, 2) AND j BETWEEN 3 AND 4 AND n = 2 + 1 "
     "ORDER BY 2 LIMIT 1",
     "SELECT a, 5 AS b FROM t WHERE k IN (1, 2) AND j BETWEEN 3 AND 4 AND n = ? + 1 "
     "ORDER BY 2 LIMIT 1",
     {"i:2"}},
    {"NomiCitatiECommenti",
     "SELECT \"a = 'x'\", [b = 1] FROM t -- c = 2\nWHERE /* d = 3 */ e = /* */ 4 AND Liv1 = 5",
     "SELECT \"a = 'x'\", [b = 1] FROM t -- c = 2\nWHERE /* d = 3 */ e = /* */ ? AND Liv1 = ?",
     {"i:4", "i:5"}},
    {"BlobEEsadecimaliRestano",
     "SELECT a FROM t WHERE b = X'00' AND c = 0x1F AND d = 'x'",
     "SELECT a FROM t WHERE b = X'00' AND c = 0x1F AND d = ?",
     {"t:x"}},
    {"ConIlWith",
     "WITH q(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM q WHERE i < 10) SELECT i FROM q",
     "WITH q(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM q WHERE i < ?) SELECT i FROM q",
     {"i:10"}},
    {"SenzaLetterali", "SELECT a FROM t WHERE b = c", nullptr, {}},
    {"SchemaIntatto", "CREATE TABLE t (a INTEGER CHECK (a = 1) DEFAULT 1)", nullptr, {}},
    {"PragmaIntatto", "PRAGMA user_version = 5", nullptr, {}},
    {"SegnapostoDelChiamante", "SELECT a FROM t WHERE b = ?1 AND c = 'x'", nullptr, {}},
    {"NomiConDuePunti", "SELECT a FROM t WHERE b = :b AND c = 'x'", nullptr, {}},
    {"StringaNonChiusa", "SELECT a FROM t WHERE b = 'x", nullptr, {}},
    // PostgreSQL: numbers bound with the type the server gives their literal (a whole-number
    // column against 1.5 stays a numeric comparison), texts untyped (their column's type,
    // citext included), typed literals and truth values with their types.
    {"PgNumeriConIlLoroTipo",
     "SELECT a FROM t WHERE i = 7 AND j = -3000000000 AND k = 1.5 AND m < 1e3 AND s = 'x'",
     "SELECT a FROM t WHERE i = ?::int4 AND j = ?::int8 AND k = ?::numeric AND m < ?::numeric "
     "AND s = ?",
     {"i:7", "i:-3000000000", "n:1.5", "n:1e3", "t:x"},
     FormaSql::Postgres},
    {"PgDecimaliEsattiOltreIlDoppio",
     "UPDATE t SET v = 922337203685477.5807 WHERE k = 'a'",
     "UPDATE t SET v = ?::numeric WHERE k = ?",
     {"n:922337203685477.5807", "t:a"},
     FormaSql::Postgres},
    {"PgDateOreEVeroFalso",
     "SELECT a FROM t WHERE d = DATE '2026-01-31' AND o >= timestamp '2026-01-31 10:00:00' "
     "AND f = TRUE AND g <> false AND h = '2026-02-01'",
     "SELECT a FROM t WHERE d = ?::date AND o >= ?::timestamp AND f = ?::boolean AND g <> "
     "?::boolean AND h = ?",
     {"t:2026-01-31", "t:2026-01-31 10:00:00", "i:1", "i:0", "t:2026-02-01"},
     FormaSql::Postgres},
    // An E'' string takes backslash escapes: what looks like a comparison inside it stays.
    {"PgCastEStringheDiAltroTipo",
     "SELECT a::text FROM t WHERE b = E'x\\' = 5' AND c = 'y'::citext AND d = B'01' AND "
     "e[1] = f",
     "SELECT a::text FROM t WHERE b = E'x\\' = 5' AND c = ?::citext AND d = B'01' AND "
     "e[1] = f",
     {"t:y"},
     FormaSql::Postgres},
    {"PgDollariRestano",
     "SELECT a FROM t WHERE b = $$x$$ AND c = 1",
     nullptr,
     {},
     FormaSql::Postgres},
    {"PgCommentiAnnidatiRestano",
     "SELECT a FROM t WHERE /* x /* y */ z */ c = 1",
     nullptr,
     {},
     FormaSql::Postgres},
};

// The fourth argument names each instance after CasoLetterali::nome, so names must stay unique and
// contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casi, Letterali, testing::ValuesIn(kCasi),
                         [](const testing::TestParamInfo<CasoLetterali>& i) {
                             return std::string(i.param.nome);
                         });

}  // namespace
