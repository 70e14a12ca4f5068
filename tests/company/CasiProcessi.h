// Locks and registration numbers between two processes: the test program starts copies of
// itself that run one job as another workstation on the same database (test
// AiutoProcesso.Esegui, skipped unless started so) and report on standard output.
//
// The jobs only name the database; the engine is the database's: the SQLite instance is in
// Processi_test.cpp, the PostgreSQL one in Processi_pg_test.cpp.
#pragma once

#include "company/BloccoRecord.h"
#include "company/Numerazione.h"

#include "AmbienteProva.h"
#include "PostazioniProva.h"
#include "common/AltraPostazione.h"
#include "common/DbProva.h"
#include "common/GlobaleProva.h"
#include "company/ContestoAzienda.h"
#include "suite/db/GestConnessione.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <QThread>
#include <memory>

namespace {

const char* const kAzione = "EVASPRE_AIUTO_AZIONE";
// Time for a second process to start before the first one begins its job (ms).
constexpr qint64 kAvvio = 1500;

void Riga(const QString& testo) {
    QString t = testo;
    SegnalaRiga(t.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")));
}

// ---- The other workstation ----

// Takes (or with "test" only tests) the quote lock P/2026/15, reports what it got and the
// boxes shown, then tries to release it.
void AiutoBlocca(const ContestoAzienda& az, bool soloTest) {
    AvvisiRegistrati avvisi;
    Blocco b;
    b.soloTest = soloTest;
    const int esito = b.Esegui(az);
    Riga(QStringLiteral("ESITO|%1|%2|%3|%4").arg(esito).arg(b.utente, b.gestione, b.statoLetto));
    for (const QString& t : avvisi.testi) {
        Riga(QStringLiteral("AVVISO|") + t);
    }
    if (qEnvironmentVariableIntValue("EVASPRE_AIUTO_RILASCIA") != 0) {
        SbloccaRecord(&b.chiave, true);
    }
}

// Races for the lock P/2026/1 round after round; while it holds it, it marks the record as
// in use in table Dentro, whose key refuses a second mark.
void AiutoGara(const ContestoAzienda& az, int giri) {
    int presi = 0;
    int violazioni = 0;
    for (int i = 0; i < giri; ++i) {
        Blocco b;
        b.numero = 1;
        b.messaggio = false;
        if (b.Esegui(az) == BloccoPreso) {
            ++presi;
            try {
                az.db.EseguiSql(QStringLiteral("insert into Dentro (Id) values (1)"));
                az.db.EseguiSql(QStringLiteral("delete from Dentro"));
            } catch (const Errore&) {
                ++violazioni;
            }
        }
        SbloccaRecord(&b.chiave, true);
    }
    Riga(QStringLiteral("GARA|%1|%2").arg(presi).arg(violazioni));
}

// Asks for numbers and writes a header with each one.
void AiutoNumeri(const ContestoAzienda& az, int giri) {
    for (int i = 0; i < giri; ++i) {
        const int32_t n =
            ProssimoNumero(az, 2026, QStringLiteral("TestaProva"), QStringLiteral("NumRif"), false);
        az.db.EseguiSql(
            QStringLiteral("insert into TestaProva (Anno, NumRif) values (2026, %1)").arg(n));
    }
    Riga(QStringLiteral("NUMERI|%1").arg(giri));
}

TEST(AiutoProcesso, Esegui) {
    const QString azione = qEnvironmentVariable(kAzione);
    if (azione.isEmpty()) {
        GTEST_SKIP() << "only as the other process of the two-process tests";
    }
    // This workstation: its own connection and user, as a company context.
    MenuClientFinto host;
    host.utente = qEnvironmentVariable("EVASPRE_AIUTO_UTENTE");
    GestConnessione conn;
    ContestoAzienda az;
    az.db = BaseDati(conn, conn.ApriDb(qEnvironmentVariable("EVASPRE_AIUTO_DB")));
    az.host = &host;
    // The locks' recordsets go before the connection they were opened on.
    const GlobaleProva<std::unique_ptr<GestRecordset>> rsLock(gRsLock, nullptr);
    const int giri = qEnvironmentVariableIntValue("EVASPRE_AIUTO_GIRI");
    // Racing jobs start together, at the moment the test fixed.
    const qint64 via = qEnvironmentVariable("EVASPRE_AIUTO_VIA").toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < via) {
        QThread::msleep(1);
    }
    if (azione == u"blocca" || azione == u"test") {
        AiutoBlocca(az, azione == u"test");
    } else if (azione == u"gara") {
        AiutoGara(az, giri);
    } else if (azione == u"numeri") {
        AiutoNumeri(az, giri);
    }
}

// ---- This side ----

// Starts the other process on a job; Aspetta() gives its report lines.
class AltroProcesso {
public:
    AltroProcesso(const DbProva& db, const QString& azione, const QString& utente, int giri = 0,
                  bool rilascia = false)
        : m_p(QStringLiteral("AiutoProcesso.Esegui"),
              {{QString::fromLatin1(kAzione), azione},
               {QStringLiteral("EVASPRE_AIUTO_DB"), db.Nome()},
               {QStringLiteral("EVASPRE_AIUTO_UTENTE"), utente},
               {QStringLiteral("EVASPRE_AIUTO_GIRI"), QString::number(giri)},
               {QStringLiteral("EVASPRE_AIUTO_RILASCIA"), rilascia ? "1" : "0"},
               {QStringLiteral("EVASPRE_AIUTO_VIA"),
                QString::number(QDateTime::currentMSecsSinceEpoch() + kAvvio)}}) {}
    QStringList Aspetta() {
        QStringList righe;
        for (const QString& t : m_p.Righe(240000)) {
            if (t.startsWith(QStringLiteral("ESITO|")) || t.startsWith(QStringLiteral("AVVISO|")) ||
                t.startsWith(QStringLiteral("GARA|")) || t.startsWith(QStringLiteral("NUMERI|"))) {
                righe << t;
            }
        }
        return righe;
    }

private:
    AltraPostazione m_p;
};

class DueProcessiTest : public ProvaMotore {};

TEST_P(DueProcessiTest, BloccoVistoDallAltroProcesso) {
    DbProva db(Opzioni({QStringLiteral("LockGest")}));
    Postazioni p(db);
    Blocco mio;
    mio.stato = QStringLiteral("3");
    ASSERT_EQ(mio.Esegui(p.Az()), BloccoPreso);

    // Held: the holder's name, kind of work and state, and the busy notice; the other
    // process's release takes nothing away.
    QStringList r =
        AltroProcesso(db, QStringLiteral("blocca"), QStringLiteral("luigi"), 0, true).Aspetta();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0], u"ESITO|1|mario|P|3");
    EXPECT_EQ(r[1], QStringLiteral("AVVISO|Il Preventivo  (anno: 2026 - Num.: 15) è in uso "
                                   "da:\\nmario\\nImpossibile effettuare variazioni\\nSe nessuno "
                                   "lo sta usando sbloccare con l'utility: \\nGestione Preventivi "
                                   "Interrotti"));
    r = AltroProcesso(db, QStringLiteral("test"), QStringLiteral("luigi"), 0, true).Aspetta();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0], u"ESITO|0|mario|P|3");
    EXPECT_EQ(db.Conta(QStringLiteral("LockGest"), QStringLiteral("Utente = 'mario'")), 1);

    // Released by its owner, the record is free for the other process, whose lock outlives it.
    SbloccaRecord(&mio.chiave, true);
    r = AltroProcesso(db, QStringLiteral("test"), QStringLiteral("luigi")).Aspetta();
    EXPECT_EQ(r, QStringList{QStringLiteral("ESITO|4||P|")});
    r = AltroProcesso(db, QStringLiteral("blocca"), QStringLiteral("luigi")).Aspetta();
    EXPECT_EQ(r, QStringList{QStringLiteral("ESITO|0||P|")});
    EXPECT_EQ(db.Conta(QStringLiteral("LockGest"), QStringLiteral("Utente = 'luigi'")), 1);
    Blocco dopo;
    dopo.messaggio = false;
    EXPECT_EQ(dopo.Esegui(p.Az()), BloccoOccupato);
    EXPECT_EQ(dopo.utente, u"luigi");
}

