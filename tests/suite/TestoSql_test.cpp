// How the server backends read a statement's text and the values the server writes.
#include "suite/db/TestoSql.h"
#include "suite/db/ValoriServer.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each case is analysed twice, once per placeholder style. Dollaro renumbers ?N as $N and counts
// the distinct parameters. Domanda turns every placeholder into a bare ? and records in posizioni,
// for each ?, the zero-based parameter it binds. For example, "?2 … ?1 … ?1" gives {1, 0, 0}, and
// "SELECT ? , ?" numbers its bare marks in order as $1, $2. Marks inside quotes, double-quoted
// names, line comments, nested block comments, E'' strings and dollar quotes are left as written.
TEST(AnalizzaSql, SegnapostoFuoriDaStringheNomiECommenti) {
    const struct {
        const char* sql;
        const char* pg;
        const char* odbc;
        int parametri;
        // posizioni is checked only on the ODBC result, and parametri only on the PostgreSQL
        // result.
        std::vector<int> posizioni;
    } casi[] = {
        {"SELECT a FROM t WHERE k = ?1 AND j = ?2",
         "SELECT a FROM t WHERE k = $1 AND j = $2",
         "SELECT a FROM t WHERE k = ? AND j = ?",
         2,
         {0, 1}},
        // The same value in two places: numbered on PostgreSQL, bound twice through ODBC.
        {"UPDATE t SET a = ?2 WHERE k = ?1 OR j = ?1",
         "UPDATE t SET a = $2 WHERE k = $1 OR j = $1",
         "UPDATE t SET a = ? WHERE k = ? OR j = ?",
         2,
         {1, 0, 0}},
        {"SELECT ? , ?", "SELECT $1 , $2", "SELECT ? , ?", 2, {0, 1}},
        {"SELECT '?1', \"a?\" FROM t -- ?3\n WHERE x = ?1",
         "SELECT '?1', \"a?\" FROM t -- ?3\n WHERE x = $1",
         "SELECT '?1', \"a?\" FROM t -- ?3\n WHERE x = ?",
         1,
         {0}},
        {"SELECT 'l''una ?' /* ? /* ? */ ? */ FROM t",
         "SELECT 'l''una ?' /* ? /* ? */ ? */ FROM t",
         "SELECT 'l''una ?' /* ? /* ? */ ? */ FROM t",
         0,
         {}},
        {"SELECT E'\\' ?', $$ ? ; $$, $x$;?$x$",
         "SELECT E'\\' ?', $$ ? ; $$, $x$;?$x$",
         "SELECT E'\\' ?', $$ ? ; $$, $x$;?$x$",
         0,
         {}},
        // Only blanks, ";" and comments may follow the statement; they are cut.
        {"DELETE FROM t WHERE a = 1; -- DELETE FROM t",
         "DELETE FROM t WHERE a = 1",
         "DELETE FROM t WHERE a = 1",
         0,
         {}},
        {"  UPDATE t SET a = ';' ;; /* x */ ",
         "UPDATE t SET a = ';'",
         "UPDATE t SET a = ';'",
         0,
         {}},
    };
    // The SQL text is streamed into every failure, so a broken case names itself.
    for (const auto& c : casi) {
        const IstruzioneSql pg = AnalizzaSql(QString::fromUtf8(c.sql), StileSegnaposto::Dollaro);
        EXPECT_EQ(pg.testo, QString::fromUtf8(c.pg)) << c.sql;
        EXPECT_EQ(pg.numParametri, c.parametri) << c.sql;
        const IstruzioneSql odbc = AnalizzaSql(QString::fromUtf8(c.sql), StileSegnaposto::Domanda);
        EXPECT_EQ(odbc.testo, QString::fromUtf8(c.odbc)) << c.sql;
        EXPECT_EQ(odbc.posizioni, c.posizioni) << c.sql;
    }
    // The flags are decided from the statement as a whole, not from its first word. A lower-case
    // select is read-only, but a WITH whose body holds a DELETE is not. A CREATE that follows a
    // leading comment still sets cambiaSchema.
    EXPECT_TRUE(AnalizzaSql("select * from t", StileSegnaposto::Dollaro).solaLettura);
    EXPECT_FALSE(AnalizzaSql("WITH x AS (DELETE FROM t RETURNING *) SELECT * FROM x",
                             StileSegnaposto::Dollaro)
                     .solaLettura);
    EXPECT_TRUE(
        AnalizzaSql("/* c */ create table t (a int)", StileSegnaposto::Dollaro).cambiaSchema);
}

