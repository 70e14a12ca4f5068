// The recordset layer against the SQLite C API on the same work: rows of a 20-column table
// inserted (Aggiungi, 20 x ScriviCampo, Aggiorna), each updated once (Modifica, 2 x
// ScriviCampo, Aggiorna) and all read back (20 x LeggiCampo a row); the C API does the same
// with one prepared statement per kind of work (bind, step, reset) and the same pragmas.
// Once inside one transaction (100,000 rows), once in autocommit (20,000 rows). The same work
// through the layer on PostgreSQL (20,000 and 5,000 rows) when a server is at hand (PGHOST,
// PGPORT, PGUSER, PGPASSWORD, as scripts/test sets them): its time a row beside SQLite's.
//
//     recordset_bench            the full run, then the ratios
//     recordset_bench --smoke    2,000 rows each, one iteration (run by ctest)
#include "suite/db/ApriBackend.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Schema.h"
#include "suite/db/ScriviSchema.h"
#include "suite/values/Errore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Twenty columns of the layer's types, in the same order as the names in Valori, so a name's index
// matches its column number on both sides.
const char* const SchemaBench = R"(
table Bench
    Id  integer
    I1  integer
    I2  integer
    I3  integer
    A1  amount
    A2  amount
    A3  amount
    A4  amount
    A5  amount
    A6  amount
    D1  double
    D2  double
    T1  text(40)
    T2  text(40)
    T3  text(40)
    T4  text(40)
    T5  text(40)
    T6  text(40)
    Dt  date
    F   flag
    primary key Id
)";

constexpr int NumColonne = 20;
// Text values cycle through 64 prepared strings, so a column's text repeats every 64 rows.
constexpr int NumTesti = 64;

// The values of row i, the same for both sides.
struct Valori {
    QString nomi[NumColonne];
    QString testi[NumTesti];
    QByteArray testiUtf8[NumTesti];
    Data dataBase = Data::daGma(2026, 1, 1);

    // Each text is built once in both forms, so neither side converts during timing. The literal
    // contains a non-ASCII letter, so the UTF-8 byte count exceeds the character count.
    Valori() {
        const char* n[NumColonne] = {"Id", "I1", "I2", "I3", "A1", "A2", "A3", "A4", "A5", "A6",
                                     "D1", "D2", "T1", "T2", "T3", "T4", "T5", "T6", "Dt", "F"};
        for (int c = 0; c < NumColonne; ++c) {
            nomi[c] = QString::fromLatin1(n[c]);
        }
        for (int t = 0; t < NumTesti; ++t) {
            testi[t] = QStringLiteral("Descrizione articolo numero %1 è").arg(t * 7919);
            testiUtf8[t] = testi[t].toUtf8();
        }
    }
    // Row 3, column 4 gives 3 × 12347 + 404 = 37445 ten-thousandths, which the C API binds as
    // 3.7445. The modulo keeps every value below 10^9.
    static int64_t Importo(int i, int c) {
        return (static_cast<int64_t>(i) * 12347 + c * 101) % 1000000000;
    }
    static double Doppio(int i, int c) { return i * 0.5 + c; }
    // Row 10, column 12 picks text (10 + 60) mod 64 = 6. The update pass passes 99 as the column
    // to select a text different from the inserted one.
    const QString& Testo(int i, int c) const { return testi[(i + c * 5) % NumTesti]; }
    const QByteArray& TestoUtf8(int i, int c) const { return testiUtf8[(i + c * 5) % NumTesti]; }
};

// Built on first use and then shared by every run of both sides.
const Valori& Dati() {
    static const Valori v;
    return v;
}

// The directory is static, so every call returns the same path, and the directory lasts until the
// program ends.
QString FileBench() {
    static QTemporaryDir cartella;
    return cartella.filePath(QStringLiteral("bench.db"));
}

enum class Motore { Sqlite, Postgres };

// The database of the layer's runs: the file, or a database on the server.
QString NomeDb(Motore motore) {
    // The PostgreSQL name carries the process id, so benchmarks started at the same time use
    // different databases.
    return motore == Motore::Sqlite
               ? FileBench()
               : QStringLiteral("evaspre_bench_%1").arg(QCoreApplication::applicationPid());
}

// A fresh database with the table, closed.
void PreparaDatabase(Motore motore = Motore::Sqlite) {
    GestConnessione c;
    const QString nome = c.CreaDb(NomeDb(motore), true);
    CreaTabelle(Schema::DaTesto(QString::fromUtf8(SchemaBench), QStringLiteral("bench")), c, nome);
}

// ---- Through the layer ----

