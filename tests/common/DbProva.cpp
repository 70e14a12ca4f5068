/*
 * Builds a throwaway company database for a test, either an SQLite file in a temporary folder or a
 * uniquely named database on the test PostgreSQL server, then creates the schema's tables and
 * optionally its demo rows. When primaria is set, the fixture's connection replaces the program's
 * primary connection, database name and context database until the destructor puts them back.
 * Server databases are created and dropped through one maintenance session per process. The query
 * helpers go through m_c, which keeps pointing at the connection after its ownership moves into
 * gConn.
 */
#include "common/DbProva.h"

#include "company/ContestoAzienda.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/db/DbAperto.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Schema.h"
#include "suite/db/ScriviSchema.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/CodiciTipo.h"
#include "suite/values/Errore.h"

#include <unistd.h>
#include <atomic>
#include <utility>

namespace {

// Databases of the tests on the server: one per fixture, named after the process.
QString NuovoNomeServer() {
    // The process id keeps parallel test processes apart, and the atomic counter keeps fixtures of
    // one process apart: the second fixture of process 4321 is evaspre_t4321_2.
    static std::atomic<int> contatore{0};
    return QStringLiteral("evaspre_t%1_%2").arg(::getpid()).arg(++contatore);
}

// The session on the server's maintenance database that creates and drops the tests'
// databases: one per process, left to end with it (connections cost more than the copy).
GestConnessione& Manutenzione() {
    // If ApriDb throws, the static is not initialized and the next call tries again.
    static GestConnessione* const conn = [] {
        auto* c = new GestConnessione;
        c->ApriDb(QStringLiteral("postgres"));
        return c;
    }();
    return *conn;
}

QString Identificatore(const QString& nome) {
    // Inner double quotes are doubled and the whole is quoted: a"b becomes "a""b".
    return u'"' + QString(nome).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

}  // namespace

bool DbProva::InCI() {
    const QString ci = qEnvironmentVariable("CI").trimmed().toLower();
    // Any trimmed value other than empty, "false" or "0", in any case, counts: "TRUE" does, "
    // False " does not.
    return !ci.isEmpty() && ci != u"false" && ci != u"0";
}

QString DbProva::MotoreAssente(Motore motore) {
    if (motore == Motore::Sqlite) {
        return {};
    }
    // Computed once per process, failure included, so a server started later is not noticed; empty
    // means the server is usable.
    static const QString assente = []() -> QString {
        if (qEnvironmentVariable("PGPORT").isEmpty()) {
            return QStringLiteral(
                "il server PostgreSQL dei test non è avviato (PGPORT non impostato): "
                "eseguire i test con scripts/test");
        }
        try {
            // Opening the maintenance session is the probe, and its error text becomes the reason.
            Manutenzione();
        } catch (const Errore& e) {
            return QStringLiteral("il server PostgreSQL dei test non risponde: ") + e.descrizione();
        }
        return {};
    }();
    return assente;
}

std::string NomeMotore(const ::testing::TestParamInfo<DbProva::Motore>& info) {
    return info.param == DbProva::Motore::Postgres ? "Postgres" : "Sqlite";
}

void PrintTo(DbProva::Motore motore, std::ostream* os) {
    *os << (motore == DbProva::Motore::Postgres ? "Postgres" : "Sqlite");
}

DbProva::DbProva(const QStringList& tabelle, bool demo)
    : DbProva(Opzioni{tabelle, demo, true, Motore::Sqlite}) {}

DbProva::DbProva(const Opzioni& opzioni) : m_primaria(opzioni.primaria), m_motore(opzioni.motore) {
    // The folder is required for both engines; only SQLite puts its file there.
    if (!m_cartella.isValid()) {
        throw Errore(ErrDriver, QStringLiteral("Cartella temporanea non disponibile"));
    }
    m_conn = std::make_unique<GestConnessione>();
    // Raw pointer used by the query helpers, still valid after m_conn is moved into gConn.
    m_c = m_conn.get();
    if (m_motore == Motore::Postgres) {
        const QString assente = MotoreAssente(m_motore);
        if (!assente.isEmpty()) {
            // Thrown with the reason, so a test that did not skip fails here.
            throw Errore(ErrDriver, assente);
        }
        m_nome = NuovoNomeServer();
        // A copy of the template (LC_CTYPE 'C', citext) that scripts/test made; without one,
        // a database made as makedb makes it.
        const QString modello = qEnvironmentVariable("EVASPRE_PG_MODELLO");
        if (modello.isEmpty()) {
            m_conn->CreaDb(m_nome, true);
        } else {
            Manutenzione().EseguiSql({}, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY "
                                                        "FILE_COPY")
                                             .arg(Identificatore(m_nome), Identificatore(modello)));
            m_conn->ApriDb(m_nome);
        }
    } else {
        // The name returned is the one every later call passes as the database name.
        m_nome = m_conn->CreaDb(m_cartella.filePath(QStringLiteral("azienda.db")));
    }
    const Schema& schema = Schema::Incorporato();
    ::CreaTabelle(schema, *m_conn, m_nome, opzioni.tabelle);
    if (opzioni.demo) {
        ::ScriviDemo(schema, *m_conn, m_nome, opzioni.tabelle);
    }
    if (m_primaria) {
        // The fixture's connection takes the place of the primary one for the test.
        m_connPrecedente = std::move(gConn);
        m_nomePrecedente = gsNomeDb;
        gConn = std::move(m_conn);
        gsNomeDb = m_nome;
        m_dbPrecedente = std::exchange(AziendaProgramma().db, Base());
    }
}