// Every input must raise Errore with ErrDriver. The inputs are a second statement, or non-comment
// text after the ";". The third case doubles a quote so that the string really ends after "--'",
// which leaves "; DROP TABLE t" as a second statement. The rest are an unclosed string, block
// comment or dollar quote, and input holding no statement at all.
TEST(AnalizzaSql, UnaSecondaIstruzioneERifiutata) {
    for (const char* sql : {"DELETE FROM t WHERE a = 1; DELETE FROM t", "SELECT 1; 'x'",
                            "SELECT 'a'';DROP TABLE t;--'; DROP TABLE t", "SELECT 'non chiusa",
                            "SELECT 1 /* non chiuso", "SELECT $$ non chiusa", " ; ", ""}) {
        try {
            AnalizzaSql(QString::fromUtf8(sql), StileSegnaposto::Dollaro);
            // This is reached only when AnalizzaSql returned normally, so an input that was
            // wrongly accepted is reported with its text.
            ADD_FAILURE() << sql;
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), ErrDriver) << sql;
        }
    }
}

// Hands CellaDaTestoPg the literal's length through strlen, so a test text cannot carry an
// embedded NUL.
Cella Leggi(FamigliaValore f, TipoCampo t, const char* testo, ArenaTesti& arena) {
    return CellaDaTestoPg(f, t, testo, std::strlen(testo), arena);
}

// An Importo column read from NUMERIC text becomes a Valuta cell in ten-thousandths. "1.2500"
// gives 12500 and "-1234.5" gives -12345000. A fifth decimal rounds half away from zero, so
// 0.00005 gives 1, -0.00005 gives -1, and 0.00004999 gives 0. The text for INT64_MAX
// ten-thousandths is the largest value accepted, and one unit more raises ErrOverflow.
TEST(ValoriServer, ImportiEsattiDaNumeric) {
    ArenaTesti arena;
    const struct {
        const char* testo;
        int64_t decimillesimi;
    } casi[] = {
        {"1.2500", 12500}, {"0", 0},          {"-1234.5", -12345000},
        {"0.00005", 1},  // digits past the fourth: half away from zero
        {"-0.00005", -1},  {"0.00004999", 0}, {"922337203685477.5807", INT64_MAX},
    };
    for (const auto& c : casi) {
        const Cella v = Leggi(FamigliaValore::Decimale, TipoCampo::Importo, c.testo, arena);
        ASSERT_EQ(v.tipo, Cella::Valuta) << c.testo;
        EXPECT_EQ(v.decimillesimi, c.decimillesimi) << c.testo;
    }
    try {
        Leggi(FamigliaValore::Decimale, TipoCampo::Importo, "922337203685477.5808", arena);
        ADD_FAILURE();
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErrOverflow);
    }
    // An expression's NUMERIC reads as a double, as on SQLite.
    const Cella d = Leggi(FamigliaValore::Decimale, TipoCampo::Sconosciuto, "2.5000", arena);
    // With TipoCampo::Sconosciuto the same decimal text gives a Doppio rather than a Valuta.
    EXPECT_EQ(d.tipo, Cella::Doppio);
    EXPECT_EQ(d.doppio, 2.5);
}