void LavoroStrato(GestConnessione& conn, const QString& nome, int righe, int64_t& controllo) {
    const Valori& d = Dati();
    GestRecordset rs;
    // A condition that matches no row opens the table's columns with no rows, ready for adding.
    const QString k = rs.ApriRs(conn, nome, {}, QStringLiteral("SELECT * FROM Bench WHERE 0 = 1"));
    for (int i = 0; i < righe; ++i) {
        rs.Aggiungi(k);
        rs.ScriviCampo(k, d.nomi[0], i);
        for (int c = 1; c <= 3; ++c) {
            rs.ScriviCampo(k, d.nomi[c], i * c);
        }
        for (int c = 4; c <= 9; ++c) {
            rs.ScriviCampo(k, d.nomi[c], Currency::daDecimillesimi(Valori::Importo(i, c)));
        }
        for (int c = 10; c <= 11; ++c) {
            rs.ScriviCampo(k, d.nomi[c], Valori::Doppio(i, c));
        }
        for (int c = 12; c <= 17; ++c) {
            rs.ScriviCampo(k, d.nomi[c], d.Testo(i, c));
        }
        rs.ScriviCampo(k, d.nomi[18], d.dataBase.piuGiorni(i % 365));
        rs.ScriviCampo(k, d.nomi[19], (i % 2) == 0);
        rs.Aggiorna(k);
    }
    // The update pass walks the recordset from its first row, with one Modifica and Aggiorna per
    // row.
    rs.MuoviPrimo(k);
    for (int i = 0; i < righe; ++i) {
        rs.Modifica(k);
        rs.ScriviCampo(k, d.nomi[4], Currency::daDecimillesimi(Valori::Importo(i, 99)));
        rs.ScriviCampo(k, d.nomi[12], d.Testo(i, 99));
        rs.Aggiorna(k);
        rs.MuoviSucc(k);
    }
    rs.ChiudiRs(k);
    const QString l =
        rs.ApriRs(conn, nome, {}, QStringLiteral("SELECT * FROM Bench"), false, kRsSoloLettura);
    while (!rs.Eof(l)) {
        for (int c = 0; c < NumColonne; ++c) {
            const Variant v = rs.LeggiCampo(l, d.nomi[c]);
            // Adding up the type codes makes each read feed a value the compiler cannot drop.
            controllo += static_cast<int64_t>(v.tipo());
        }
        rs.MuoviSucc(l);
    }
}

void Strato(benchmark::State& stato, int righe, bool transazione, Motore motore) {
    int64_t controllo = 0;
    for (auto _ : stato) {
        // Recreating the database is left out of the timing; opening the connection and the
        // transaction are timed.
        stato.PauseTiming();
        PreparaDatabase(motore);
        stato.ResumeTiming();
        GestConnessione conn;
        const QString nome = conn.ApriDb(NomeDb(motore));
        AmbitoTrans t;
        if (transazione) {
            t = conn.IniziaTrans();
        }
        LavoroStrato(conn, nome, righe, controllo);
        t.Conferma();
    }
    benchmark::DoNotOptimize(controllo);
    // Each iteration handles righe rows, so the reported items per second are rows per second.
    stato.SetItemsProcessed(stato.iterations() * righe);
}

// ---- Through the C API ----

