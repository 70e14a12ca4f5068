#pragma once

#include "suite/db/BaseDati.h"
#include "suite/db/GestConnessione.h"
#include "suite/values/Variant.h"

#include <gtest/gtest.h>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <string>

// A company database for a test, built from the schema files (schema/*.tables):
//
//     DbProva db({"LockGest"});                 // only LockGest; {} = every table
//     db.Inserisci("LockGest", "Tipo | Anno | NumReg\n P | 2026 | 7");
//     db.CreaTabelle("table Prova\n    Id integer\n    primary key Id\n");  // test-only tables
//     ... code under test on gConn / gsNomeDb ...
//     EXPECT_EQ(db.Conta("LockGest", "Utente = 'mario'"), 1);
//
// The database is a temporary SQLite file, or on PostgreSQL a database of its own on the
// tests' server (a copy of the template EVASPRE_PG_MODELLO: LC_CTYPE 'C', citext), open on a
// connection of its own that also becomes the primary connection `gConn`, with `gsNomeDb`
// set to its name, and the database of the program's own context (AziendaProgramma), as
// start-up links it; when the object goes, all three are given back as they were and the file
// or database is removed.
//
// The server is the one scripts/test starts (PGHOST, PGPORT, PGUSER, PGPASSWORD, and
// EVASPRE_PG_MODELLO). A fixture on PostgreSQL checks it first with SALTA_SENZA_MOTORE in
// its SetUp: without the server the test fails in CI (CI=true) and is skipped elsewhere.
class DbProva {
public:
    enum class Motore { Sqlite, Postgres };
    struct Opzioni {
        QStringList tabelle;   // empty: every table of the schema
        bool demo = false;     // also the schema's demo rows
        bool primaria = true;  // becomes gConn / gsNomeDb and the program's database
        Motore motore = Motore::Sqlite;
    };

    // A PostgreSQL database of the lock table alone, not the program's: for tests of the
    // connection itself.
    static Opzioni SoloLockGestPg() {
        return {
            .tabelle = {QStringLiteral("LockGest")}, .primaria = false, .motore = Motore::Postgres};
    }

    explicit DbProva(const QStringList& tabelle = {}, bool demo = false);
    explicit DbProva(const Opzioni& opzioni);
    ~DbProva();
    DbProva(const DbProva&) = delete;
    DbProva& operator=(const DbProva&) = delete;

    // Why the engine cannot serve tests here ("" when it can): the PostgreSQL server was
    // not started (no PGPORT) or does not answer. Asked once per process.
    static QString MotoreAssente(Motore motore);
    // True in CI (the variable CI set, and not "false" or "0").
    static bool InCI();

    GestConnessione& Conn() { return *m_c; }
    Motore motore() const { return m_motore; }
    // The name the database is open under (gsNomeDb).
    const QString& Nome() const { return m_nome; }
    // The database as one handle, for a context or code that takes one.
    BaseDati Base() { return BaseDati(*m_c, m_nome); }
    // A folder that lives as long as the database, for other files of the test.
    QString Cartella() const { return m_cartella.path(); }

    // Runs a statement on the database; the rows it changed.
    int64_t Esegui(const QString& sql);
    // The first column of the first row of a select (Empty when there is none).
    Variant Valore(const QString& sql);
    // Rows of a query, each "a|b|c" of the columns named (as texts, "-" for Null).
    QStringList Righe(const QString& sql, const QStringList& colonne);
    // Rows of a table, optionally under a condition.
    int Conta(const QString& tabella, const QString& condizione = {});
    // Creates tables written in the schema-file format (their demo rows included).
    void CreaTabelle(const QString& testoSchema);
    // Adds rows written as a demo block: a header of column names, then values, "|"
    // between them, one row a line.
    void Inserisci(const QString& tabella, const QString& righe);
    // Another connection on the same database (for concurrency tests).
    std::unique_ptr<GestConnessione> NuovaConnessione() const;

private:
    QTemporaryDir m_cartella;
    std::unique_ptr<GestConnessione> m_conn;  // while it is not gConn
    GestConnessione* m_c = nullptr;
    QString m_nome;
    bool m_primaria = true;
    Motore m_motore = Motore::Sqlite;
    std::unique_ptr<GestConnessione> m_connPrecedente;
    QString m_nomePrecedente;
    BaseDati m_dbPrecedente;
};

// The engine in the name of a parameterised test ("Sqlite", "Postgres"), and in its output.
std::string NomeMotore(const ::testing::TestParamInfo<DbProva::Motore>& info);
void PrintTo(DbProva::Motore motore, std::ostream* os);

// In the SetUp of a fixture (or at the start of a test): a test on an engine that cannot
// serve here fails in CI and is skipped elsewhere, with the reason.
#define SALTA_SENZA_MOTORE(motore)                               \
    do {                                                         \
        const QString assente_ = DbProva::MotoreAssente(motore); \
        if (!assente_.isEmpty()) {                               \
            if (DbProva::InCI()) {                               \
                FAIL() << assente_.toStdString();                \
            } else {                                             \
                GTEST_SKIP() << assente_.toStdString();          \
            }                                                    \
        }                                                        \
    } while (0)

// A fixture run once per engine (TEST_P, instantiated with the engine: the SQLite instance
// in the folder's plain tests, the PostgreSQL one in a *_pg_test.cpp file). Its SetUp skips
// or fails the test when the engine cannot serve; a derived SetUp calls it first and stops
// when the test is already over:
//
//     void SetUp() override {
//         ProvaMotore::SetUp();
//         if (Finita()) return;
//         db = std::make_unique<DbProva>(Opzioni({"LockGest"}));
//     }
class ProvaMotore : public ::testing::TestWithParam<DbProva::Motore> {
protected:
    void SetUp() override { SALTA_SENZA_MOTORE(GetParam()); }
    bool Finita() const { return IsSkipped() || HasFailure(); }
    DbProva::Opzioni Opzioni(QStringList tabelle = {}, bool demo = false) const {
        DbProva::Opzioni o;
        o.tabelle = std::move(tabelle);
        o.demo = demo;
        o.motore = GetParam();
        return o;
    }
    bool SuServer() const { return GetParam() == DbProva::Motore::Postgres; }
};
