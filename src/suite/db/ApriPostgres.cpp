// Opening, creating and dropping databases on the PostgreSQL server, and the cause of a
// refused login, which Qt's driver does not tell.
#include "suite/db/BackendQt.h"

#include "suite/db/IstruzioneQt.h"
#include "suite/values/Errore.h"

#include <libpq-fe.h>
#include <poll.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>

namespace {

constexpr int SecondiConnessione = 15;

// Where libpq reads its services: the user's file, then the system's.
bool ServizioDefinito(const QString& nome) {
    static const QRegularExpression nomeServizio(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!nomeServizio.match(nome).hasMatch()) {
        return false;
    }
    QStringList file;
    const QString utente = qEnvironmentVariable("PGSERVICEFILE");
    file << (utente.isEmpty() ? QDir::homePath() + QStringLiteral("/.pg_service.conf") : utente);
    const QString sistema = qEnvironmentVariable("PGSYSCONFDIR");
    if (!sistema.isEmpty()) {
        file << sistema + QStringLiteral("/pg_service.conf");
    } else {
        file << QStringLiteral("/etc/postgresql-common/pg_service.conf")
             << QStringLiteral("/etc/pg_service.conf");
    }
    const QString sezione = u'[' + nome + u']';
    for (const QString& percorso : file) {
        QFile f(percorso);
        if (!f.open(QIODevice::ReadOnly)) {
            continue;
        }
        while (!f.atEnd()) {
            if (QString::fromUtf8(f.readLine()).trimmed() == sezione) {
                return true;
            }
        }
    }
    return false;
}

QString Identificatore(const QString& nome) {
    QString n = nome;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

}  // namespace

QString SqlstateRifiutoPg(const ConnessionePg& c) {
    std::vector<QByteArray> chiavi, valori;
    const auto aggiungi = [&](const char* chiave, const QString& valore) {
        if (!valore.isEmpty()) {
            chiavi.emplace_back(chiave);
            valori.push_back(valore.toUtf8());
        }
    };
    aggiungi("service", c.servizio);
    aggiungi("host", c.host);
    aggiungi("port", c.porta);
    aggiungi("dbname", c.database);
    aggiungi("user", c.utente);
    aggiungi("password", c.password);
    aggiungi("connect_timeout", QString::number(SecondiConnessione));
    std::vector<const char*> k, v;
    for (size_t i = 0; i < chiavi.size(); ++i) {
        k.push_back(chiavi[i].constData());
        v.push_back(valori[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn* conn = PQconnectStartParams(k.data(), v.data(), 0);
    if (!conn) {
        return {};
    }
    // Verbose messages carry the SQLSTATE of the server's answer, whatever its language.
    PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
    QElapsedTimer orologio;
    orologio.start();
    PostgresPollingStatusType stato = PGRES_POLLING_WRITING;
    while (PQstatus(conn) != CONNECTION_BAD && stato != PGRES_POLLING_OK &&
           stato != PGRES_POLLING_FAILED && orologio.elapsed() < SecondiConnessione * 1000) {
        pollfd p{PQsocket(conn),
                 static_cast<short>(stato == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (p.fd >= 0 && poll(&p, 1, 1000) == 0) {
            continue;
        }
        stato = PQconnectPoll(conn);
    }
    QString sqlstate;
    if (PQstatus(conn) != CONNECTION_OK) {
        if (PQconnectionNeedsPassword(conn)) {
            sqlstate = QStringLiteral("28P01");
        } else {
            static const QRegularExpression re(QStringLiteral(":  ([0-9A-Z]{5}): "));
            const auto m = re.match(QString::fromUtf8(PQerrorMessage(conn)));
            if (m.hasMatch()) {
                sqlstate = m.captured(1);
            }
        }
    }
    PQfinish(conn);
    return sqlstate;
}

std::unique_ptr<BackendQt> BackendQt::ApriConnessionePg(const ConnessionePg& c, int secondiAttesa) {
    std::unique_ptr<BackendQt> b(new BackendQt(Via::Postgres, QStringLiteral("QPSQL")));
    QStringList opzioni{QStringLiteral("connect_timeout=%1").arg(SecondiConnessione),
                        QStringLiteral("application_name=evaspre")};
    if (!c.servizio.isEmpty()) {
        opzioni << QStringLiteral("service=") + c.servizio;
    }
    b->m_db.setConnectOptions(opzioni.join(u';'));
    b->m_db.setHostName(c.host);
    if (!c.porta.isEmpty()) {
        b->m_db.setPort(c.porta.toInt());
    }
    b->m_db.setDatabaseName(c.database);
    b->m_db.setUserName(c.utente);
    b->m_db.setPassword(c.password);
    if (!b->m_db.open()) {
        const QSqlError e = b->m_db.lastError();
        const QString sqlstate = SqlstateRifiutoPg(c);
        const int numero = sqlstate.startsWith(QStringLiteral("28")) ? ErrLoginSql : ErrDriver;
        throw Errore(
            numero,
            DescrizioneErrore(numero) + QStringLiteral(" (") + e.databaseText().trimmed() + u')',
            QStringLiteral("PostgreSQL ") + sqlstate);
    }
    b->ImpostaSessione(secondiAttesa);
    return b;
}

ConnessionePg ConnessionePg::DaNome(const QString& nome, const ParametriApertura& p) {
    ConnessionePg c;
    if (ServizioDefinito(nome)) {
        c.servizio = nome;
    } else {
        c.database = nome;
    }
    c.utente = p.utente;
    c.password = p.password;
    return c;
}

std::unique_ptr<BackendQt> BackendQt::ApriPostgres(const QString& nome,
                                                   const ParametriApertura& parametri) {
    return ApriConnessionePg(ConnessionePg::DaNome(nome, parametri), parametri.secondiAttesa);
}

std::unique_ptr<BackendQt> BackendQt::ApriManutenzione(const ParametriApertura& p) {
    // The maintenance database every server has; template1 where it was dropped.
    ConnessionePg c;
    c.utente = p.utente;
    c.password = p.password;
    c.database = QStringLiteral("postgres");
    try {
        return ApriConnessionePg(c, p.secondiAttesa);
    } catch (const Errore& e) {
        if (!e.origine().endsWith(QStringLiteral("3D000"))) {
            throw;
        }
    }
    c.database = QStringLiteral("template1");
    return ApriConnessionePg(c, p.secondiAttesa);
}

bool BackendQt::EsisteDatabasePg(const QString& nome, const ParametriApertura& p) {
    auto m = ApriManutenzione(p);
    IstruzioneQt st(*m, QStringLiteral("SELECT 1 FROM pg_catalog.pg_database WHERE datname = ?1"),
                    true);
    st.Lega(0, Variant(nome), TipoCampo::Testo);
    return st.Passo();
}

void BackendQt::EliminaDatabase(const QString& nome) {
    // The user's own sessions still on it are ended; the server waits a few seconds for them
    // (and sends its own workers away). Other users' sessions make the drop fail.
    IstruzioneQt fine(
        *this,
        QStringLiteral("SELECT pg_catalog.pg_terminate_backend(pid) FROM "
                       "pg_catalog.pg_stat_activity WHERE datname = ?1 AND "
                       "pid <> pg_catalog.pg_backend_pid() AND usename = current_user"),
        true);
    fine.Lega(0, Variant(nome), TipoCampo::Testo);
    while (fine.Passo()) {
    }
    EseguiDiretto(QStringLiteral("DROP DATABASE IF EXISTS ") + Identificatore(nome));
}

void BackendQt::EliminaDatabasePg(const QString& nome, const ParametriApertura& p) {
    ApriManutenzione(p)->EliminaDatabase(nome);
}

std::unique_ptr<BackendQt> BackendQt::CreaDatabasePg(const QString& nome, bool sostituisci,
                                                     const ParametriApertura& p) {
    {
        auto m = ApriManutenzione(p);
        IstruzioneQt esiste(
            *m, QStringLiteral("SELECT 1 FROM pg_catalog.pg_database WHERE datname = ?1"), true);
        esiste.Lega(0, Variant(nome), TipoCampo::Testo);
        if (esiste.Passo()) {
            if (!sostituisci) {
                throw Errore(ErrDriver, QStringLiteral("Il database %1 esiste già").arg(nome),
                             QStringLiteral("GestConnessione"));
            }
            m->EliminaDatabase(nome);
        }
        // Codes compare as the suite's database did: ASCII letters only fold, so the
        // character classes are C's; so is the order, as on SQLite.
        m->EseguiDiretto(QStringLiteral("CREATE DATABASE ") + Identificatore(nome) +
                         QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                        "LC_CTYPE 'C'"));
    }
    ConnessionePg c;
    c.database = nome;
    c.utente = p.utente;
    c.password = p.password;
    auto b = ApriConnessionePg(c, p.secondiAttesa);
    b->EseguiDiretto(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    return b;
}
