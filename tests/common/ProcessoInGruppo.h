#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <vector>

// A process of the machine as /proc shows it.
struct ProcessoVisto {
    pid_t pid = 0;
    pid_t padre = 0;
    pid_t gruppo = 0;
    char stato = '?';  // 'Z' a zombie: ended, not reaped yet
    QString nome;
};

// Every process /proc lists now (those that end while it is read are left out).
inline std::vector<ProcessoVisto> ProcessiInCorso() {
    std::vector<ProcessoVisto> processi;
    const QStringList voci = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& voce : voci) {
        bool numero = false;
        const pid_t pid = voce.toInt(&numero);
        if (!numero) {
            continue;
        }
        QFile stat(QStringLiteral("/proc/%1/stat").arg(voce));
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // "pid (name) state ppid pgrp ...": the name may hold spaces and parentheses, so the
        // fields after it are counted from its last ")".
        const QByteArray riga = stat.readAll();
        const qsizetype apre = riga.indexOf('(');
        const qsizetype chiude = riga.lastIndexOf(')');
        if (apre < 0 || chiude < apre) {
            continue;
        }
        const QList<QByteArray> campi = riga.mid(chiude + 2).split(' ');
        if (campi.size() < 3 || campi[0].isEmpty()) {
            continue;
        }
        processi.push_back({pid, static_cast<pid_t>(campi[1].toInt()),
                            static_cast<pid_t>(campi[2].toInt()), campi[0].at(0),
                            QString::fromUtf8(riga.mid(apre + 1, chiude - apre - 1))});
    }
    return processi;
}

// The processes of the group that have not ended, as "pid name".
inline QStringList ViviDelGruppo(pid_t gruppo) {
    QStringList vivi;
    for (const ProcessoVisto& p : ProcessiInCorso()) {
        if (p.gruppo == gruppo && p.stato != 'Z' && p.stato != 'X') {
            vivi << QStringLiteral("%1 %2").arg(p.pid).arg(p.nome);
        }
    }
    return vivi;
}

// A program an end-to-end test starts, as the leader of a process group of its own: the group
// holds what it starts in turn (the menu host's program, a help viewer, a script's programs).
// When it goes, whatever of the group still runs is ended (a terminate signal, a short grace,
// then a kill) and its own process reaped, and the test fails naming what was still running:
// a program that does not close shows as a failure, not as processes left behind for the
// tests after it.
class ProcessoInGruppo : public QProcess {
public:
    ProcessoInGruppo() {
        setChildProcessModifier([] { ::setpgid(0, 0); });
        connect(this, &QProcess::started, this, [this] { m_gruppo = processId(); });
    }
    ~ProcessoInGruppo() override {
        const QStringList rimasti = Termina();
        if (!rimasti.isEmpty()) {
            ADD_FAILURE() << "still running at the end of the test, ended: "
                          << rimasti.join(QStringLiteral(", ")).toStdString();
        }
    }
    ProcessoInGruppo(const ProcessoInGruppo&) = delete;
    ProcessoInGruppo& operator=(const ProcessoInGruppo&) = delete;

    // Ends whatever of the group still runs: a terminate signal, `grazia` milliseconds to
    // end, then a kill; the leader reaped. What was still running, as "pid name" (empty when
    // everything had ended).
    QStringList Termina(int grazia = 2000) {
        const pid_t gruppo = m_gruppo > 0 ? m_gruppo : static_cast<pid_t>(processId());
        QStringList vivi;
        if (gruppo > 0) {
            vivi = ViviDelGruppo(gruppo);
            if (!vivi.isEmpty()) {
                ::kill(-gruppo, SIGTERM);
                if (!Attendi(gruppo, grazia)) {
                    ::kill(-gruppo, SIGKILL);
                    Attendi(gruppo, 5000);
                }
            }
        }
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished(5000);
        }
        return vivi;
    }

private:
    // Waits until every process of the group has ended; false when time ran out.
    bool Attendi(pid_t gruppo, int ms) {
        const QDeadlineTimer scadenza(ms);
        while (!ViviDelGruppo(gruppo).isEmpty()) {
            if (scadenza.hasExpired()) {
                return false;
            }
            // The leader is this process's child: reaped here, the others by whoever
            // inherited them.
            if (state() != QProcess::NotRunning) {
                waitForFinished(20);
            } else {
                QThread::msleep(20);
            }
        }
        return true;
    }

    pid_t m_gruppo = 0;
};
