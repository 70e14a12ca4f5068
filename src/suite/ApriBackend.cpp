/*
 * Maps a database name to a backend and accepts only SQLite files. ClassificaNomeDb sorts the
 * names. ApriBackend, EsisteDatabase and CreaDatabaseVuoto each throw ErrDriver through
 * ServerNonGestito for a server or ODBC name.
 */
#include "suite/ApriBackend.h"

#include "suite/BackendSqlite.h"
#include "suite/Errore.h"

#include <QFile>
#include <QFileInfo>

// The name is trimmed first. The ".dsn" test wins over the dot test: "conti.dsn" is Odbc,
// "/dati/conti.db" is FileSqlite, and "Conti" is Server.
TipoOrigineDb ClassificaNomeDb(const QString& nome) {
    const QString n = nome.trimmed();
    if (n.startsWith(QStringLiteral("ODBC;"), Qt::CaseInsensitive) ||
        n.endsWith(QStringLiteral(".dsn"), Qt::CaseInsensitive)) {
        return TipoOrigineDb::Odbc;
    }
    return n.contains(u'.') ? TipoOrigineDb::FileSqlite : TipoOrigineDb::Server;
}

namespace {

[[noreturn]] void ServerNonGestito(const QString& nome) {
    throw Errore(ErrDriver,
                 QStringLiteral("Database su server non gestito in questa versione: %1").arg(nome),
                 QStringLiteral("GestConnessione"));
}

}  // namespace

std::unique_ptr<BackendDb> ApriBackend(const QString& nome, const ParametriApertura& parametri) {
    if (ClassificaNomeDb(nome) != TipoOrigineDb::FileSqlite) {
        ServerNonGestito(nome);
    }
    // A SQLite file has no password: the one the host supplies is not asked for.
    return BackendSqlite::Apri(nome, false, parametri.secondiAttesa);
}

bool EsisteDatabase(const QString& nome) {
    if (ClassificaNomeDb(nome) != TipoOrigineDb::FileSqlite) {
        ServerNonGestito(nome);
    }
    // The class is taken from the trimmed name, but the file is looked up under the name exactly
    // as given.
    return QFileInfo::exists(nome);
}

std::unique_ptr<BackendDb> CreaDatabaseVuoto(const QString& nome, bool sostituisci,
                                             const ParametriApertura& parametri) {
    if (ClassificaNomeDb(nome) != TipoOrigineDb::FileSqlite) {
        ServerNonGestito(nome);
    }
    if (EsisteDatabase(nome)) {
        if (!sostituisci) {
            throw Errore(ErrDriver, QStringLiteral("Il database %1 esiste già").arg(nome),
                         QStringLiteral("GestConnessione"));
        }
        // The file goes together with its SQLite "-wal" and "-shm" side files. A missing one is
        // skipped, and the first that cannot be removed throws before anything is opened.
        for (const QString& f :
             {nome, nome + QStringLiteral("-wal"), nome + QStringLiteral("-shm")}) {
            if (QFileInfo::exists(f) && !QFile::remove(f)) {
                throw Errore(ErrDriver, QStringLiteral("Impossibile eliminare %1").arg(f),
                             QStringLiteral("GestConnessione"));
            }
        }
    }
    return BackendSqlite::Apri(nome, true, parametri.secondiAttesa);
}
