#pragma once

#include "guidachm/ScritturaChm.h"
#include "suite/ui/HtmlHelp.h"

#include <sys/types.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <utility>

// A help file of the given pages (path, title, text) and context map, titled "Guida".
inline GuidaHtml GuidaProva(QList<PaginaGuida> pagine,
                            QList<QPair<int32_t, QByteArray>> mappa = {}) {
    GuidaHtml g;
    g.titolo = QStringLiteral("Guida");
    g.pagine = std::move(pagine);
    g.mappa = std::move(mappa);
    return g;
}

// A stand-in help viewer: a shell script that says something on its standard error, appends
// one line a start to a file, its process id and its arguments ("pid|a|b|c"), and stays alive
// until it is ended. Whatever it leaves running is killed when it goes.
class VisoreProva {
public:
    VisoreProva() {
        programma = m_dir.filePath("visore");
        m_registro = m_dir.filePath("avvii.txt");
        QFile f(programma);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(QStringLiteral("#!/bin/sh\n"
                                   "echo 'chiacchiere del visore' >&2\n"
                                   "riga=$$\n"
                                   "for a in \"$@\"; do riga=\"$riga|$a\"; done\n"
                                   "printf '%s\\n' \"$riga\" >> '%1'\n"
                                   "exec sleep 600\n")
                        .arg(m_registro)
                        .toUtf8());
            f.close();
        }
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~VisoreProva() {
        for (const qint64 pid : Pid()) {
            if (Vivo(pid)) {
                ::kill(static_cast<pid_t>(pid), SIGKILL);
            }
        }
    }
    VisoreProva(const VisoreProva&) = delete;
    VisoreProva& operator=(const VisoreProva&) = delete;

    // The program to start.
    QString programma;

    // The arguments of each start so far, "a|b|c", after waiting (the event loop running, at
    // most `ms` milliseconds) until at least `almeno` starts are recorded.
    QStringList Avvii(int almeno = 0, int ms = 5000) const {
        Attendi([&] { return Righe().size() >= almeno; }, ms);
        QStringList avvii;
        for (const QString& r : Righe()) {
            avvii << r.section(u'|', 1);
        }
        return avvii;
    }
    // The process ids of the starts so far.
    QList<qint64> Pid() const {
        QList<qint64> pid;
        for (const QString& r : Righe()) {
            pid << r.section(u'|', 0, 0).toLongLong();
        }
        return pid;
    }
    // The process ids of the viewers still running, after waiting (as in Avvii) until exactly
    // `quanti` run; -1 waits for nothing.
    QList<qint64> Vivi(int quanti = -1, int ms = 5000) const {
        const auto vivi = [this] {
            QList<qint64> v;
            for (const qint64 pid : Pid()) {
                if (Vivo(pid)) {
                    v << pid;
                }
            }
            return v;
        };
        if (quanti >= 0) {
            Attendi([&] { return vivi().size() == quanti; }, ms);
        }
        return vivi();
    }
    // A process that runs: it exists and is not a zombie waiting to be collected.
    static bool Vivo(qint64 pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray riga = stat.readAll();
        const qsizetype chiusa = riga.lastIndexOf(')');
        return chiusa >= 0 && riga.size() > chiusa + 2 && riga.at(chiusa + 2) != 'Z';
    }

private:
    // The complete lines of the record.
    QStringList Righe() const {
        QFile f(m_registro);
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList righe = QString::fromUtf8(f.readAll()).split(u'\n');
        righe.removeLast();  // a line still being written, or the empty text after the last one
        return righe;
    }
    template <typename Condizione>
    static void Attendi(Condizione condizione, int ms) {
        QElapsedTimer t;
        t.start();
        while (!condizione() && t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
    }

    QTemporaryDir m_dir;
    QString m_registro;
};
