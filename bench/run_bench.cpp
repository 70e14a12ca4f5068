// A whole automatic run into invoices through the program's real services (header phase,
// rows, closing with the footer calculator), against the floor of FondoCorsa.h on the same
// generated company: N quotes of 10 rows (a level row pair on a row of every fourth quote, a
// fifth in dollars, half of them grouping into shared invoices of N/10 customers). SQLite,
// and PostgreSQL when the tests' server is at hand (PGHOST, PGPORT, PGUSER, PGPASSWORD,
// EVASPRE_PG_MODELLO, as scripts/test sets them).
//
//     run_bench            N = 1,000 and 10,000, medians of 3 runs, then the summary
//     run_bench --smoke    N = 20, one run (run by ctest)
//     run_bench --quote=N  only that N (more than one allowed)
//     run_bench --ripetizioni=R  R runs of each case instead of 3
#include "FondoCorsa.h"
#include "ViaggiPg.h"
#include "app/ServiziProgramma.h"
#include "common/ContestoProva.h"
#include "common/DbProva.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "common/PiattaformaFinta.h"
#include "company/BloccoRecord.h"
#include "company/ContestoAzienda.h"
#include "frame/Riquadri.h"
#include "frame/StatoFrame.h"
#include "run/frmInElab.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Dravek.h"
#include "suite/values/Errore.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Motore = DbProva::Motore;

const char* NomeMotore(Motore m) {
    return m == Motore::Postgres ? "postgres" : "sqlite";
}

// ---- The generated company ----

// The demo company's masters, without its quotes, and `n` quotes of 10 rows each.
void GeneraPreventivi(DbProva& db, int n) {
    for (const char* t : {"PreVenTest", "PreVenDett", "PreVenLiv", "PreVenSpese"}) {
        db.Esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
    const int clienti = std::max(3, n / 10);
    // A table `t` of the whole numbers 1..fino in column `c`.
    const auto numeri = [](char t, char c, int fino) {
        return QStringLiteral("%1(%2) AS (SELECT 1 UNION ALL SELECT %2 + 1 FROM %1 WHERE %2 < %3)")
            .arg(QChar(t))
            .arg(QChar(c))
            .arg(fino);
    };
    const QString con = QStringLiteral("WITH RECURSIVE ");
    db.Esegui(con + numeri('c', 'k', clienti) + u' ' +
              QStringLiteral(
                  "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Bolli, SpeseBan, "
                  "TipoConto) SELECT '20', '01', 'C' || k, 'Cliente ' || k, 'N', 'N', '3' "
                  "FROM c"));
    const QString data = UtilDbase::FormattaSql(Variant(Data::daGma(2026, 3, 2)));
    db.Esegui(
        con + numeri('q', 'i', n) + u' ' +
        QStringLiteral("INSERT INTO PreVenTest (Anno, NumRif, FattDocumento, NumDoc, DataDoc, "
                       "DataRif, Descrizione, Interno, GruppoCli, MastroCli, ContoCli, RagSocCli, "
                       "Moneta, Cambio, Pagamento, Iva, RagOrd, MagazzProv) SELECT 2026, i, 'PRE', "
                       "i, %1, %1, 'Preventivo ' || i, 'N', '20', '01', 'C' || ((i / 2) % %2 + 1), "
                       "'Cliente ' || ((i / 2) % %2 + 1), CASE WHEN i % 5 = 4 THEN 'USD' ELSE "
                       "'Euro' END, CASE WHEN i % 5 = 4 THEN 1.08 ELSE 1 END, 'RB30', '22', CASE "
                       "WHEN i % 2 = 0 THEN 'S' ELSE 'N' END, '01' FROM q")
            .arg(data)
            .arg(clienti));
    db.Esegui(con + numeri('q', 'i', n) + QStringLiteral(", ") + numeri('r', 'j', 10) + u' ' +
              QStringLiteral(
                  "INSERT INTO PreVenDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, "
                  "Descrizione, UM, FatCon, Qta, QtaEvasa, ValUnitario, ValTotale, Iva) SELECT "
                  "2026, i, j, j, 'A', CASE WHEN j = 10 AND i % 4 = 0 THEN 'MAGLIA01' WHEN j % "
                  "2 = 1 THEN 'SEDIA01' ELSE 'TAVOLO01' END, 'Riga ' || j, 'NR', 1, j, 0, 10 + "
                  "j, j * (10 + j), CASE WHEN j % 3 = 0 THEN '10' ELSE '22' END FROM q, r"));
    for (const auto& [livello, qta] : {std::pair{"M", 4}, std::pair{"L", 6}}) {
        db.Esegui(con + numeri('q', 'i', n) + u' ' +
                  QStringLiteral(
                      "INSERT INTO PreVenLiv (Anno, NumRif, RigLiv, Livello1, Livello2, UM, "
                      "FatCon, Qta, QtaEvasa, ValUnitario, ValTotale) SELECT 2026, i, 10, '%1', "
                      "'BLU', 'NR', 1, %2, 0, 20, %2 * 20 FROM q WHERE i % 4 = 0")
                      .arg(QLatin1String(livello))
                      .arg(qta));
    }
}

// ---- Peak memory ----

// Starts the peak resident size afresh (Linux: clear_refs 5) from what is in use now: memory
// that earlier runs freed is handed back first.
void AzzeraPicco() {
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) {
        f.write("5");
    }
}

