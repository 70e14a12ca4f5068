/*
 * Keeps the open databases of one connection by a trimmed, lower-case name, with one of them as
 * the default for calls that pass no name. Opening builds the login from the stored properties,
 * opens a backend and wraps it in a DbAperto; every other call looks the database up through Db,
 * which raises when it is not open. Properties are kept under lower-case names, and a change of
 * the wait time reaches every open backend.
 */
#include "suite/db/GestConnessione.h"

#include "suite/db/ApriBackend.h"
#include "suite/db/DbAperto.h"
#include "suite/values/Errore.h"

namespace {

const QString ProprietaAttesa = QStringLiteral("dbsecondiattesa");
const QString SuffissoTipoSql = QStringLiteral(":dbtiposql");

}  // namespace

GestConnessione::GestConnessione() = default;

GestConnessione::~GestConnessione() {
    ChiudiDb();
}

// "Ditta.db " and "ditta.db" give the same key, so they name the same database.
QString GestConnessione::Chiave(const QString& nomeDb) const {
    return nomeDb.trimmed().toLower();
}

int GestConnessione::SecondiAttesa() const {
    const Variant v = m_proprieta.value(ProprietaAttesa);
    // Unset or Empty gives 60; a fractional value is truncated toward zero.
    return v.isVuotoONull() ? 60 : static_cast<int>(v.numero());
}

QString GestConnessione::ApriDb(const QString& nomeDb, int, bool, bool,
                                const QString& connessione) {
    ParametriApertura p;
    p.connessione = connessione.trimmed();
    p.utente = LeggiProprieta(QStringLiteral("DbSqlPubUID")).testo();
    const QString pwdSql = LeggiProprieta(QStringLiteral("DbSqlPubPWD")).testo();
    const QString pwdDb = LeggiProprieta(QStringLiteral("DbAccPWD")).testo();
    const bool testoOdbc =
        nomeDb.trimmed().startsWith(QStringLiteral("ODBC;"), Qt::CaseInsensitive);
    // Server passwords come from "DbSqlPubPWD", SQLite file passwords from "DbAccPWD".
    switch (ClassificaNomeDb(nomeDb)) {
        case TipoOrigineDb::Server:
            p.password = pwdSql;
            break;
        case TipoOrigineDb::Odbc:
            // A full connect text carries the database password; a file data source the
            // SQL login.
            p.password = testoOdbc && !pwdDb.isEmpty() ? pwdDb : pwdSql;
            break;
        case TipoOrigineDb::FileSqlite:
            p.password = pwdDb;
            break;
    }
    p.secondiAttesa = SecondiAttesa();
    const QString nome = nomeDb.trimmed();
    auto backend = ApriBackend(nome, p);
    // An entry already open under the same key is destroyed and replaced.
    m_db[Chiave(nome)] = std::make_unique<DbAperto>(nome, std::move(backend));
    // Only the first database opened becomes the default; later opens leave it alone.
    if (m_primo.isEmpty()) {
        m_primo = Chiave(nome);
    }
    return nome;
}

QString GestConnessione::CreaDb(const QString& nomeDb, bool sostituisci) {
    ParametriApertura p;
    p.utente = LeggiProprieta(QStringLiteral("DbSqlPubUID")).testo();
    p.password = LeggiProprieta(QStringLiteral("DbSqlPubPWD")).testo();
    p.secondiAttesa = SecondiAttesa();
    const QString nome = nomeDb.trimmed();
    // Any database open under the name is dropped before the new one is made.
    m_db.erase(Chiave(nome));
    auto backend = CreaDatabaseVuoto(nome, sostituisci, p);
    m_db[Chiave(nome)] = std::make_unique<DbAperto>(nome, std::move(backend));
    // The default also moves here when its database is no longer open.
    if (m_primo.isEmpty() || !m_db.count(m_primo)) {
        m_primo = Chiave(nome);
    }
    return nome;
}

