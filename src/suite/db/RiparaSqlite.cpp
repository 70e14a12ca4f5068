// Repair of a damaged SQLite file by copying every readable row into a new file.
#include "suite/db/BackendSqlite.h"
#include "suite/values/Errore.h"

#include <sqlite3.h>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace {

// Deleter that makes a Db close its connection when it goes out of scope; sqlite3_close_v2 puts
// off the real close until every statement on the connection is finalized.
struct ChiudiDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, ChiudiDb>;

// Deleter for prepared statements; sqlite3_finalize accepts a null pointer, so an Istruzione left
// empty by a failed prepare can be destroyed like any other.
struct FinalizzaIstruzione {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Istruzione = std::unique_ptr<sqlite3_stmt, FinalizzaIstruzione>;

Db Apri(const QString& percorso, int flag) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(percorso).constData(), &db, flag, nullptr);
    // The handle is wrapped before rc is checked because sqlite3_open_v2 usually hands back a
    // connection even when opening fails, and that connection still has to be closed; returning
    // nullptr then closes it through the Db.
    Db d(db);
    if (rc != SQLITE_OK) {
        return nullptr;
    }
    // Waits up to 5000 ms for another connection's lock before a statement fails with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 5000);
    return d;
}

Istruzione Prepara(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* st = nullptr;
    // On error sqlite3_prepare_v2 leaves st null, so callers test the returned Istruzione with !
    // instead of reading a result code.
    sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &st, nullptr);
    return Istruzione(st);
}

bool Esegui(sqlite3* db, const QByteArray& sql) {
    // Runs every statement in the text with no row callback; only success or failure comes back,
    // and the error text is dropped.
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// True when the integrity check passes.
bool Integro(sqlite3* db) {
    Istruzione st = Prepara(db, "PRAGMA integrity_check");
    if (!st || sqlite3_step(st.get()) != SQLITE_ROW) {
        return false;
    }
    const auto* testo = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    // integrity_check gives a single "ok" row for a sound file and one row per problem otherwise,
    // so the file passes only when the first row is "ok" and no second row follows.
    return testo && qstrcmp(testo, "ok") == 0 && sqlite3_step(st.get()) == SQLITE_DONE;
}

QByteArray Nome(const QByteArray& nome) {
    QByteArray n = nome;
    n.replace('"', "\"\"");
    // Quotes an identifier by doubling inner double quotes, e.g. a"b becomes "a""b".
    return '"' + n + '"';
}

struct Oggetto {
    QByteArray tipo, nome, sql;
};

// Rows from a select into the insert; false when the read stopped on damage. The last
// rowid read goes into `ultimo` (the select's first column is the rowid when `conRowid`).
bool CopiaRighe(sqlite3_stmt* da, sqlite3_stmt* a, bool conRowid, sqlite3_int64& ultimo) {
    // When conRowid is true, n also counts the rowid column, so select column i binds to insert
    // parameter i - primo + 1; e.g. select column 1 goes to parameter 1.
    const int n = sqlite3_column_count(da);
    const int primo = conRowid ? 1 : 0;
    for (;;) {
        const int rc = sqlite3_step(da);
        if (rc == SQLITE_DONE) {
            return true;
        }
        if (rc != SQLITE_ROW) {
            // Any other result, such as SQLITE_CORRUPT, ends the copy; rows inserted so far stay
            // in the new file.
            return false;
        }
        if (conRowid) {
            // Stored before the insert so that the backward read knows where the forward read
            // stopped.
            ultimo = sqlite3_column_int64(da, 0);
        }
        for (int i = primo; i < n; ++i) {
            sqlite3_bind_value(a, i - primo + 1, sqlite3_column_value(da, i));
        }
        sqlite3_step(a);  // a row the new constraints refuse is left out
        // Reset lets the insert run again; each new row's values replace the previous bindings.
        sqlite3_reset(a);
    }
}

bool CopiaTabella(sqlite3* vecchio, sqlite3* nuovo, const QByteArray& tabella) {
    const QByteArray t = Nome(tabella);
    bool conRowid = true;
    Istruzione da = Prepara(vecchio, "SELECT rowid, * FROM " + t + " ORDER BY rowid");
    // This prepare fails on a table declared WITHOUT ROWID, which has no rowid column to select.
    if (!da) {
        // A table without rowid.
        conRowid = false;
        da = Prepara(vecchio, "SELECT * FROM " + t);
        if (!da) {
            return false;
        }
    }
    const int colonne = sqlite3_column_count(da.get()) - (conRowid ? 1 : 0);
    QByteArray segni;
    for (int i = 0; i < colonne; ++i) {
        segni += i ? ",?" : "?";
    }
    // OR IGNORE skips a row that breaks a unique key instead of aborting the insert, which also
    // drops any row read twice by the forward and backward passes.
    Istruzione a = Prepara(nuovo, "INSERT OR IGNORE INTO " + t + " VALUES (" + segni + ")");
    if (!a) {
        return false;
    }
    // If damage stops the read before any row, rowid > INT64_MIN makes the backward read cover the
    // whole table.
    sqlite3_int64 ultimo = INT64_MIN;
    // A complete copy counts as success; so does a damaged table without rowid, which keeps
    // whatever rows were read because it cannot be read from the other end.
    if (CopiaRighe(da.get(), a.get(), conRowid, ultimo) || !conRowid) {
        return true;
    }
    // The forward read stopped on a damaged page: read backwards from the end down to it.
    Istruzione indietro =
        Prepara(vecchio, "SELECT rowid, * FROM " + t + " WHERE rowid > ?1 ORDER BY rowid DESC");
    if (indietro) {
        sqlite3_bind_int64(indietro.get(), 1, ultimo);
        sqlite3_int64 ignorato = 0;
        // The backward read's outcome is ignored, so a damaged table never fails the repair; rows
        // lying between the two stopping points are lost.
        CopiaRighe(indietro.get(), a.get(), true, ignorato);
    }
    return true;
}

bool Copia(sqlite3* vecchio, sqlite3* nuovo) {
    std::vector<Oggetto> oggetti;
    {
        // sql IS NOT NULL leaves out automatic indexes; with the ~ escape, '_' is literal, so only
        // names starting with sqlite_ are excluded.
        Istruzione st = Prepara(vecchio,
                                "SELECT type, name, sql FROM sqlite_schema WHERE sql IS NOT NULL "
                                "AND name NOT LIKE 'sqlite~_%' ESCAPE '~'");
        if (!st) {
            return false;
        }
        int rc = 0;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            Oggetto o;
            o.tipo = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            o.nome = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
            o.sql = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2));
            oggetti.push_back(o);
        }
        // A schema that cannot be read to the end, or that holds no objects, makes the copy
        // impossible.
        if (rc != SQLITE_DONE || oggetti.empty()) {
            return false;
        }
    }
    // The whole copy is one transaction; any early return skips COMMIT, and the caller then
    // deletes the new file.
    if (!Esegui(nuovo, "BEGIN")) {
        return false;
    }
    // Tables and indexes first, so that a damaged row the constraints refuse is left out.
    for (const char* tipo : {"table", "index"}) {
        for (const Oggetto& o : oggetti) {
            if (o.tipo == tipo && !Esegui(nuovo, o.sql)) {
                return false;
            }
        }
    }
    for (const Oggetto& o : oggetti) {
        if (o.tipo == "table" && !CopiaTabella(vecchio, nuovo, o.nome)) {
            return false;
        }
    }
    // Views and triggers are created only after the data, so no trigger fires on the copied rows.
    for (const Oggetto& o : oggetti) {
        if (o.tipo != "table" && o.tipo != "index" && !Esegui(nuovo, o.sql)) {
            return false;
        }
    }
    // The new file counts as repaired only if it passes the integrity check itself.
    return Esegui(nuovo, "COMMIT") && Integro(nuovo);
}