// The peak resident size since the last AzzeraPicco, in MB.
double PiccoMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& riga : f.readAll().split('\n')) {
        if (riga.startsWith("VmHWM:")) {
            return riga.mid(6).trimmed().split(' ').front().toDouble() / 1024;
        }
    }
    return 0;
}

// ---- The program's run ----

constexpr const char* kUtente = "bench";

// The program's setting of a run: host, program keys, answered boxes, and an engine set to
// convert the quotes 2026/1..n into invoices evaded on 30/06/2026, dollars at 1,08.
class CorsaProgramma {
public:
    explicit CorsaProgramma(int n)
        : m_box(ImpostaRiquadri,
                std::make_unique<RiquadriAutomatici>(
                    QStringList{}, [this](const QString& riga) { righeBox << riga; })) {
        host.utente = QString::fromLatin1(kUtente);
        // The fake host's record of every call would grow with the run and count in its peak.
        host.registraChiamate = false;
        host.parametri.insert("Ditta.RegIvaVen", QStringLiteral("A"));
        host.parametri.insert("Ditta.EleRegIvaVen", QStringLiteral("AM"));
        // Size/colour levels managed, so that the level rows are converted as the floor does.
        host.parametri.insert("Mag.GesTaglie", QStringLiteral("S"));
        host.parametri.insert("Mag.AnnoCorr", QStringLiteral("2026"));
        host.parametri.insert("Mag.DataInizio", QStringLiteral("01/01/2026"));
        host.parametri.insert("Mag.DataFine", QStringLiteral("31/12/2026"));
        ctx.az.gtDataLavoro = Data::daGma(2026, 6, 30);
        e.oiAnno = 2026;
        e.otDataEvasione = ctx.az.gtDataLavoro;
        e.osFattDocPre = QStringLiteral("PRE");
        e.osTipoDocEva = QStringLiteral("FAT");
        e.olNumRifDa = 1;
        e.olNumRifA = n;
        e.ovDataRifDa = Data::daGma(2026, 1, 1);
        e.ogCambi->Aggiungi(QStringLiteral("USD"), true, QStringLiteral("Dollaro USA"));
        e.ogCambi->Funzione22(QStringLiteral("USD"), true, 1.08);
        e.ImpostaServizi(ServiziProgramma());
    }
    ~CorsaProgramma() { frmInElab::Scarica(); }
    CorsaProgramma(const CorsaProgramma&) = delete;
    CorsaProgramma& operator=(const CorsaProgramma&) = delete;

    MenuClientFinto host;

private:
    // The program's host link and keys, as start-up leaves them; put back when the run goes.
    HostProgramma m_collegamento{&host};
    GlobaleProva<QString> m_keyPrg{gsKeyPrg, QStringLiteral("EvaPre")};
    GlobaleProva<QString> m_keySec{gsKeySec, QStringLiteral("EvPr")};

public:
    ContestoProva ctx;
    scEvaPrev e{ctx.az};
    QStringList righeBox;

private:
    // The run's lock recordset, closed before the database goes.
    GlobaleProva<std::unique_ptr<GestRecordset>> m_rsLock{gRsLock, nullptr};
    Installato<Riquadri, RiquadriAutomatici> m_box;
};