void Controlla(sqlite3* db, int rc, int atteso) {
    // Any failure aborts the whole program; no run recovers from another's error.
    if (rc != atteso) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

void LavoroCApi(sqlite3* db, int righe, int64_t& controllo) {
    const Valori& d = Dati();
    sqlite3_stmt* ins = nullptr;
    Controlla(
        db,
        sqlite3_prepare_v2(db,
                           "INSERT INTO Bench (Id, I1, I2, I3, A1, A2, A3, A4, A5, A6, D1, D2, "
                           "T1, T2, T3, T4, T5, T6, Dt, F) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                           "?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20)",
                           -1, &ins, nullptr),
        SQLITE_OK);
    char data[16];
    for (int i = 0; i < righe; ++i) {
        sqlite3_bind_int(ins, 1, i);
        for (int c = 1; c <= 3; ++c) {
            sqlite3_bind_int(ins, c + 1, i * c);
        }
        for (int c = 4; c <= 9; ++c) {
            // The same ten-thousandths the layer receives as Currency, bound here as a double
            // divided by 10000.
            sqlite3_bind_double(ins, c + 1, static_cast<double>(Valori::Importo(i, c)) / 10000);
        }
        for (int c = 10; c <= 11; ++c) {
            sqlite3_bind_double(ins, c + 1, Valori::Doppio(i, c));
        }
        for (int c = 12; c <= 17; ++c) {
            const QByteArray& t = d.TestoUtf8(i, c);
            sqlite3_bind_text(ins, c + 1, t.constData(), static_cast<int>(t.size()), SQLITE_STATIC);
        }
        const QDate g = d.dataBase.piuGiorni(i % 365).qdate();
        // Dates are bound as YYYY-MM-DD text. SQLITE_TRANSIENT makes SQLite copy the buffer, which
        // is rewritten for the next row.
        std::snprintf(data, sizeof data, "%04d-%02d-%02d", g.year(), g.month(), g.day());
        sqlite3_bind_text(ins, 19, data, 10, SQLITE_TRANSIENT);
        // The flag is bound as -1 for true and 0 for false.
        sqlite3_bind_int(ins, 20, (i % 2) == 0 ? -1 : 0);
        Controlla(db, sqlite3_step(ins), SQLITE_DONE);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);

    sqlite3_stmt* upd = nullptr;
    Controlla(db,
              sqlite3_prepare_v2(db, "UPDATE Bench SET A1 = ?1, T1 = ?2 WHERE Id = ?3", -1, &upd,
                                 nullptr),
              SQLITE_OK);
    for (int i = 0; i < righe; ++i) {
        // Column 99 yields the same new values the layer writes in its update pass; rows are found
        // here by Id rather than by position.
        sqlite3_bind_double(upd, 1, static_cast<double>(Valori::Importo(i, 99)) / 10000);
        const QByteArray& t = d.TestoUtf8(i, 99);
        sqlite3_bind_text(upd, 2, t.constData(), static_cast<int>(t.size()), SQLITE_STATIC);
        sqlite3_bind_int(upd, 3, i);
        Controlla(db, sqlite3_step(upd), SQLITE_DONE);
        sqlite3_reset(upd);
    }
    sqlite3_finalize(upd);

    sqlite3_stmt* sel = nullptr;
    Controlla(db, sqlite3_prepare_v2(db, "SELECT * FROM Bench", -1, &sel, nullptr), SQLITE_OK);
    while (sqlite3_step(sel) == SQLITE_ROW) {
        for (int c = 0; c < NumColonne; ++c) {
            switch (sqlite3_column_type(sel, c)) {
                case SQLITE_INTEGER:
                    controllo += sqlite3_column_int64(sel, c);
                    break;
                case SQLITE_FLOAT:
                    controllo += static_cast<int64_t>(sqlite3_column_double(sel, c));
                    break;
                case SQLITE_TEXT:
                    // Text adds its first byte plus its length, so the contents are touched
                    // without copying them.
                    controllo += *sqlite3_column_text(sel, c) + sqlite3_column_bytes(sel, c);
                    break;
                default:
                    break;
            }
        }
    }
    sqlite3_finalize(sel);
}

