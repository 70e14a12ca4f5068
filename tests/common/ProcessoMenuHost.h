#pragma once

#include "common/ProcessoInGruppo.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The programs the end-to-end tests start, where the build leaves them.
inline const QString kProgramma = QStringLiteral(EVASPRE_BIN_DIR "/evaspre");
inline const QString kMenuHost = QStringLiteral(EVASPRE_BIN_DIR "/menuhost");
inline const QString kMakeDb = QStringLiteral(EVASPRE_BIN_DIR "/makedb");
inline const QString kDemoAuto = QStringLiteral(EVASPRE_BIN_DIR "/demoauto");

// A fresh demo company database in the file, made by makedb; "" when made, else what went
// wrong.
inline QString CreaAziendaDemo(const QString& file, int attesa) {
    ProcessoInGruppo makedb;
    makedb.start(kMakeDb, {QStringLiteral("--demo"), file});
    if (!makedb.waitForFinished(attesa)) {
        makedb.Termina();
        return QStringLiteral("makedb did not end: ") + makedb.errorString();
    }
    if (makedb.exitStatus() != QProcess::NormalExit || makedb.exitCode() != 0) {
        return QStringLiteral("makedb failed: ") + QString::fromUtf8(makedb.readAllStandardError());
    }
    return {};
}

// The environment of a headless run in a folder of the test: offscreen, the boxes answered
// (EVASPRE_UI=auto), no INI of the user and no menu of the machine decide anything.
inline QProcessEnvironment AmbienteProgramma(const QString& cartella) {
    QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
    a.insert("QT_QPA_PLATFORM", "offscreen");
    a.insert("EVASPRE_UI", "auto");
    a.insert("TMPDIR", cartella);
    a.insert("XDG_CONFIG_HOME", cartella);
    a.remove("XDG_RUNTIME_DIR");
    a.remove("MENUHOST_SOCKET");
    return a;
}

// One run of tools/menuhost with the program on a host file (or of a script that starts
// them), its output split into lines; every wait is bounded by `attesa` milliseconds. Whatever
// of it still runs when it goes is ended, and the test fails (ProcessoInGruppo).
class ProcessoMenuHost {
public:
    explicit ProcessoMenuHost(int attesa) : m_attesa(attesa) {}
    ProcessoMenuHost(const ProcessoMenuHost&) = delete;
    ProcessoMenuHost& operator=(const ProcessoMenuHost&) = delete;

    // Starts menuhost on the host file with the program, its messages printed (the tests
    // wait for them); false when it did not start.
    bool avvia(const QString& menuHost, const QString& fileHost, const QString& programma,
               const QProcessEnvironment& ambiente) {
        return avviaProgramma(menuHost, {QStringLiteral("--protocollo"), fileHost, programma},
                              ambiente);
    }

    // Starts any program with its arguments in the working folder (the test's own when
    // empty); false when it did not start.
    bool avviaProgramma(const QString& programma, const QStringList& argomenti,
                        const QProcessEnvironment& ambiente, const QString& cartella = {}) {
        m_p.setProcessEnvironment(ambiente);
        if (!cartella.isEmpty()) {
            m_p.setWorkingDirectory(cartella);
        }
        m_p.start(programma, argomenti);
        return m_p.waitForStarted(m_attesa);
    }

    // The process started (the leader of its process group); 0 when none runs.
    qint64 pid() const { return m_p.processId(); }

    void invia(const QString& riga) {
        m_p.write(riga.toUtf8() + '\n');
        m_p.waitForBytesWritten(1000);
    }

    // Waits for a line of standard output (or, with `errore`, of standard error) that starts
    // with `inizio`.
    bool attendi(const QString& inizio, bool errore = false) {
        const QDeadlineTimer scadenza(m_attesa);
        while (true) {
            leggi();
            for (const QString& r : errore ? righeErrore : righe) {
                if (r.startsWith(inizio)) {
                    return true;
                }
            }
            if (scadenza.hasExpired() || m_p.state() == QProcess::NotRunning) {
                leggi();
                return false;
            }
            m_p.waitForReadyRead(50);
        }
    }

    // menuhost's exit code, the program's (255 when it crashed); -1 when it had to be stopped
    // (it and whatever it started).
    int fine() {
        if (m_p.state() != QProcess::NotRunning && !m_p.waitForFinished(m_attesa)) {
            m_p.Termina();
            leggi();
            return -1;
        }
        leggi();
        return m_p.exitStatus() == QProcess::CrashExit ? 255 : m_p.exitCode();
    }

    QString tutto() const { return (righe + righeErrore).join('\n'); }

    QStringList righe;
    QStringList righeErrore;

private:
    static void Dividi(QByteArray& buffer, QStringList& righe) {
        qsizetype fine = 0;
        while ((fine = buffer.indexOf('\n')) >= 0) {
            righe << QString::fromUtf8(buffer.left(fine));
            buffer.remove(0, fine + 1);
        }
    }
    void leggi() {
        m_uscita += m_p.readAllStandardOutput();
        m_errore += m_p.readAllStandardError();
        Dividi(m_uscita, righe);
        Dividi(m_errore, righeErrore);
    }

    int m_attesa;
    ProcessoInGruppo m_p;
    QByteArray m_uscita;
    QByteArray m_errore;
};