void Rimuovi(const QString& percorso) {
    // Removes the database together with its side files; a file that does not exist is simply
    // skipped.
    for (const char* s : {"", "-wal", "-shm", "-journal"}) {
        QFile::remove(percorso + QLatin1String(s));
    }
}

}  // namespace

int RiparaFileSqlite(const QString& percorso) {
    // A missing path or a directory is reported as damage.
    if (!QFileInfo(percorso).isFile()) {
        return ErrDbDanneggiato;
    }
    {
        Db db = Apri(percorso, SQLITE_OPEN_READWRITE);
        if (db && Integro(db.get())) {
            // A file that opens and passes the check is left untouched.
            return 0;
        }
    }
    const QString nuovo = percorso + QStringLiteral(".riparazione");
    // Clears any file already at the repair path so the copy starts from an empty database.
    Rimuovi(nuovo);
    bool copiato = false;
    {
        Db vecchio = Apri(percorso, SQLITE_OPEN_READWRITE);
        Db db = Apri(nuovo, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // Both connections close at the end of this block, before any file is renamed.
        copiato = vecchio && db && Copia(vecchio.get(), db.get());
    }
    if (!copiato) {
        Rimuovi(nuovo);
        return ErrDbDanneggiato;
    }
    // The damaged file stays beside the repaired one, with its journal files.
    QString danneggiato = percorso + QStringLiteral(".danneggiato");
    // Takes the first free name: .danneggiato, then .danneggiato.1, .danneggiato.2 and so on.
    for (int i = 1; QFileInfo::exists(danneggiato); ++i) {
        danneggiato = percorso + QStringLiteral(".danneggiato.%1").arg(i);
    }
    if (!QFile::rename(percorso, danneggiato)) {
        Rimuovi(nuovo);
        return ErrDbDanneggiato;
    }
    // Moves the old -wal and -shm beside the damaged copy so that the repaired file does not open
    // with them; the remove handles a rename that failed.
    for (const char* s : {"-wal", "-shm"}) {
        if (QFileInfo::exists(percorso + QLatin1String(s))) {
            QFile::rename(percorso + QLatin1String(s), danneggiato + QLatin1String(s));
            QFile::remove(percorso + QLatin1String(s));
        }
    }
    if (!QFile::rename(nuovo, percorso)) {
        // If the repaired file cannot take the original name, the damaged file is put back.
        QFile::rename(danneggiato, percorso);
        Rimuovi(nuovo);
        return ErrDbDanneggiato;
    }
    return 0;
}