// Two processes racing for one lock never hold it both at once.
TEST_P(DueProcessiTest, GaraSulloStessoBlocco) {
    DbProva db(Opzioni({QStringLiteral("LockGest")}));
    db.CreaTabelle(QStringLiteral("table Dentro\n    Id integer\n    primary key Id\n"));
    constexpr int kGiri = 200;
    AltroProcesso uno(db, QStringLiteral("gara"), QStringLiteral("mario"), kGiri);
    AltroProcesso due(db, QStringLiteral("gara"), QStringLiteral("luigi"), kGiri);
    int presi = 0;
    for (AltroProcesso* p : {&uno, &due}) {
        const QStringList r = p->Aspetta();
        ASSERT_EQ(r.size(), 1);
        const QStringList parti = r[0].split(u'|');
        ASSERT_EQ(parti.size(), 3);
        presi += parti[1].toInt();
        EXPECT_EQ(parti[2], u"0") << "both processes held the lock at once";
    }
    EXPECT_GT(presi, 0);
    EXPECT_EQ(db.Conta(QStringLiteral("LockGest")), 0);
}

// Two processes taking the same lock at the same moment, each keeping what it got: one holds
// it, and the other is told who (on a server the loser's insert fails on the key once the
// winner commits, and the holder is looked up again). Repeated to meet that moment.
TEST_P(DueProcessiTest, GaraPerUnBloccoTenutoNominaIlVincitore) {
    for (int giro = 1; giro <= 6; ++giro) {
        DbProva db(Opzioni({QStringLiteral("LockGest")}));
        AltroProcesso mario(db, QStringLiteral("blocca"), QStringLiteral("mario"));
        AltroProcesso luigi(db, QStringLiteral("blocca"), QStringLiteral("luigi"));
        const QStringList rm = mario.Aspetta();
        const QStringList rl = luigi.Aspetta();
        ASSERT_FALSE(rm.isEmpty());
        ASSERT_FALSE(rl.isEmpty());
        const bool vinceMario = rm[0].startsWith(u"ESITO|0|");
        const QStringList& perdente = vinceMario ? rl : rm;
        const QString vincitore = vinceMario ? QStringLiteral("mario") : QStringLiteral("luigi");
        EXPECT_TRUE((vinceMario ? rm : rl)[0].startsWith(u"ESITO|0|")) << "round " << giro;
        EXPECT_EQ(perdente[0], QStringLiteral("ESITO|1|%1|P|0").arg(vincitore)) << "round " << giro;
        EXPECT_EQ(db.Conta(QStringLiteral("LockGest"), "Utente = '" + vincitore + "'"), 1)
            << "round " << giro;
        EXPECT_EQ(db.Conta(QStringLiteral("LockGest")), 1) << "round " << giro;
    }
}

