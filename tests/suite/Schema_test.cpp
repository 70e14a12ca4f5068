/*
 * Parses the text schema format and checks the CREATE statements each dialect builds from a table,
 * for SQLite and for Postgres. Parse errors must name the file and the line of the offending text.
 * The embedded schema must hold the suite's tables with their keys. Each column kind must map to
 * its numeric type, and column lookup must ignore case. The shared engine suites from CasiSchema.h
 * are instantiated here for SQLite.
 */
#include "suite/db/Schema.h"
#include "CasiSchema.h"
#include "suite/db/Dialetto.h"
#include "suite/db/DialettoPostgres.h"

namespace {

// On SQLite, text(8) becomes VARCHAR with NOCASE collation and a length CHECK, text becomes TEXT
// NOCASE, and amount becomes REAL. Primary key columns gain NOT NULL, and the "# a comment" line
// is skipped.
TEST(Schema, UnaTabellaDiventaLeSueIstruzioniSqlite) {
    const Schema s = Schema::DaTesto(R"(
# a comment
table Prova
    Codice   text(8)
    Note     text
    Valore   amount
    Misura   double
    Numero   integer
    Giorno   date
    Quando   timestamp
    Attivo   flag
    primary key Codice, Numero
    index Giorno Giorno, Quando
    unique index Misura Misura
)",
                                     "prova.tables");
    // Guards the front() call below, which would be undefined on an empty list.
    ASSERT_EQ(s.Tabelle().size(), 1u);
    const QStringList sql = Dialetto::Sqlite().CreaTabella(s.Tabelle().front());
    // One CREATE TABLE plus one statement for each index line, in the order they are declared, so
    // two index lines give 3.
    ASSERT_EQ(sql.size(), 3);
    EXPECT_EQ(sql[0],
              "CREATE TABLE Prova (Codice VARCHAR(8) COLLATE NOCASE NOT NULL CHECK (length(Codice) "
              "<= 8), Note TEXT COLLATE NOCASE, Valore REAL, Misura DOUBLE PRECISION, Numero "
              "INTEGER NOT NULL, Giorno DATE, Quando TIMESTAMP, Attivo SMALLINT, PRIMARY KEY "
              "(Codice, Numero))");
    // The index is named table_indexname, and the columns after the index name become its column
    // list.
    EXPECT_EQ(sql[1], "CREATE INDEX Prova_Giorno ON Prova (Giorno, Quando)");
    EXPECT_EQ(sql[2], "CREATE UNIQUE INDEX Prova_Misura ON Prova (Misura)");
}

// On Postgres, text becomes CITEXT checked with char_length, and amount becomes NUMERIC(19,4). The
// other kinds match the SQLite output.
TEST(Schema, UnaTabellaDiventaLeSueIstruzioniPostgres) {
    const Schema s = Schema::DaTesto(R"(
table Prova
    Codice   text(8)
    Note     text
    Valore   amount
    Misura   double
    Numero   integer
    Giorno   date
    Quando   timestamp
    Attivo   flag
    primary key Codice, Numero
    unique index Misura Misura
)",
                                     "prova.tables");
    const QStringList sql = DialettoPostgres::Istanza().CreaTabella(s.Tabelle().front());
    // With no plain index line, only the table and the unique index remain, so 2 statements.
    ASSERT_EQ(sql.size(), 2);
    EXPECT_EQ(sql[0],
              "CREATE TABLE Prova (Codice CITEXT NOT NULL CHECK (char_length(Codice) <= 8), Note "
              "CITEXT, Valore NUMERIC(19,4), Misura DOUBLE PRECISION, Numero INTEGER NOT NULL, "
              "Giorno DATE, Quando TIMESTAMP, Attivo SMALLINT, PRIMARY KEY (Codice, Numero))");
    EXPECT_EQ(sql[1], "CREATE UNIQUE INDEX Prova_Misura ON Prova (Misura)");
}