void CApi(benchmark::State& stato, int righe, bool transazione) {
    int64_t controllo = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        PreparaDatabase();
        stato.ResumeTiming();
        sqlite3* db = nullptr;
        Controlla(db,
                  sqlite3_open_v2(QFile::encodeName(FileBench()).constData(), &db,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_busy_timeout(db, 60000);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (transazione) {
            // BEGIN IMMEDIATE takes the write lock at once, before the first insert.
            Controlla(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        LavoroCApi(db, righe, controllo);
        if (transazione) {
            Controlla(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(db);
    }
    benchmark::DoNotOptimize(controllo);
    stato.SetItemsProcessed(stato.iterations() * righe);
}

// Keeps the wall-clock and processor times of each benchmark's repetitions, to print the
// ratios of their medians at the end (the machine may be busy with other work now and then).
class Rapporti : public benchmark::ConsoleReporter {
public:
    // Only plain iteration runs are kept, not the aggregate rows the library adds. Their times are
    // in the benchmark's unit, milliseconds here.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                reale[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
                cpu[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Takes a copy, so sorting leaves the stored times untouched. {5, 1, 3} gives 3, {4, 1, 3, 2}
    // gives (2 + 3) / 2 = 2.5, and an empty list gives 0.
    static double Mediana(std::vector<double> t) {
        std::sort(t.begin(), t.end());
        const size_t n = t.size();
        return n == 0 ? 0 : (n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2);
    }
    std::map<std::string, std::vector<double>> reale, cpu;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool prova = false;
    std::vector<char*> argomenti;
    // Repetitions of the four benchmarks are run in random order, so that a busy spell of
    // the machine does not fall on one side only.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            prova = true;
        } else {
            argomenti.push_back(argv[i]);
        }
        // --smoke is kept out of the arguments the library parses. The interleave flag goes right
        // after the program name, ahead of any flag typed on the command line. It is a writable
        // static array because the list holds char* and must stay alive through the run.
        if (i == 0) {
            argomenti.push_back(interleave);
        }
    }
    int n = static_cast<int>(argomenti.size());
    benchmark::Initialize(&n, argomenti.data());
    try {
        // Creating the SQLite database up front turns a failure into exit code 1 before any
        // benchmark runs.
        PreparaDatabase();
    } catch (const Errore& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const int righeTrans = prova ? 2000 : 100000;
    const int righeAuto = prova ? 2000 : 20000;
    const int ripetizioni = prova ? 1 : 9;
    // A round trip to the server a statement: fewer rows, the time a row compares.
    const int righeTransPg = prova ? 2000 : 20000;
    const int righeAutoPg = prova ? 2000 : 5000;
    // PostgreSQL runs are attempted only when PGPORT is set, and are dropped if their database
    // cannot be created.
    bool conServer = !qEnvironmentVariable("PGPORT").isEmpty();
    if (conServer) {
        try {
            PreparaDatabase(Motore::Postgres);
        } catch (const Errore& e) {
            std::fprintf(stderr, "PostgreSQL non disponibile: %s\n", e.what());
            conServer = false;
        }
    } else {
        std::fprintf(stderr, "PostgreSQL non avviato (PGPORT): solo SQLite\n");
    }
    // Rows per benchmark name, for the per-row times printed at the end.
    std::map<std::string, int> righePer = {
        {"transazione/strato", righeTrans},      {"transazione/c_api", righeTrans},
        {"autocommit/strato", righeAuto},        {"autocommit/c_api", righeAuto},
        {"transazione/strato_pg", righeTransPg}, {"autocommit/strato_pg", righeAutoPg}};
    if (conServer) {
        // One iteration per repetition, so each timed run starts from a newly created database.
        benchmark::RegisterBenchmark("transazione/strato_pg", Strato, righeTransPg, true,
                                     Motore::Postgres)
            ->Iterations(1)
            ->Repetitions(ripetizioni)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("autocommit/strato_pg", Strato, righeAutoPg, false,
                                     Motore::Postgres)
            ->Iterations(1)
            ->Repetitions(ripetizioni)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("transazione/strato", Strato, righeTrans, true, Motore::Sqlite)
        ->Iterations(1)
        ->Repetitions(ripetizioni)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("transazione/c_api", CApi, righeTrans, true)
        ->Iterations(1)
        ->Repetitions(ripetizioni)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("autocommit/strato", Strato, righeAuto, false, Motore::Sqlite)
        ->Iterations(1)
        ->Repetitions(ripetizioni)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("autocommit/c_api", CApi, righeAuto, false)
        ->Iterations(1)
        ->Repetitions(ripetizioni)
        ->Unit(benchmark::kMillisecond);
    Rapporti rapporti;
    benchmark::RunSpecifiedBenchmarks(&rapporti);
    benchmark::Shutdown();
    // A name with no runs, such as the PostgreSQL ones without a server, yields an empty list and
    // a median of 0, which skips its line.
    for (const char* caso : {"transazione", "autocommit"}) {
        const std::string s = std::string(caso) + "/strato";
        const std::string c = std::string(caso) + "/c_api";
        const double realeC = Rapporti::Mediana(rapporti.reale[c]);
        const double cpuC = Rapporti::Mediana(rapporti.cpu[c]);
        if (realeC > 0 && cpuC > 0) {
            std::printf("rapporto %s, strato / C API (mediane): reale %.2f, processore %.2f\n",
                        caso, Rapporti::Mediana(rapporti.reale[s]) / realeC,
                        Rapporti::Mediana(rapporti.cpu[s]) / cpuC);
        }
        // PostgreSQL beside SQLite, both through the layer: microseconds a row (medians).
        const std::string p = std::string(caso) + "/strato_pg";
        const double realeS = Rapporti::Mediana(rapporti.reale[s]);
        const double realeP = Rapporti::Mediana(rapporti.reale[p]);
        if (realeS > 0 && realeP > 0) {
            // Benchmark times are in the unit asked for: milliseconds.
            const double rigaS = realeS * 1000 / righePer[s];
            const double rigaP = realeP * 1000 / righePer[p];
            std::printf(
                "%s, strato, microsecondi a riga (mediane, reale): SQLite %.1f, "
                "PostgreSQL %.1f (%.1f volte)\n",
                caso, rigaS, rigaP, rigaP / rigaS);
        }
    }
    if (conServer) {
        try {
            // Drops the server database; a failure is ignored so the exit code stays 0.
            EliminaDatabase(NomeDb(Motore::Postgres));
        } catch (const Errore&) {
        }
    }
    return 0;
}
