// The header phase against another workstation on the same database: a number the other one
// stores while this run takes it, and a document the other one holds locked. The test program
// starts a copy of itself that runs one job (test AiutoTestata.Esegui, skipped unless started
// so) and talks on its standard input and output. The SQLite instance is in
// TestataProcessi_test.cpp, the PostgreSQL one in TestataProcessi_pg_test.cpp.
#pragma once

#include "AmbienteTestata.h"
#include "suite/AmbitoTrans.h"
#include "suite/UtilDbase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <iostream>
#include <string>

namespace {

const char* const kAzioneTestata = "EVASPRE_TESTATA_AZIONE";

// ---- The other workstation (luigi) ----

// Stores invoice 2026/1 in a transaction, says "DENTRO", and commits a moment later.
void AiutoInserisci() {
    AmbitoTrans ambito = UtilDbase::IniziaTrans(*gConn);
    gConn->EseguiSql(gsNomeDb, QStringLiteral("insert into FatTest (Anno, NumRif, Stato) values "
                                              "(2026, 1, 'S')"));
    finti::Segnala("DENTRO");
    QThread::sleep(3);
    ambito.Conferma();
    finti::Segnala("CONFERMATO");
}

// Takes the lock of invoice 2026/1, says "PRESO", releases it when told "RILASCIA".
void AiutoBloccaDoc() {
    QString chiave, utente, gestione = QStringLiteral("5"), varie, statoLetto;
    bool nuovo = true;
    const int esito =
        BloccaRecord(QStringLiteral("0"), QStringLiteral("F"), 2026, 1, nuovo, false, chiave,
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

TEST(AiutoTestata, Esegui) {
    const QString azione = qEnvironmentVariable(kAzioneTestata);
    if (azione.isEmpty()) {
        GTEST_SKIP() << "only as the other process of the two-process tests";
    }
    MenuClientFinto host;
    PreparaHost(host, QStringLiteral("luigi"));
    gMenuClient = &host;
    gConn = std::make_unique<GestConnessione>();
    gsNomeDb = gConn->ApriDb(qEnvironmentVariable("EVASPRE_TESTATA_DB"));
    if (azione == u"inserisci") {
        AiutoInserisci();
    } else if (azione == u"blocca") {
        AiutoBloccaDoc();
    }
    gRsLock.reset();
    gConn.reset();
    gMenuClient = nullptr;
}

// ---- This side ----

class Luigi {
public:
    Luigi(const DbProva& db, const QString& azione) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kAzioneTestata), azione);
        env.insert(QStringLiteral("EVASPRE_TESTATA_DB"), db.Nome());
        m_p.setProcessEnvironment(env);
        m_p.setProcessChannelMode(QProcess::SeparateChannels);
        m_p.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=AiutoTestata.Esegui")});
    }
    ~Luigi() {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(10000);
        }
    }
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

private:
    QProcess m_p;
};

class TestataDueProcessi : public ::testing::TestWithParam<DbProva::Motore> {
protected:
    void SetUp() override { SALTA_SENZA_MOTORE(GetParam()); }
};

// The number the other workstation stores while this run takes the same one: the header gets
// the next.
TEST_P(TestataDueProcessi, NumeroPresoDallAltro) {
    AmbienteTestata a(GetParam());
    Luigi luigi(a.db, QStringLiteral("inserisci"));
    ASSERT_TRUE(luigi.Attendi("DENTRO"));
    a.Evadi(21, 21);
    EXPECT_TRUE(luigi.Attendi("CONFERMATO"));
    luigi.Termina();
    EXPECT_EQ(a.e.osErrori, QString());
    EXPECT_EQ(a.Testate(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(a.DocumentiDi(21), QStringList{QStringLiteral("2")});
    EXPECT_EQ(a.chiusura->docDaElab, QStringList{QStringLiteral("mario|EvaPreEvPr|2026|2|C")});
}

// The document is locked by the other workstation: "Esci" leaves no header behind and the
// other's lock in place; "Riprova" after it let go makes the header once.
TEST_P(TestataDueProcessi, DocumentoBloccatoDallAltro) {
    for (int risposta : {2, 1}) {
        AmbienteTestata a(GetParam());
        Luigi luigi(a.db, QStringLiteral("blocca"));
        ASSERT_TRUE(luigi.Attendi("PRESO"));
        a.box->risposta = [&](const ArgomentiMsgCom& arg) {
            if (!arg.psLabel.startsWith(QStringLiteral("Doc. in uso"))) {
                return 1;
            }
            EXPECT_TRUE(a.Testate().isEmpty());
            if (risposta == 1) {
                luigi.Scrivi("RILASCIA");
                EXPECT_TRUE(luigi.Attendi("RILASCIATO"));
            }
            return risposta;
        };
        a.Evadi(21, 21);
        if (risposta == 2) {
            EXPECT_EQ(a.box->Testi(), QStringList{QStringLiteral("Doc. in uso da luigi")});
            EXPECT_TRUE(a.Testate().isEmpty());
            EXPECT_EQ(a.db.Conta(QStringLiteral("DocDaElab")), 0);
            EXPECT_EQ(a.Stato(21), u"-");
            EXPECT_EQ(a.Lock(), QStringList{QStringLiteral("F|2026|1|luigi|0")});
        } else {
            EXPECT_EQ(a.box->Testi(), (QStringList{QStringLiteral("Doc. in uso da luigi"),
                                                   QStringLiteral("Elaborazione terminata")}));
            EXPECT_EQ(a.Testate(), QStringList{QStringLiteral("1")});
            EXPECT_EQ(a.Stato(21), u"E");
            EXPECT_EQ(a.Lock(), QStringList{});
        }
        luigi.Termina();
    }
}

}  // namespace