TEST(ValoriServer, DateOreFlagETestiComeIlServerLiScrive) {
    ArenaTesti arena;
    // The earliest accepted year, 100, reads as a real date.
    const Cella giorno = Leggi(FamigliaValore::Data, TipoCampo::Data, "0100-01-01", arena);
    EXPECT_EQ(VariantDa(giorno), Variant(Data::daGma(100, 1, 1)));
    // Local time as stored: no conversion; fractions of a second dropped.
    const Cella ora =
        Leggi(FamigliaValore::DataOra, TipoCampo::DataOra, "2026-03-29 02:30:05.75", arena);
    // 02:30:05 is 2*3600 + 30*60 + 5 = 9005 seconds, and the ".75" fraction is dropped.
    EXPECT_EQ(VariantDa(ora),
              Variant(Data(Data::daGma(2026, 3, 29).giorno(), 2 * 3600 + 30 * 60 + 5)));
    // DataOra text in a Data column keeps only the day.
    EXPECT_EQ(
        VariantDa(Leggi(FamigliaValore::DataOra, TipoCampo::Data, "2026-01-31 10:00:00", arena)),
        Variant(Data::daGma(2026, 1, 31)));
    // In a Flag column -1 reads as true and 0 as false, and a boolean column's "t" reads as true.
    EXPECT_EQ(VariantDa(Leggi(FamigliaValore::Intero, TipoCampo::Flag, "-1", arena)),
              Variant(true));
    EXPECT_EQ(VariantDa(Leggi(FamigliaValore::Intero, TipoCampo::Flag, "0", arena)),
              Variant(false));
    EXPECT_EQ(VariantDa(Leggi(FamigliaValore::Booleano, TipoCampo::Sconosciuto, "t", arena)),
              Variant(true));
    // An integer in a Testo column stays the text "42", and backslashes and quotes pass through
    // unescaped.
    EXPECT_EQ(VariantDa(Leggi(FamigliaValore::Intero, TipoCampo::Testo, "42", arena)),
              Variant("42"));
    EXPECT_EQ(VariantDa(Leggi(FamigliaValore::Testo, TipoCampo::Testo, "è \\ '", arena)),
              Variant("è \\ '"));
    // What does not read as its type stays text.
    EXPECT_EQ(VariantDa(Leggi(FamigliaValore::Data, TipoCampo::Data, "infinity", arena)),
              Variant("infinity"));
}

// A whole number takes the kind of its column, by one rule for every engine: the server's
// text and the ODBC driver's value give the same cell as the number itself.
TEST(ValoriServer, UnInteroPrendeIlTipoDellaColonna) {
    // Each number travels three routes: directly through CellaDaIntero, as server text through
    // Leggi, and as an ODBC QVariant. All three must give the same Variant. Any nonzero Flag is
    // true, so 2 gives true. Importo 7 becomes 70000 ten-thousandths. 5000000000 in an Intero
    // column comes back as the double 5000000000.0, while 7 stays whole.
    ArenaTesti arena;
    const struct {
        int64_t numero;
        TipoCampo tipo;
        Variant atteso;
    } casi[] = {
        {-1, TipoCampo::Flag, Variant(true)},
        {0, TipoCampo::Flag, Variant(false)},
        {2, TipoCampo::Flag, Variant(true)},
        {7, TipoCampo::Importo, Variant(Currency::daDecimillesimi(70000))},
        {-3, TipoCampo::Doppio, Variant(-3.0)},
        {7, TipoCampo::Intero, Variant(7)},
        {7, TipoCampo::Sconosciuto, Variant(7)},
        {5000000000, TipoCampo::Intero, Variant(5000000000.0)},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.numero) + " tipo " + std::to_string(int(c.tipo)));
        const Variant diretto = VariantDa(CellaDaIntero(c.numero, c.tipo));
        EXPECT_EQ(diretto, c.atteso);
        // The kind is compared as well, so a value equal in number but of another kind fails.
        EXPECT_EQ(diretto.tipo(), c.atteso.tipo());
        const std::string testo = std::to_string(c.numero);
        EXPECT_EQ(VariantDa(Leggi(FamigliaValore::Intero, c.tipo, testo.c_str(), arena)), diretto);
        EXPECT_EQ(VariantDa(CellaDaQVariant(FamigliaValore::Intero, c.tipo,
                                            QVariant(qlonglong(c.numero)), arena)),
                  diretto);
    }
}

