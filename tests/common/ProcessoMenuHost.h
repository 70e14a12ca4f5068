#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of tools/menuhost with the program on a host file, its output split into lines;
// every wait is bounded by `attesa` milliseconds.
class ProcessoMenuHost {
public:
    explicit ProcessoMenuHost(int attesa) : m_attesa(attesa) {}
    ~ProcessoMenuHost() {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(5000);
        }
    }
    ProcessoMenuHost(const ProcessoMenuHost&) = delete;
    ProcessoMenuHost& operator=(const ProcessoMenuHost&) = delete;

    // Starts menuhost on the host file with the program; false when it did not start.
    bool avvia(const QString& menuHost, const QString& fileHost, const QString& programma,
               const QProcessEnvironment& ambiente) {
        m_p.setProcessEnvironment(ambiente);
        m_p.start(menuHost, {fileHost, programma});
        return m_p.waitForStarted(m_attesa);
    }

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

    // menuhost's exit code, the program's (255 when it crashed); -1 when it had to be stopped.
    int fine() {
        if (m_p.state() != QProcess::NotRunning && !m_p.waitForFinished(m_attesa)) {
            m_p.kill();
            m_p.waitForFinished(5000);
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
    QProcess m_p;
    QByteArray m_uscita;
    QByteArray m_errore;
};
