// Opening, creating and dropping databases on the PostgreSQL server, and the cause of a
// refused login (asked again by the ODBC road, whose driver does not tell it).
#include "suite/db/BackendPg.h"

#include "suite/db/DialettoPostgres.h"
#include "suite/db/IstruzionePg.h"
#include "suite/values/Errore.h"

#include <libpq-fe.h>
#include <poll.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <vector>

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

namespace {

// A session started and carried through its handshake, whatever its outcome: the caller
// looks at its status. Messages are verbose while it connects: they carry the SQLSTATE of the
// server's answer, whatever its language.
PGconn* AvviaSessione(const ConnessionePg& c, const QString& opzioni) {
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
    if (!opzioni.isEmpty()) {
        aggiungi("options", opzioni);
        aggiungi("application_name", QStringLiteral("evaspre"));
        aggiungi("client_encoding", QStringLiteral("UTF8"));
    }
    std::vector<const char*> k, v;
    for (size_t i = 0; i < chiavi.size(); ++i) {
        k.push_back(chiavi[i].constData());
        v.push_back(valori[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn* conn = PQconnectStartParams(k.data(), v.data(), 0);
    if (!conn) {
        return nullptr;
    }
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
    return conn;
}

// Why a session was refused: the SQLSTATE of the server's answer ("" when there is none).
QString SqlstateRifiuto(PGconn* conn) {
    if (PQstatus(conn) == CONNECTION_OK) {
        return {};
    }
    if (PQconnectionNeedsPassword(conn)) {
        return QStringLiteral("28P01");
    }
    static const QRegularExpression re(QStringLiteral(":  ([0-9A-Z]{5}): "));
    const auto m = re.match(QString::fromUtf8(PQerrorMessage(conn)));
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

QString SqlstateRifiutoPg(const ConnessionePg& c) {
    PGconn* conn = AvviaSessione(c, {});
    if (!conn) {
        return {};
    }
    const QString sqlstate = SqlstateRifiuto(conn);
    PQfinish(conn);
    return sqlstate;
}

std::unique_ptr<BackendPg> BackendPg::Connetti(const ConnessionePg& c, int secondiAttesa) {
    // The session's settings travel with the login: the layer's literals double quotes and
    // nothing else (backslashes stay plain), dates are ISO, the server's notices ("... does
    // not exist, skipping") are no business of the user's, locks are waited for as long as
    // the setting says.
    PGconn* conn = AvviaSessione(c, QStringLiteral("-c standard_conforming_strings=on "
                                                   "-c DateStyle=ISO,YMD "
                                                   "-c client_min_messages=warning "
                                                   "-c lock_timeout=") +
                                        DialettoPostgres::DurataAttesa(secondiAttesa));
    if (!conn) {
        throw Errore(ErrMemoria, DescrizioneErrore(ErrMemoria), QStringLiteral("libpq"));
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString sqlstate = SqlstateRifiuto(conn);
        // The first line of the message: the verbose ones that follow tell where in the
        // server's code it failed.
        const QString testo =
            QString::fromUtf8(PQerrorMessage(conn)).trimmed().section(u'\n', 0, 0);
        PQfinish(conn);
        const int numero = sqlstate.startsWith(QStringLiteral("28")) ? ErrLoginSql : ErrDriver;
        throw Errore(numero, DescrizioneErrore(numero) + QStringLiteral(" (") + testo + u')',
                     QStringLiteral("PostgreSQL ") + sqlstate);
    }
    PQsetErrorVerbosity(conn, PQERRORS_DEFAULT);
    std::unique_ptr<BackendPg> b(new BackendPg(conn));
    b->m_secondiAttesa = secondiAttesa;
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

std::unique_ptr<BackendPg> BackendPg::Apri(const QString& nome,
                                           const ParametriApertura& parametri) {
    return Connetti(ConnessionePg::DaNome(nome, parametri), parametri.secondiAttesa);
}

std::unique_ptr<BackendPg> BackendPg::ApriManutenzione(const ParametriApertura& p) {
    // The maintenance database every server has; template1 where it was dropped.
    ConnessionePg c;
    c.utente = p.utente;
    c.password = p.password;
    c.database = QStringLiteral("postgres");
    try {
        return Connetti(c, p.secondiAttesa);
    } catch (const Errore& e) {
        if (!e.origine().endsWith(QStringLiteral("3D000"))) {
            throw;
        }
    }
    c.database = QStringLiteral("template1");
    return Connetti(c, p.secondiAttesa);
}

bool BackendPg::EsisteDatabase(const QString& nome, const ParametriApertura& p) {
    auto m = ApriManutenzione(p);
    IstruzionePg st(*m, QStringLiteral("SELECT 1 FROM pg_catalog.pg_database WHERE datname = ?1"),
                    true);
    st.Lega(0, Variant(nome), TipoCampo::Testo);
    return st.Passo();
}

void BackendPg::EliminaDatabaseDa(const QString& nome) {
    // The user's own sessions still on it are ended; the server waits a few seconds for them
    // (and sends its own workers away). Other users' sessions make the drop fail.
    IstruzionePg fine(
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

void BackendPg::EliminaDatabase(const QString& nome, const ParametriApertura& p) {
    ApriManutenzione(p)->EliminaDatabaseDa(nome);
}

std::unique_ptr<BackendPg> BackendPg::CreaDatabase(const QString& nome, bool sostituisci,
                                                   const ParametriApertura& p) {
    {
        auto m = ApriManutenzione(p);
        IstruzionePg esiste(
            *m, QStringLiteral("SELECT 1 FROM pg_catalog.pg_database WHERE datname = ?1"), true);
        esiste.Lega(0, Variant(nome), TipoCampo::Testo);
        if (esiste.Passo()) {
            if (!sostituisci) {
                throw Errore(ErrDriver, QStringLiteral("Il database %1 esiste già").arg(nome),
                             QStringLiteral("GestConnessione"));
            }
            m->EliminaDatabaseDa(nome);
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
    auto b = Connetti(c, p.secondiAttesa);
    b->EseguiDiretto(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    return b;
}