// Two processes numbering headers of the same year at the same time never get the same number.
TEST_P(DueProcessiTest, NumeriDistintiSottoContesa) {
    DbProva db(Opzioni({QStringLiteral("NumeriRiservati")}));
    db.CreaTabelle(QStringLiteral("table TestaProva\n    Anno integer\n    NumRif integer\n"));
    constexpr int kGiri = 200;
    AltroProcesso uno(db, QStringLiteral("numeri"), QStringLiteral("mario"), kGiri);
    AltroProcesso due(db, QStringLiteral("numeri"), QStringLiteral("luigi"), kGiri);
    EXPECT_EQ(uno.Aspetta(), QStringList{QStringLiteral("NUMERI|%1").arg(kGiri)});
    EXPECT_EQ(due.Aspetta(), QStringList{QStringLiteral("NUMERI|%1").arg(kGiri)});
    EXPECT_EQ(db.Conta(QStringLiteral("TestaProva")), 2 * kGiri);
    EXPECT_EQ(db.Valore(QStringLiteral("select count(distinct NumRif) from TestaProva")).intero(),
              2 * kGiri);
    EXPECT_EQ(db.Valore(QStringLiteral("select max(NumRif) from TestaProva")).intero(), 2 * kGiri);
    // Every number used: no reservation is left beyond the highest.
    EXPECT_EQ(
        db.Conta(QStringLiteral("NumeriRiservati"), QStringLiteral("Numero > %1").arg(2 * kGiri)),
        0);
}

}  // namespace
