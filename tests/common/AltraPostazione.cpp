/*
 * Starts a copy of this test program that runs one named test with extra environment variables,
 * and talks to it line by line. Commands go to the child's standard input, and report lines are
 * read from its standard output by scanning complete lines and blocking for more until a timeout.
 * Ending it comes in three forms: closing its input and expecting exit code 0, collecting what is
 * left of its output, or killing it. The child side flushes each report line at once so the parent
 * sees it while waiting, and can hold a record lock until told to release it.
 */
#include "common/AltraPostazione.h"

#include "company/BloccoRecord.h"
#include "company/ContestoAzienda.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <cstdio>
#include <iostream>
#include <string>

AltraPostazione::AltraPostazione(const QString& test, const Variabili& variabili) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A variable with the same name as an inherited one replaces it.
    for (const auto& [nome, valore] : variabili) {
        env.insert(nome, valore);
    }
    m_p.setProcessEnvironment(env);
    // Standard error stays out of the lines scanned for reports, so it can be shown on its own
    // when something fails.
    m_p.setProcessChannelMode(QProcess::SeparateChannels);
    // The child is this same executable; the gtest filter limits it to the one named test.
    m_p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
}

AltraPostazione::~AltraPostazione() {
    if (m_p.state() != QProcess::NotRunning) {
        m_p.kill();
        // Waits up to 10 seconds for the killed child to be collected.
        m_p.waitForFinished(10000);
    }
}

bool AltraPostazione::Attendi(const char* attesa, int ms) {
    while (true) {
        // Lines already buffered are checked first; lines that don't match are consumed and lost,
        // and a line with no newline yet waits for more data.
        while (m_p.canReadLine()) {
            if (QString::fromUtf8(m_p.readLine()).trimmed() == QLatin1String(attesa)) {
                return true;
            }
        }
        // Each wait restarts the timeout, so `ms` bounds the silence between arrivals, not the
        // total time.
        if (!m_p.waitForReadyRead(ms)) {
            return false;
        }
    }
}

std::optional<QStringList> AltraPostazione::AttendiParole(const char* parola, int ms) {
    while (true) {
        while (m_p.canReadLine()) {
            QStringList parole =
                QString::fromUtf8(m_p.readLine()).trimmed().split(u' ', Qt::SkipEmptyParts);
            if (!parole.isEmpty() && parole.first() == QLatin1String(parola)) {
                parole.removeFirst();
                return parole;
            }
        }
        if (!m_p.waitForReadyRead(ms)) {
            ADD_FAILURE() << "no line " << parola << " from the other process; stderr: "
                          << m_p.readAllStandardError().toStdString();
            return std::nullopt;
        }
    }
}

void AltraPostazione::Scrivi(const QString& riga) {
    m_p.write(riga.toUtf8() + '\n');
    // Waits up to 5 seconds for the line to be handed to the child before the caller goes on.
    m_p.waitForBytesWritten(5000);
}

void AltraPostazione::FineAttesa(int ms) {
    // A timeout is a failure, and the exit code is still checked, with standard error shown when
    // it is not 0.
    EXPECT_TRUE(m_p.waitForFinished(ms));
    EXPECT_EQ(m_p.exitCode(), 0) << m_p.readAllStandardError().toStdString();
}

void AltraPostazione::Termina(int ms) {
    // End of input ends the child's reading loop, so it can return and exit.
    m_p.closeWriteChannel();
    FineAttesa(ms);
}

QStringList AltraPostazione::Righe(int ms) {
    FineAttesa(ms);
    QStringList righe;
    // Only output not already consumed by the waiting methods is left; a final newline gives an
    // empty last line.
    for (const QString& r : QString::fromUtf8(m_p.readAllStandardOutput()).split(u'\n')) {
        righe << r.trimmed();
    }
    return righe;
}

void AltraPostazione::Uccidi() {
    m_p.kill();
    EXPECT_TRUE(m_p.waitForFinished(10000));
}

void SegnalaRiga(const QString& riga) {
    const QByteArray b = (riga + u'\n').toUtf8();
    // Written and flushed at once, so the line is not held in stdio's buffer while standard output
    // is a pipe.
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
    std::fflush(stdout);
}

void TieniBloccoFinoARilascio(const QString& stato, const QString& tipo, int16_t anno,
                              int32_t numero) {
    QString chiave, utente, gestione = QStringLiteral("5"), varie, statoLetto;
    bool nuovo = true;
    const int esito =
        BloccaRecord(AziendaPrg(), stato, tipo, anno, numero, nuovo, false, chiave, QString(),
                     utente, gestione, varie, false, QString(), 0, 0, 0, statoLetto);
    // The parent waits for one of these two words.
    SegnalaRiga(esito == BloccoPreso ? QStringLiteral("PRESO") : QStringLiteral("NONPRESO"));
    std::string riga;
    // Reads until end of input; other lines are ignored, and every "RILASCIA" calls SbloccaRecord
    // again with the same key.
    while (std::getline(std::cin, riga)) {
        if (riga == "RILASCIA") {
            SbloccaRecord(&chiave, true);
            SegnalaRiga(QStringLiteral("RILASCIATO"));
        }
    }
}
