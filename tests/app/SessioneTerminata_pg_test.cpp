// mario's run of quotes 11 to 14 (two invoices: 11 and 13 of Rossi, 12 and 14 of Bianchi)
// while the server ends its session: a trigger terminates the backend of whoever fires it, at a
// chosen statement of the run, so that nothing depends on timing. The run stops there as an
// aborted run: no further quote, nothing closed, the stored selection kept, the run log shown
// with the lost connection named once, and no "Elaborazione terminata". Each quote is
// converted whole or untouched, and the next run is refused until the recovery has dealt with
// what was left.
#include "PostazioneProva.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <iostream>
#include <optional>
#include <vector>

namespace {

const QString kFineSessione = QStringLiteral("Elaborazione terminata");
const QString kRifiutoInterrotte = QStringLiteral(
    "(DocDaElab) Risultano delle elaborazioni interrotte. Lanciare il programma di ripristino.");

// mario's run on a session of its own (the one the trigger ends); the texts of its boxes.
QStringList CorsaSuSessioneSua(DbProva& db, int da, int a) {
    const ConnessioneProgramma connessione(db.Nome());
    return CorsaPostazione(QStringLiteral("mario"), da, a);
}

// The trigger `nome` ends the session that fires it, before `evento` on `tabella` of a row
// that meets `condizione`.
void TerminaSessioneAl(DbProva& db, const QString& tabella, const QString& evento,
                       const QString& condizione) {
    db.Esegui(
        "create or replace function termina_sessione() returns trigger language plpgsql as $$ "
        "begin perform pg_terminate_backend(pg_backend_pid()); return new; end $$");
    db.Esegui(QStringLiteral("create trigger Termina before %1 on %2 for each row when (%3) "
                             "execute function termina_sessione()")
                  .arg(evento, tabella, condizione));
}

void TogliTerminazione(DbProva& db, const QString& tabella) {
    db.Esegui(QStringLiteral("drop trigger Termina on %1").arg(tabella));
}

// The run log that an aborted run shows: the lost connection, named, and nothing else that
// could be mistaken for a cause (a holder-less "in uso da", libpq's "pipeline mode").
void ControllaRegistro(const QStringList& testi, const QString& attesa) {
    ASSERT_EQ(testi.size(), 1) << testi.join(u'\n').toStdString();
    const QString& registro = testi[0];
    EXPECT_TRUE(registro.startsWith(attesa)) << registro.toStdString();
    EXPECT_TRUE(registro.contains(QStringLiteral("Connessione al server del database interrotta")))
        << registro.toStdString();
    EXPECT_TRUE(
        registro.contains(QStringLiteral("terminating connection due to administrator command")))
        << registro.toStdString();
    EXPECT_FALSE(registro.contains(QStringLiteral("pipeline"))) << registro.toStdString();
    EXPECT_FALSE(registro.contains(QStringLiteral("in uso da  "))) << registro.toStdString();
    // Once by the step that met it, at most once more by the rollback of the quote: not once
    // per quote left.
    static const QRegularExpression riga(QStringLiteral("Errore n°"));
    EXPECT_LE(registro.count(riga), 2) << registro.toStdString();
}

class SessioneTerminataTest : public ::testing::Test {
protected:
    void SetUp() override { SALTA_SENZA_MOTORE(DbProva::Motore::Postgres); }

    // A fresh demo company with mario's quotes 11 to 16.
    void NuovaAzienda() {
        DbProva::Opzioni o;
        o.demo = true;
        o.motore = DbProva::Motore::Postgres;
        db.emplace(o);
        AggiungiPreventivi(*db);
    }

    // The quotes converted (each one whole or untouched).
    QStringList Evasi() {
        QStringList evasi;
        for (int n = 11; n <= 14; ++n) {
            if (ControllaPreventivo(*db, n, 0)) {
                evasi << QString::number(n);
            }
        }
        return evasi;
    }
    QStringList Lock(const char* tipo) {
        return db->Righe(QStringLiteral("select * from LockGest where Tipo = '%1' order by NumReg")
                             .arg(QLatin1String(tipo)),
                         {"NumReg", "Utente"});
    }
    // The selection the run stored for mario stays after an abort.
    int Selezione() { return db->Conta("AppoggioTemp", "Utente = 'mario'"); }

