#pragma once
// The setting of a manual selection in a test: the run's setting (tests/run/AmbienteRun.h:
// the quotes' company, user "mario", boxes recorded), a quote 2026/20 with every kind of row,
// the help component's rates, and the selection's engine on the run's engine with a view that
// records what it is told.

#include "common/DbProva.h"
#include "common/ProvaAmbiente.h"
#include "common/TeskAiutoFinto.h"
#include "manualsel/scPreEvaManu.h"
#include "run/AmbienteRun.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class VistaFinta : public VistaPreEvaManu {
public:
    std::vector<int> ricostruite;
    int chiusa = 0;
    void RicostruisciGriglie(int piGriglie) override { ricostruite.push_back(piGriglie); }
    void Chiudi() override { ++chiusa; }
};

// A note longer than the work table's description holds.
inline QString NotaLunga() {
    return QString(300, u'n');
}

// Quote 2026/20 (customer 01 01 000001, Euro, delivery 15/05/2026): an article row without
// delivered quantity (1), a descriptive row (2), a row of kind "C" (3), an evaded row (4), a
// row with three levels, one of them evaded (5), a row whose article is not in the master,
// tied to its RAEE line (6 and 7); two expenses.
inline void CreaPreventivo20(DbProva& db) {
    db.Inserisci("PreVenTest", R"(
        Anno | NumRif | FattDocumento | DataRif    | DataCons   | Interno | GruppoCli | MastroCli | ContoCli | RagSocCli | Moneta | Pagamento | RagOrd
        2026 | 20     | PRE           | 2026-03-01 | 2026-05-15 | N       | 01        | 01        | 000001   | Rossi     | Euro   | RD        | S)");
    db.Inserisci("PreVenDett", R"(
        Anno | NumRif | RigLiv | RigDet | TipoRiga | Articolo | Descrizione     | UM | Qta | QtaEvasa | ValUnitario | DataCons   | StatoRiga | RigLivRAEE
        2026 | 20     | 1      | 1      | A        | ART1     |                 | NR | 5   |          | 10          | 2026-04-10 |           |
        2026 | 20     | 2      | 2      | D        |          |                 |    | 0   | 0        |             |            |           |
        2026 | 20     | 3      | 3      | C        | ART2     | Chiusura        | NR | 1   | 0        | 5           |            |           |
        2026 | 20     | 4      | 4      | A        | ART2     | Tavolo evaso    | NR | 2   | 2        | 50          |            | E         |
        2026 | 20     | 5      | 5      | A        | MAGLIA   |                 | PZ | 10  | 3        | 30          | 2026-05-20 | P         |
        2026 | 20     | 6      | 6      | A        | NOART    | Pezzo speciale  | NR | 3   | 1        | 20          |            |           | 7
        2026 | 20     | 7      | 7      | A        | ECO      | Contributo RAEE | NR | 3   | 1        | 0,5         |            |           |)");
    db.Esegui(
        QStringLiteral("UPDATE PreVenDett SET NotaSopra = '%1' WHERE NumRif = 20 AND RigLiv = 2")
            .arg(NotaLunga()));
    db.Inserisci("PreVenLiv", R"(
        Anno | NumRif | RigLiv | Livello1 | Livello2 | UM | Qta | QtaEvasa | ValUnitario | StatoRiga
        2026 | 20     | 5      | M        | BLU      | PZ | 4   | 1        | 30          |
        2026 | 20     | 5      | L        | BLU      | PZ | 4   |          | 31          |
        2026 | 20     | 5      | XL       | ROSSO    | PZ | 2   | 2        | 32          | E)");
    db.Inserisci("PreVenSpese", R"(
        Anno | NumRif | Riga | Spesa | Importo
        2026 | 20     | 1    | TRA   | 15
        2026 | 20     | 2    | IMB   | 4)");
}

// A test in the setting of a selection, once per engine (see ProvaMotore).
class ProvaSelezione : public ProvaAmbiente<AmbienteRun> {
protected:
    void Prepara() override {
        CreaPreventivo20(a->db);
        a->host.parametri.insert("Mag.GesTaglie", QStringLiteral("S"));
        // The run's engine stays the setting's: the selection only borrows it.
        sel = std::make_unique<scPreEvaManu>(
            std::shared_ptr<scEvaPrev>(std::shared_ptr<void>(), &a->e), &vista);
    }
    void TearDown() override { sel.reset(); }

    // The head grid stores the user's row of a quote of 2026 (adding it when missing).
    void Testa(int numRif, const char* selez, const char* evadeTutto = "S",
               const QString& utente = QStringLiteral("mario")) {
        a->db.Esegui(QStringLiteral("DELETE FROM PreVenEvaTest WHERE Utente = '%1' AND NumRif = %2")
                         .arg(utente)
                         .arg(numRif));
        a->db.Esegui(QStringLiteral("INSERT INTO PreVenEvaTest (Utente, Anno, NumRif, Selez, "
                                    "EvadeTutto) VALUES ('%1', 2026, %2, '%3', '%4')")
                         .arg(utente)
                         .arg(numRif)
                         .arg(QLatin1String(selez), QLatin1String(evadeTutto)));
        if (utente == u"mario") {
            sel->TestaAggiornata(2026, numRif);
        }
    }
    // Work rows "RigLiv|Livello1|Livello2|Articolo|Descrizione|UM|Qta|QtaEvasa|ASaldo|QtaDaEva"
    // of a user's quote ("-" for Null).
    QStringList Dett(int numRif = 20, const QString& utente = QStringLiteral("mario")) {
        return a->Righe(QStringLiteral("SELECT * FROM PreVenEvaDett WHERE Utente = '%1' AND "
                                       "NumRif = %2 ORDER BY RigLiv, Livello1, Livello2")
                            .arg(utente)
                            .arg(numRif),
                        {"RigLiv", "Livello1", "Livello2", "Articolo", "Descrizione", "UM", "Qta",
                         "QtaEvasa", "ASaldo", "QtaDaEva"});
    }
    // Expense rows "NumRif|Riga|Selez" of a user.
    QStringList Spese(const QString& utente = QStringLiteral("mario")) {
        return a->Righe(QStringLiteral("SELECT * FROM PreVenEvaSpese WHERE Utente = '%1' "
                                       "ORDER BY NumRif, Riga")
                            .arg(utente),
                        {"NumRif", "Riga", "Selez"});
    }
    // Head rows "NumRif|Selez|EvadeTutto" of a user.
    QStringList Teste(const QString& utente = QStringLiteral("mario")) {
        return a->Righe(QStringLiteral("SELECT * FROM PreVenEvaTest WHERE Utente = '%1' "
                                       "ORDER BY Anno, NumRif")
                            .arg(utente),
                        {"NumRif", "Selez", "EvadeTutto"});
    }
    // The distinct RigLiv of a user's work rows of quote 20, "1,2,5".
    QString RigheCopiate() {
        return a
            ->Righe(QStringLiteral("SELECT DISTINCT RigLiv FROM PreVenEvaDett WHERE "
                                   "Utente = 'mario' AND NumRif = 20 ORDER BY RigLiv"),
                    {"RigLiv"})
            .join(u',');
    }
    void Personal(const QString& chiave, const QString& valore) {
        a->host.parametri.insert(QStringLiteral("Personal.Preventivi.§") + chiave, valore);
    }

    AiutoProva aiuto;
    VistaFinta vista;
    std::unique_ptr<scPreEvaManu> sel;
};