DbProva::~DbProva() {
    if (m_primaria) {
        AziendaProgramma().db = m_dbPrecedente;
        // The connection comes back to m_conn so the reset below closes it.
        m_conn = std::move(gConn);
        gConn = std::move(m_connPrecedente);
        gsNomeDb = m_nomePrecedente;
    }
    // Closed before the drop, since PostgreSQL refuses to drop a database with sessions still
    // connected.
    m_conn.reset();
    if (m_motore == Motore::Postgres && !m_nome.isEmpty()) {
        try {
            // Sessions still on it (second connections, other processes) are ended.
            Manutenzione().EseguiSql(
                {}, QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                   "WHERE datname = %1 AND pid <> pg_backend_pid()")
                        .arg(UtilDbase::FormattaSql(m_nome)));
            Manutenzione().EseguiSql(
                {}, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Identificatore(m_nome)));
        } catch (const Errore&) {
            // The server is thrown away at the end of the run anyway.
        }
    }
}

int64_t DbProva::Esegui(const QString& sql) {
    return m_c->EseguiSql(m_nome, sql);
}

Variant DbProva::Valore(const QString& sql) {
    // The same statement object may be reused, so it is reset on both the normal and the throwing
    // path.
    IstruzioneDb& st = m_c->Db(m_nome).Istruzione(sql);
    Variant v;
    try {
        // Only the first column of the first row; no row gives an empty Variant.
        if (st.Passo()) {
            v = st.Valore(0, st.Colonna(0).tipo);
        }
    } catch (...) {
        st.Azzera();
        throw;
    }
    st.Azzera();
    return v;
}

QStringList DbProva::Righe(const QString& sql, const QStringList& colonne) {
    GestRecordset rs;
    const QString k = rs.ApriRs(*m_c, m_nome, QString(), sql, false, kRsSoloLettura);
    QStringList righe;
    for (; !rs.Eof(k); rs.MuoviSucc(k)) {
        QStringList r;
        for (const QString& c : colonne) {
            const Variant v = rs.ValoreCampo(k, c);
            // Empty and Null both become "-": NumReg 11 and Utente mario give "11|mario".
            r << (v.isVuotoONull() ? QStringLiteral("-") : v.testo());
        }
        righe << r.join(u'|');
    }
    rs.ChiudiRs(k);
    return righe;
}

int DbProva::Conta(const QString& tabella, const QString& condizione) {
    QString sql = QStringLiteral("SELECT count(*) FROM ") + tabella;
    if (!condizione.isEmpty()) {
        // The condition is pasted into the SQL as written.
        sql += QStringLiteral(" WHERE ") + condizione;
    }
    return Valore(sql).intero();
}

void DbProva::CreaTabelle(const QString& testoSchema) {
    // The schema text defines its own tables and demo rows, created on this database.
    const Schema s = Schema::DaTesto(testoSchema, QStringLiteral("prova"));
    ::CreaTabelle(s, *m_c, m_nome);
    ::ScriviDemo(s, *m_c, m_nome);
}

void DbProva::Inserisci(const QString& tabella, const QString& righe) {
    // Builds "demo Table" followed by each non-blank line trimmed and indented: ("X", "a\n\n b")
    // gives "demo X\n    a\n    b\n".
    QString testo = QStringLiteral("demo ") + tabella + u'\n';
    for (const QString& r : righe.split(u'\n')) {
        if (!r.trimmed().isEmpty()) {
            testo += QStringLiteral("    ") + r.trimmed() + u'\n';
        }
    }
    ::ScriviDemo(Schema::DaTesto(testo, QStringLiteral("prova")), *m_c, m_nome);
}

// A separate session on the same database, owned by the caller; on PostgreSQL the destructor ends
// it if it is still open.
std::unique_ptr<GestConnessione> DbProva::NuovaConnessione() const {
    auto c = std::make_unique<GestConnessione>();
    c->ApriDb(m_nome);
    return c;
}
