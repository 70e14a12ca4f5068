/*
 * Routes a database name by ClassificaNomeDb: a name without a dot goes to PostgreSQL through
 * BackendPg, an ODBC text or ".dsn" file goes to BackendQt::ApriOdbc, and a name with a dot is a
 * SQLite file. ODBC sources can only be opened, so EsisteDatabase, EliminaDatabase and
 * CreaDatabaseVuoto throw through SoloApertura for them. For a file, CreaDatabaseVuoto reuses
 * EsisteDatabase and EliminaDatabase before opening.
 */
#include "suite/db/ApriBackend.h"

#include "suite/db/BackendPg.h"
#include "suite/db/BackendQt.h"
#include "suite/db/BackendSqlite.h"
#include "suite/values/Errore.h"

#include <QFile>
#include <QFileInfo>

TipoOrigineDb ClassificaNomeDb(const QString& nome) {
    const QString n = nome.trimmed();
    if (n.startsWith(QStringLiteral("ODBC;"), Qt::CaseInsensitive) ||
        n.endsWith(QStringLiteral(".dsn"), Qt::CaseInsensitive)) {
        return TipoOrigineDb::Odbc;
    }
    return n.contains(u'.') ? TipoOrigineDb::FileSqlite : TipoOrigineDb::Server;
}

namespace {

// Only the text before the first ";" is shown: "ODBC;DSN=conti;PWD=x" yields "ODBC", which keeps
// the attributes, passwords included, out of the message.
[[noreturn]] void SoloApertura(const QString& nome) {
    throw Errore(ErrDriver,
                 QStringLiteral("Un'origine dati ODBC si apre soltanto, non si crea né si "
                                "elimina: %1")
                     .arg(nome.section(u';', 0, 0)),
                 QStringLiteral("GestConnessione"));
}

}  // namespace

std::unique_ptr<BackendDb> ApriBackend(const QString& nome, const ParametriApertura& parametri) {
    switch (ClassificaNomeDb(nome)) {
        case TipoOrigineDb::Server:
            // Server names are trimmed here. ApriOdbc trims its own text, and a SQLite path passes
            // as given.
            return BackendPg::Apri(nome.trimmed(), parametri);
        case TipoOrigineDb::Odbc:
            return BackendQt::ApriOdbc(nome, parametri);
        case TipoOrigineDb::FileSqlite:
            break;
    }
    // A SQLite file has no password: the one the host supplies is not asked for.
    return BackendSqlite::Apri(nome, false, parametri.secondiAttesa);
}

bool EsisteDatabase(const QString& nome, const ParametriApertura& parametri) {
    switch (ClassificaNomeDb(nome)) {
        case TipoOrigineDb::Server:
            return BackendPg::EsisteDatabase(nome.trimmed(), parametri);
        case TipoOrigineDb::Odbc:
            // SoloApertura never returns, so the Odbc case cannot fall through into the file
            // branch.
            SoloApertura(nome);
        case TipoOrigineDb::FileSqlite:
            break;
    }
    return QFileInfo::exists(nome);
}

void EliminaDatabase(const QString& nome, const ParametriApertura& parametri) {
    switch (ClassificaNomeDb(nome)) {
        case TipoOrigineDb::Server:
            BackendPg::EliminaDatabase(nome.trimmed(), parametri);
            return;
        case TipoOrigineDb::Odbc:
            SoloApertura(nome);
        case TipoOrigineDb::FileSqlite:
            break;
    }
    // A missing file or side file is skipped, so a name with nothing behind it removes nothing and
    // raises no error.
    for (const QString& f : {nome, nome + QStringLiteral("-wal"), nome + QStringLiteral("-shm")}) {
        if (QFileInfo::exists(f) && !QFile::remove(f)) {
            throw Errore(ErrDriver, QStringLiteral("Impossibile eliminare %1").arg(f),
                         QStringLiteral("GestConnessione"));
        }
    }
}

std::unique_ptr<BackendDb> CreaDatabaseVuoto(const QString& nome, bool sostituisci,
                                             const ParametriApertura& parametri) {
    switch (ClassificaNomeDb(nome)) {
        case TipoOrigineDb::Server:
            return BackendPg::CreaDatabase(nome.trimmed(), sostituisci, parametri);
        case TipoOrigineDb::Odbc:
            SoloApertura(nome);
        case TipoOrigineDb::FileSqlite:
            break;
    }
    // Only SQLite files reach this point. A server database is checked, replaced and created
    // entirely inside BackendPg::CreaDatabase.
    if (EsisteDatabase(nome, parametri)) {
        if (!sostituisci) {
            throw Errore(ErrDriver, QStringLiteral("Il database %1 esiste già").arg(nome),
                         QStringLiteral("GestConnessione"));
        }
        EliminaDatabase(nome, parametri);
    }
    return BackendSqlite::Apri(nome, true, parametri.secondiAttesa);
}
