// A run against another process on the same database: a quote locked by another workstation,
// and a run whose process is killed in the middle. The test program starts a copy of itself
// that runs one job (test AiutoRun.Esegui, skipped unless started so) and talks on its
// standard input and output.
//
// The jobs only name the database; the engine is the database's: the SQLite instance is in
// ProcessiRun_test.cpp, the PostgreSQL one in ProcessiRun_pg_test.cpp.
#pragma once

#include "AmbienteRun.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <iostream>
#include <string>

namespace {

const char* const kAzione = "EVASPRE_RUN_AZIONE";
const QString kFine = QStringLiteral("Elaborazione terminata");

// ---- The other workstation ----

// Luigi takes the lock of quote 2026/2, says "PRESO", and releases it when told "RILASCIA".
void AiutoBlocca() {
    QString chiave, utente, gestione = QStringLiteral("5"), varie, statoLetto;
    bool nuovo = true;
    const int esito =
        BloccaRecord(QStringLiteral("5"), QStringLiteral("P"), 2026, 2, nuovo, false, chiave,
                     QString(), utente, gestione, varie, false, QString(), 0, 0, 0, statoLetto);
    finti::Segnala(esito == BloccoPreso ? "PRESO" : "NONPRESO");
    std::string riga;
    while (std::getline(std::cin, riga)) {
        if (riga == "RILASCIA") {
            SbloccaRecord(&chiave, true);
            finti::Segnala("RILASCIATO");
        }
    }
}

// Mario's run, stopped for good inside the second quote (see TestataFinta::fermaAlla).
void AiutoEvasione() {
    scEvaPrev e;
    ServiziFinti finti;
    finti.testata->fermaAlla = 2;
    PreparaMotore(e, finti);
    e.LanciaEvasionePrev();
    finti::Segnala("FINITA");
}

TEST(AiutoRun, Esegui) {
    const QString azione = qEnvironmentVariable(kAzione);
    if (azione.isEmpty()) {
        GTEST_SKIP() << "only as the other process of the two-process tests";
    }
    MenuClientFinto host;
    PreparaHost(host, qEnvironmentVariable("EVASPRE_RUN_UTENTE"));
    gMenuClient = &host;
    gsKeyPrg = QString::fromLatin1(kKeyPrg);
    gsKeySec = QString::fromLatin1(kKeySec);
    gConn = std::make_unique<GestConnessione>();
    gsNomeDb = gConn->ApriDb(qEnvironmentVariable("EVASPRE_RUN_DB"));
    if (azione == u"blocca") {
        AiutoBlocca();
    } else if (azione == u"evasione") {
        AiutoEvasione();
    }
    gRsLock.reset();
    gConn.reset();
    gMenuClient = nullptr;
}

// ---- This side ----

class AltroProcesso {
public:
    AltroProcesso(const DbProva& db, const QString& azione, const QString& utente) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kAzione), azione);
        env.insert(QStringLiteral("EVASPRE_RUN_DB"), db.Nome());
        env.insert(QStringLiteral("EVASPRE_RUN_UTENTE"), utente);
        m_p.setProcessEnvironment(env);
        m_p.setProcessChannelMode(QProcess::SeparateChannels);
        m_p.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=AiutoRun.Esegui")});
    }
    ~AltroProcesso() {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(10000);
        }
    }
    // Waits for a line of the job (false when it does not come).
    bool Attendi(const char* attesa, int ms = 120000) {
        while (true) {
            while (m_p.canReadLine()) {
                if (QString::fromUtf8(m_p.readLine()).trimmed() == QLatin1String(attesa)) {
                    return true;
                }
            }
            if (!m_p.waitForReadyRead(ms)) {
                return false;
            }
        }
    }
    void Scrivi(const char* riga) {
        m_p.write(riga);
        m_p.write("\n");
        m_p.waitForBytesWritten(5000);
    }
    void Termina() {
        m_p.closeWriteChannel();
        EXPECT_TRUE(m_p.waitForFinished(60000));
        EXPECT_EQ(m_p.exitCode(), 0) << m_p.readAllStandardError().toStdString();
    }
    void Uccidi() {
        m_p.kill();  // SIGKILL: nothing of the process runs any more
        EXPECT_TRUE(m_p.waitForFinished(10000));
    }