void GestConnessione::ChiudiDb(const QString& nomeDb) {
    // Only a truly empty name closes everything; a name of spaces goes to the per-name path.
    if (nomeDb.isEmpty()) {
        m_db.clear();
        m_primo.clear();
        return;
    }
    m_db.erase(Chiave(nomeDb));
    if (m_primo == Chiave(nomeDb)) {
        // The new default is the first remaining key in sorted order, not the next one opened.
        m_primo = m_db.empty() ? QString() : m_db.begin()->first;
    }
}

bool GestConnessione::Aperto(const QString& nomeDb) const {
    if (nomeDb.trimmed().isEmpty()) {
        return !m_db.empty();
    }
    return m_db.count(Chiave(nomeDb)) > 0;
}

DbAperto& GestConnessione::Db(const QString& nomeDb) {
    // A blank name uses the default; with nothing open that key is empty and the lookup raises.
    const QString chiave = nomeDb.trimmed().isEmpty() ? m_primo : Chiave(nomeDb);
    const auto it = m_db.find(chiave);
    if (it == m_db.end()) {
        throw Errore(
            ErrDriver,
            QStringLiteral("Il database %1 non è aperto su questa connessione").arg(nomeDb),
            QStringLiteral("GestConnessione"));
    }
    return *it->second;
}

int64_t GestConnessione::EseguiSql(const QString& nomeDb, const QString& sql, int) {
    return Db(nomeDb).Esegui(sql);
}

Variant GestConnessione::LeggiProprieta(const QString& nome, int) const {
    const QString n = nome.toLower();
    // "ditta.db:DbTipoSql" looks up "ditta.db" and answers whether it is on a server; when that
    // database is not open the stored property of that name is read.
    if (n.endsWith(SuffissoTipoSql)) {
        const auto it = m_db.find(Chiave(nome.left(nome.size() - SuffissoTipoSql.size())));
        if (it != m_db.end()) {
            return Variant(it->second->backend().SuServer());
        }
    }
    return m_proprieta.value(n);
}

void GestConnessione::ScriviProprieta(const QString& nome, int, const Variant& valore) {
    const QString n = nome.toLower();
    m_proprieta.insert(n, valore);
    // A new wait time is pushed to every database already open, not only to later opens.
    if (n == ProprietaAttesa) {
        for (auto& [chiave, db] : m_db) {
            db->backend().ImpostaAttesa(SecondiAttesa());
        }
    }
}

SchemaDb GestConnessione::DatabaseDao(const QString& nomeDb) {
    // Called only so that a database that is not open raises now; SchemaDb keeps the name and
    // looks it up again on each call.
    Db(nomeDb);
    return SchemaDb(*this, nomeDb);
}

const Dialetto& GestConnessione::DialettoDb(const QString& nomeDb) {
    return Db(nomeDb).dialetto();
}

AmbitoTrans GestConnessione::IniziaTrans(const QString& nomeDb) {
    return Db(nomeDb).Inizia();
}

int GestConnessione::LivelloTrans(const QString& nomeDb) {
    return Db(nomeDb).Profondita();
}

AmbitoTrans GestConnessione::PuntoSalvataggio(const QString& nomeDb) {
    DbAperto& db = Db(nomeDb);
    // Depth above 0 makes Inizia open a savepoint; at depth 0 an empty scope is returned.
    return db.Profondita() > 0 ? db.Inizia() : AmbitoTrans();
}

// ---- SchemaDb ----

bool SchemaDb::EsisteTabella(const QString& tabella) const {
    return m_conn->Db(m_nomeDb).backend().LeggiTabella(tabella).esiste();
}

bool SchemaDb::EsisteCampo(const QString& tabella, const QString& campo) const {
    // indiceColonna gives a negative index when the column is absent.
    return m_conn->Db(m_nomeDb).backend().LeggiTabella(tabella).indiceColonna(campo) >= 0;
}

QStringList SchemaDb::Tabelle() const {
    return m_conn->Db(m_nomeDb).backend().Tabelle();
}

QStringList SchemaDb::Campi(const QString& tabella) const {
    QStringList nomi;
    for (const ColonnaTabella& c : m_conn->Db(m_nomeDb).backend().LeggiTabella(tabella).colonne) {
        nomi << c.nome;
    }
    return nomi;
}