    std::optional<DbProva> db;
};

struct PuntoTerminazione {
    const char* dove;
    const char* tabella;
    const char* evento;
    const char* condizione;
    const char* registro;  // how the run log begins
    QStringList evasi;     // converted before the session ended
    int fatture;           // invoices listed in DocDaElab, under mario's lock
};

TEST_F(SessioneTerminataTest, IlRunSiFermaENominaLaConnessionePersa) {
    const std::vector<PuntoTerminazione> punti = {
        // A row of quote 12, which opens Bianchi's invoice: quote 11's invoice stays open.
        {"riga che apre la fattura",
         "FatDett",
         "insert",
         "new.Descrizione = 'Sedia prev 12'",
         "Errore n°3151 : ",
         {"11"},
         1},
        // The header of Bianchi's invoice, new with quote 12 (the second number of the
        // run, %1): the header step does not try again on a lost connection.
        {"testata nuova",
         "FatTest",
         "insert",
         "new.Anno = 2026 and new.NumRif = %1",
         "Errore n°3151 : ",
         {"11"},
         1},
        // A row of quote 13, which joins Rossi's invoice.
        {"riga che si unisce alla fattura",
         "FatDett",
         "insert",
         "new.Descrizione = 'Sedia prev 13'",
         "Errore n°3151 : ",
         {"11", "12"},
         2},
        // The totals of the first invoice closed: every quote converted, no invoice closed.
        {"chiusura",
         "FatTest",
         "update",
         "new.TotDocum is distinct from old.TotDocum",
         "Errore n°3151 : Doc. n.rif ",
         {"11", "12", "13", "14"},
         2},
    };
    for (const PuntoTerminazione& p : punti) {
        SCOPED_TRACE(p.dove);
        NuovaAzienda();
        const int fatturePrima = db->Conta("FatTest");
        const int secondoNumero =
            db->Valore("select coalesce(max(NumRif), 0) from FatTest where Anno = 2026").intero() +
            2;
        TerminaSessioneAl(*db, p.tabella, p.evento,
                          QString::fromUtf8(p.condizione)
                              .replace(QStringLiteral("%1"), QString::number(secondoNumero)));
        const QStringList testi = CorsaSuSessioneSua(*db, 11, 14);
        ControllaRegistro(testi, QString::fromUtf8(p.registro));
        EXPECT_EQ(Evasi(), p.evasi);
        // Each invoice left open is listed, without totals, under mario's lock.
        const QStringList elencate =
            db->Righe("select * from DocDaElab order by NumReg", {"NumReg", "Utente"});
        EXPECT_EQ(elencate.size(), p.fatture);
        EXPECT_EQ(Lock("F"), elencate);
        EXPECT_EQ(db->Conta("FatTest"), fatturePrima + p.fatture);
        EXPECT_EQ(db->Conta("FatTest",
                            "TotDocum <> 0 and ContoCli in ('000001', '000002') and "
                            "DataRif = '2026-06-30'"),
                  0);
        // The quotes not converted keep their lock rows (nothing could release them on a
        // lost connection) for the recovery; the converted ones none.
        QStringList bloccati;
        for (int n = 11; n <= 14; ++n) {
            if (!p.evasi.contains(QString::number(n))) {
                bloccati << QStringLiteral("%1|mario").arg(n);
            }
        }
        EXPECT_EQ(Lock("P"), bloccati);
        EXPECT_GT(Selezione(), 0);

        // The next run, the server sound again, is refused and changes nothing.
        TogliTerminazione(*db, QString::fromUtf8(p.tabella));
        EXPECT_EQ(CorsaSuSessioneSua(*db, 11, 14), QStringList{kRifiutoInterrotte});
        EXPECT_EQ(Evasi(), p.evasi);
        EXPECT_EQ(Lock("P"), bloccati);
        if (HasFailure()) {
            std::cerr << testi.join(u'\n').toStdString() << '\n';
            return;
        }
    }
}

// The session ends as the lock pass takes quote 13's lock: the "errore nel loccaggio" road (no
// "in uso da" question without a holder), nothing converted. The rows taken before it stay:
// nothing can delete them on a lost connection, so the next run finds quote 11 in mario's use.
TEST_F(SessioneTerminataTest, NelPassoDeiLockErroreNelLoccaggio) {
    NuovaAzienda();
    const int fatturePrima = db->Conta("FatTest");
    TerminaSessioneAl(*db, "LockGest", "insert", "new.Tipo = 'P' and new.NumReg = 13");
    const QStringList testi = CorsaSuSessioneSua(*db, 11, 14);
    ControllaRegistro(testi, QStringLiteral("Errore n°3151 : Preventivi n.rif 13 anno 2026 errore "
                                            "nel loccaggio della testata fattura: "));
    EXPECT_EQ(Evasi(), QStringList{});
    EXPECT_EQ(Lock("P"), (QStringList{"11|mario", "12|mario"}));
    EXPECT_EQ(db->Conta("DocDaElab"), 0);
    EXPECT_EQ(db->Conta("FatTest"), fatturePrima);

    TogliTerminazione(*db, "LockGest");
    EXPECT_EQ(CorsaSuSessioneSua(*db, 11, 14),
              QStringList{QStringLiteral("Preventivi n.rif 11 anno 2026 in uso da mario")});
    EXPECT_EQ(Evasi(), QStringList{});
    EXPECT_EQ(Lock("P"), (QStringList{"11|mario", "12|mario"}));
}

}  // namespace