private:
    QProcess m_p;
};

class DueProcessiRunTest : public ProvaMotore {};

TEST_P(DueProcessiRunTest, RiprovaDopoCheLAltroRilascia) {
    AmbienteRun a(GetParam());
    AltroProcesso luigi(a.db, QStringLiteral("blocca"), QStringLiteral("luigi"));
    ASSERT_TRUE(luigi.Attendi("PRESO"));
    a.box->risposta = [&luigi](const ArgomentiMsgCom& arg) {
        if (arg.psLabel.contains(QStringLiteral("in uso da luigi"))) {
            luigi.Scrivi("RILASCIA");
            EXPECT_TRUE(luigi.Attendi("RILASCIATO"));
        }
        return 1;
    };
    a.e.LanciaEvasionePrev();
    luigi.Termina();

    EXPECT_EQ(a.box->Testi(),
              (QStringList{QStringLiteral("Preventivi n.rif 2 anno 2026 in uso da luigi"), kFine}));
    for (int n : {1, 2, 3}) {
        EXPECT_EQ(a.Stato(n), u"E") << n;
    }
    EXPECT_EQ(a.Lock(), QStringList{});
}

TEST_P(DueProcessiRunTest, EsciLasciaSoloIlLockDellAltro) {
    AmbienteRun a(GetParam());
    AltroProcesso luigi(a.db, QStringLiteral("blocca"), QStringLiteral("luigi"));
    ASSERT_TRUE(luigi.Attendi("PRESO"));
    a.box->risposta = [](const ArgomentiMsgCom&) { return 2; };
    a.e.LanciaEvasionePrev();

    EXPECT_EQ(a.box->Testi(),
              QStringList{QStringLiteral("Preventivi n.rif 2 anno 2026 in uso da luigi")});
    EXPECT_EQ(a.Lock(), QStringList{QStringLiteral("P|2026|2|luigi|5")});
    EXPECT_TRUE(a.finti.testata->chiamate.isEmpty());
    EXPECT_EQ(a.Stato(1), u"-");
    EXPECT_EQ(a.Selezione(), 28);
    luigi.Scrivi("RILASCIA");
    EXPECT_TRUE(luigi.Attendi("RILASCIATO"));
    luigi.Termina();
    EXPECT_EQ(a.Lock(), QStringList{});
}

// A run killed inside its second quote leaves the first one converted and listed, the second
// untouched, and the next run of the user refused until the recovery has dealt with it.
TEST_P(DueProcessiRunTest, ProcessoUccisoAMetaRun) {
    AmbienteRun a(GetParam());
    const QStringList prima2 = a.Preventivo(2);
    {
        AltroProcesso mario(a.db, QStringLiteral("evasione"), QStringLiteral("mario"));
        ASSERT_TRUE(mario.Attendi("DENTRO"));
        mario.Uccidi();
    }
    EXPECT_EQ(a.Stato(1), u"E");
    EXPECT_EQ(a.Preventivo(2), prima2);
    EXPECT_EQ(a.db.Conta(QStringLiteral("DocFinto")), 1);
    EXPECT_EQ(a.PreventiviNeiDocumenti(), QStringList{QStringLiteral("1")});
    const QStringList lock = {QStringLiteral("F|2026|1|mario|0"),
                              QStringLiteral("P|2026|2|mario|5"),
                              QStringLiteral("P|2026|3|mario|5")};
    EXPECT_EQ(a.Lock(), lock);
    EXPECT_EQ(a.db.Conta(QStringLiteral("DocDaElab"),
                         QStringLiteral("Utente = 'mario' and Programma = 'EvaPreEvPr' and Anno "
                                        "= 2026 and NumReg = 1")),
              1);

    a.e.LanciaEvasionePrev();
    EXPECT_EQ(a.box->Testi(),
              QStringList{QStringLiteral("(DocDaElab) Risultano delle elaborazioni interrotte. "
                                         "Lanciare il programma di ripristino.")});
    EXPECT_EQ(a.Lock(), lock);
    EXPECT_TRUE(a.finti.testata->chiamate.isEmpty());
    EXPECT_EQ(a.Stato(3), u"-");
}

}  // namespace