TEST(Schema, GliErroriNominanoFileERiga) {
    struct Caso {
        const char* testo;
        const char* atteso;
    };
    // Each case pairs bad input with a fragment of the expected message. Lines are counted from 1,
    // so a duplicate on the third line reads f.tables:3. The missing key column case checks only
    // the message text, not a line. amount takes no length, so amount(3) is an unknown type. In a
    // demo block, the header "X | Y" names two columns, so a row with one value fails.
    const Caso casi[] = {
        {"table A\n    X integr\n", "f.tables:2: tipo sconosciuto"},
        {"table A\n    X integer\n    X text\n", "f.tables:3: colonna X già definita"},
        {"table A\n    X integer\ntable A\n    Y integer\n", "f.tables:3: tabella A già definita"},
        {"    X integer\n", "f.tables:1: riga rientrata"},
        {"tabella A\n", "f.tables:1: atteso"},
        {"table A\n    X integer\n    primary key Y\n", "la tabella A non ha la colonna Y"},
        {"table A\n    X amount(3)\n", "f.tables:2: tipo sconosciuto"},
        {"demo A\n    X | Y\n    1\n", "f.tables:3: 1 valori per 2 colonne"},
        {"demo A\n    X\n    \"aperte\n", "f.tables:3: virgolette non chiuse"},
    };
    // A parse that does not throw is recorded as a failure, and the loop goes on with the next
    // case.
    for (const Caso& c : casi) {
        try {
            Schema::DaTesto(QString::fromUtf8(c.testo), "f.tables");
            ADD_FAILURE() << c.testo;
        } catch (const Errore& e) {
            // Every parse error is raised as an Errore with the ErrDriver number.
            EXPECT_EQ(e.numero(), ErrDriver);
            EXPECT_TRUE(e.descrizione().contains(QString::fromUtf8(c.atteso)))
                << e.descrizione().toStdString();
        }
    }
}

// Tabella returns nullptr for a table it lacks, hence the ASSERT before each dereference.
TEST(Schema, LoSchemaIncorporatoHaLeTabelleDellaSuite) {
    const Schema& s = Schema::Incorporato();
    const TabellaSchema* lock = s.Tabella(u"lockgest");
    ASSERT_NE(lock, nullptr);
    // The key is compared as an ordered list, so the key columns must come back in declaration
    // order.
    EXPECT_EQ(lock->chiave, (QStringList{"Tipo", "Anno", "NumReg"}));
    EXPECT_EQ(lock->colonne.size(), 11u);
    const TabellaSchema* libri = s.Tabella(u"LibriIva");
    ASSERT_NE(libri, nullptr);
    EXPECT_EQ(libri->chiave, (QStringList{"Anno", "TipoReg", "Pref"}));
}

// Each kind of the schema files as the schema objects number it, and the lookup of a column
// by table and name in any case.
TEST(Schema, IlTipoDiUnaColonna) {
    const Schema s = Schema::DaTesto(QStringLiteral("table Tipi\n"
                                                    "    Intero integer\n"
                                                    "    Importo amount\n"
                                                    "    Doppio double\n"
                                                    "    Breve text(20)\n"
                                                    "    Lungo text\n"
                                                    "    Giorno date\n"
                                                    "    Momento timestamp\n"
                                                    "    Segno flag\n"
                                                    "    primary key Intero\n"),
                                     QStringLiteral("prova"));
    // The expected type numbers for each kind, stated as the code gives them. date and timestamp
    // share 8, while text with and without a length differ (10 and 12).
    const std::vector<std::pair<const char16_t*, int>> attesi = {
        {u"Intero", 4}, {u"Importo", 5}, {u"Doppio", 7},  {u"Breve", 10},
        {u"Lungo", 12}, {u"Giorno", 8},  {u"Momento", 8}, {u"Segno", 1}};
    for (const auto& [campo, tipo] : attesi) {
        const ColonnaTabella* c = s.Colonna(u"tipi", campo);
        ASSERT_NE(c, nullptr) << QString::fromUtf16(campo).toStdString();
        EXPECT_EQ(TipoDao(*c), tipo) << QString::fromUtf16(campo).toStdString();
    }
    // A table or column name that is missing gives nullptr rather than throwing.
    EXPECT_NE(s.Colonna(u"TIPI", u"breve"), nullptr);
    EXPECT_EQ(s.Colonna(u"Tipi", u"Manca"), nullptr);
    EXPECT_EQ(s.Colonna(u"Manca", u"Intero"), nullptr);
}

// NomeMotore names each instance after its engine, so the SQLite and Postgres runs report apart.
INSTANTIATE_TEST_SUITE_P(Sqlite, SchemaSuMotore, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);
INSTANTIATE_TEST_SUITE_P(Sqlite, Makedb, ::testing::Values(DbProva::Motore::Sqlite), NomeMotore);

}  // namespace