// Every quote evaded, every invoice closed, nothing locked: else the figures mean nothing.
void Controlla(DbProva& db, int n, const QString& dettaglio) {
    const int evasi = db.Conta(QStringLiteral("PreVenTest"), QStringLiteral("Stato = 'E'"));
    const int aperti = db.Conta(QStringLiteral("DocDaElab"));
    const int lock = db.Conta(QStringLiteral("LockGest"));
    const int senzaTotale = db.Conta(QStringLiteral("FatTest"), QStringLiteral("TotDocum IS NULL"));
    if (evasi != n || aperti != 0 || lock != 0 || senzaTotale != 0) {
        throw std::runtime_error(QStringLiteral("corsa incompleta: %1 preventivi evasi su %2, %3 "
                                                "documenti in DocDaElab, %4 lock, %5 fatture "
                                                "senza totale\n%6")
                                     .arg(evasi)
                                     .arg(n)
                                     .arg(aperti)
                                     .arg(lock)
                                     .arg(senzaTotale)
                                     .arg(dettaglio)
                                     .toStdString());
    }
}

DbProva::Opzioni Opzioni(Motore motore) {
    DbProva::Opzioni o;
    o.demo = true;
    o.motore = motore;
    return o;
}

enum class Chi { Programma, Fondo };

void Corsa(benchmark::State& stato, Chi chi, Motore motore, int n) {
    double picco = 0, viaggi = 0;
    int fatture = 0, livelli = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        std::optional<DbProva> db;
        try {
            db.emplace(Opzioni(motore));
            GeneraPreventivi(*db, n);
            AzzeraPicco();
            if (chi == Chi::Programma) {
                CorsaProgramma c(n);
                const uint64_t primaViaggi = ViaggiPg();
                stato.ResumeTiming();
                c.e.LanciaEvasionePrev();
                stato.PauseTiming();
                viaggi = static_cast<double>(ViaggiPg() - primaViaggi) / n;
                picco = PiccoMb();
                Controlla(*db, n, c.righeBox.join(u'\n') + u'\n' + c.e.osErrori);
            } else {
                const std::string nome =
                    (motore == Motore::Postgres
                         ? db->Nome()
                         : QString::fromLocal8Bit(QFile::encodeName(db->Nome())))
                        .toStdString();
                std::unique_ptr<ConnFondo> c =
                    motore == Motore::Postgres ? ApriFondoPostgres(nome) : ApriFondoSqlite(nome);
                const uint64_t primaViaggi = ViaggiPg();
                stato.ResumeTiming();
                CorsaFondo(*c, n, kUtente);
                stato.PauseTiming();
                viaggi = static_cast<double>(ViaggiPg() - primaViaggi) / n;
                picco = PiccoMb();
                c.reset();
                Controlla(*db, n, {});
            }
            fatture = db->Conta(QStringLiteral("FatTest"));
            livelli = db->Conta(QStringLiteral("FatLiv"));
        } catch (const Errore& e) {
            stato.SkipWithError(e.what());
        } catch (const std::exception& e) {
            stato.SkipWithError(e.what());
        }
        db.reset();
        stato.ResumeTiming();
    }
    stato.SetItemsProcessed(stato.iterations() * n);
    stato.counters["picco_MB"] = picco;
    // Round trips to the server a quote (0 on SQLite).
    stato.counters["viaggi"] = viaggi;
    stato.counters["fatture"] = fatture;
    stato.counters["righe_livello"] = livelli;
}