// When TestoDaLegare returns false, the value is bound as SQL NULL with no text. The helper shows
// that as "NULL", so null and non-null cases share one table.
std::string Legato(const Variant& v, TipoCampo t) {
    std::string testo;
    return TestoDaLegare(v, t, testo) ? testo : std::string("NULL");
}

// Both Null and empty Variants bind as NULL. Flag binds -1 for any nonzero value, so 7 gives "-1",
// and 0.0 gives "0". Importo -12345 gives "-1.2345". An Intero column rounds half away from zero:
// -15000 ten-thousandths is -1.5, giving "-2", and 14999 is 1.4999, giving "1". 3661 seconds
// prints as 01:01:01, and a date alone gains 00:00:00.
TEST(ValoriServer, ValoriLegati) {
    struct Caso {
        Variant valore;
        TipoCampo tipo;
        const char* atteso;
    } casi[] = {
        {Variant::Null(), TipoCampo::Testo, "NULL"},
        {Variant(), TipoCampo::Intero, "NULL"},
        {Variant(true), TipoCampo::Flag, "-1"},
        {Variant(7), TipoCampo::Flag, "-1"},
        {Variant(0.0), TipoCampo::Flag, "0"},
        {Variant(Currency::daDecimillesimi(-12345)), TipoCampo::Importo, "-1.2345"},
        {Variant(0.1), TipoCampo::Doppio, "0.1"},
        {Variant(1.0 / 3), TipoCampo::Doppio, "0.3333333333333333"},
        // Into a whole-number column a decimal rounds half away from zero, as the server
        // rounds a decimal literal stored there.
        {Variant(2.5), TipoCampo::Intero, "3"},
        {Variant(-2.5), TipoCampo::Intero, "-3"},
        {Variant(Currency::daDecimillesimi(-15000)), TipoCampo::Intero, "-2"},
        {Variant(Currency::daDecimillesimi(14999)), TipoCampo::Intero, "1"},
        {Variant(Data(Data::daGma(2026, 1, 5).giorno(), 3661)), TipoCampo::DataOra,
         "2026-01-05 01:01:01"},
        {Variant(Data::daGma(2026, 1, 5)), TipoCampo::DataOra, "2026-01-05 00:00:00"},
        {Variant(QStringLiteral("è '")), TipoCampo::Testo, "è '"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(Legato(c.valore, c.tipo), c.atteso) << c.atteso;
    }
    // ValoreDaLegare is the ODBC route. It binds a date as the same text, but a Currency of 5
    // ten-thousandths as the double 0.0005.
    EXPECT_EQ(ValoreDaLegare(Variant(Data::daGma(2026, 1, 5)), TipoCampo::DataOra),
              QVariant(QStringLiteral("2026-01-05 00:00:00")));
    EXPECT_EQ(ValoreDaLegare(Variant(Currency::daDecimillesimi(5)), TipoCampo::Importo),
              QVariant(0.0005));
    // Text holding a NUL character raises ErrDriver on both routes; odbc picks ValoreDaLegare,
    // otherwise TestoDaLegare.
    for (const bool odbc : {false, true}) {
        try {
            const Variant v(QStringLiteral("a") + QChar(0));
            std::string testo;
            odbc ? (void)ValoreDaLegare(v, TipoCampo::Testo)
                 : (void)TestoDaLegare(v, TipoCampo::Testo, testo);
            ADD_FAILURE();
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), ErrDriver);
        }
    }
}

}  // namespace