// Keeps each benchmark's repetitions: seconds and peak memory, for the summary's medians.
class Raccolta : public benchmark::ConsoleReporter {
public:
    struct Misure {
        std::vector<double> secondi, picco, viaggi;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            fallito = fallito || r.error_occurred;
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred) {
                Misure& m = misure[r.run_name.function_name];
                m.secondi.push_back(r.GetAdjustedRealTime() / 1000);  // unit: ms
                m.picco.push_back(r.counters.at("picco_MB").value);
                m.viaggi.push_back(r.counters.at("viaggi").value);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    static double Mediana(std::vector<double> t) {
        std::sort(t.begin(), t.end());
        const size_t n = t.size();
        return n == 0 ? 0 : (n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2);
    }
    std::map<std::string, Misure> misure;
    bool fallito = false;  // a run did not finish its work (ctest's smoke run fails)
};

std::string NomeCaso(Chi chi, Motore motore, int n) {
    return std::string(chi == Chi::Programma ? "programma" : "fondo") + '/' + NomeMotore(motore) +
           '/' + std::to_string(n);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    InstallaServiziProgramma();
    bool prova = false;
    std::vector<int> dimensioni;
    int ripetizioni = 3;
    std::vector<char*> argomenti;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            prova = true;
        } else if (std::strncmp(argv[i], "--quote=", 8) == 0) {
            dimensioni.push_back(std::atoi(argv[i] + 8));
        } else if (std::strncmp(argv[i], "--ripetizioni=", 14) == 0) {
            ripetizioni = std::max(1, std::atoi(argv[i] + 14));
        } else {
            argomenti.push_back(argv[i]);
        }
    }
    if (dimensioni.empty()) {
        dimensioni = prova ? std::vector<int>{20} : std::vector<int>{1000, 10000};
    }
    if (prova) {
        ripetizioni = 1;
    }
    int na = static_cast<int>(argomenti.size());
    benchmark::Initialize(&na, argomenti.data());

    std::vector<Motore> motori = {Motore::Sqlite};
    if (const QString assente = DbProva::MotoreAssente(Motore::Postgres); assente.isEmpty()) {
        motori.push_back(Motore::Postgres);
    } else {
        std::fprintf(stderr, "%s: solo SQLite\n", assente.toLocal8Bit().constData());
    }
    for (Motore m : motori) {
        for (int n : dimensioni) {
            for (Chi chi : {Chi::Programma, Chi::Fondo}) {
                benchmark::RegisterBenchmark(NomeCaso(chi, m, n).c_str(), Corsa, chi, m, n)
                    ->Iterations(1)
                    ->Repetitions(ripetizioni)
                    ->ReportAggregatesOnly(false)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    Raccolta raccolta;
    benchmark::RunSpecifiedBenchmarks(&raccolta);
    benchmark::Shutdown();

    // Medians: quotes a second, the program against its floor, cost a quote against the
    // smallest size, peak memory.
    for (Motore m : motori) {
        double costoBase = 0, piccoBase = 0;
        for (int n : dimensioni) {
            const auto p = raccolta.misure.find(NomeCaso(Chi::Programma, m, n));
            const auto f = raccolta.misure.find(NomeCaso(Chi::Fondo, m, n));
            if (p == raccolta.misure.end() || f == raccolta.misure.end()) {
                continue;  // filtered out, or failed
            }
            const double sp = Raccolta::Mediana(p->second.secondi);
            const double sf = Raccolta::Mediana(f->second.secondi);
            const double picco = Raccolta::Mediana(p->second.picco);
            const double costo = sp / n;
            if (costoBase == 0) {
                costoBase = costo;
                piccoBase = picco;
            }
            std::printf(
                "%s, %d preventivi: programma %.0f preventivi/s, fondo %.0f preventivi/s, "
                "programma / fondo %.2f; costo a preventivo / a %d: %.2f; picco %.0f MB "
                "(%+.0f MB), fondo %.0f MB",
                NomeMotore(m), n, n / sp, n / sf, sp / sf, dimensioni.front(), costo / costoBase,
                picco, picco - piccoBase, Raccolta::Mediana(f->second.picco));
            if (m == Motore::Postgres) {
                std::printf("; viaggi al server a preventivo: programma %.1f, fondo %.1f",
                            Raccolta::Mediana(p->second.viaggi),
                            Raccolta::Mediana(f->second.viaggi));
            }
            std::printf("\n");
        }
    }
    return raccolta.fallito ? 1 : 0;
}
