// Opening a database through ODBC: a full "ODBC;" connect text or a ".dsn" file, toward a
// PostgreSQL server only.
#include "suite/db/BackendQt.h"

#include "suite/db/IstruzioneQt.h"
#include "suite/values/Errore.h"
#include "suite/values/FileIni.h"

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <cstring>

namespace {

struct Attributo {
    QString chiave;
    QString valore;  // as written, braces included
};

[[noreturn]] void ErroreOdbc(const QString& testo) {
    throw Errore(ErrDriver, DescrizioneErrore(ErrDriver) + QStringLiteral(" (") + testo + u')',
                 QStringLiteral("ODBC"));
}

bool ChiaveTra(const Attributo& a, std::initializer_list<const char*> chiavi) {
    for (const char* c : chiavi) {
        if (a.chiave.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// "KEY=value;KEY={value; with ;}": a value in braces runs to its closing brace ("}}" is a
// brace inside it).
std::vector<Attributo> LeggiAttributi(const QString& testo) {
    std::vector<Attributo> attributi;
    qsizetype i = 0;
    const qsizetype n = testo.size();
    while (i < n) {
        const qsizetype uguale = testo.indexOf(u'=', i);
        const qsizetype puntoVirgola = testo.indexOf(u';', i);
        if (uguale < 0 || (puntoVirgola >= 0 && puntoVirgola < uguale)) {
            // A piece without "=" (or an empty one) says nothing.
            if (puntoVirgola < 0) {
                break;
            }
            i = puntoVirgola + 1;
            continue;
        }
        Attributo a;
        a.chiave = testo.mid(i, uguale - i).trimmed();
        qsizetype j = uguale + 1;
        if (j < n && testo[j] == u'{') {
            qsizetype k = j + 1;
            while (k < n) {
                if (testo[k] == u'}') {
                    if (k + 1 < n && testo[k + 1] == u'}') {
                        k += 2;
                        continue;
                    }
                    break;
                }
                ++k;
            }
            if (k >= n) {
                ErroreOdbc(QStringLiteral("parentesi graffa non chiusa nel testo di connessione"));
            }
            a.valore = testo.mid(j, k - j + 1);
            j = k + 1;
            const qsizetype fine = testo.indexOf(u';', j);
            i = fine < 0 ? n : fine + 1;
        } else {
            const qsizetype fine = testo.indexOf(u';', j);
            a.valore = testo.mid(j, (fine < 0 ? n : fine) - j).trimmed();
            i = fine < 0 ? n : fine + 1;
        }
        if (!a.chiave.isEmpty()) {
            attributi.push_back(std::move(a));
        }
    }
    return attributi;
}

QString SenzaGraffe(const QString& v) {
    if (v.size() >= 2 && v.startsWith(u'{') && v.endsWith(u'}')) {
        QString interno = v.mid(1, v.size() - 2);
        interno.replace(QStringLiteral("}}"), QStringLiteral("}"));
        return interno;
    }
    return v;
}

QString ConGraffe(const QString& v) {
    QString x = v;
    x.replace(u'}', QStringLiteral("}}"));
    return u'{' + x + u'}';
}

// The attributes of a file data source: the keys of its [ODBC] section.
std::vector<Attributo> AttributiFileDsn(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) {
        ErroreOdbc(QStringLiteral("impossibile leggere il file DSN %1").arg(percorso));
    }
    std::vector<Attributo> attributi;
    bool inOdbc = false;
    for (const QString& grezza : DecodificaTestoFile(f.readAll()).split(u'\n')) {
        const QString riga = grezza.trimmed();
        if (riga.isEmpty() || riga.startsWith(u';') || riga.startsWith(u'#')) {
            continue;
        }
        if (riga.startsWith(u'[')) {
            inOdbc = riga.compare(QStringLiteral("[ODBC]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype uguale = riga.indexOf(u'=');
        if (inOdbc && uguale > 0) {
            attributi.push_back({riga.left(uguale).trimmed(), riga.mid(uguale + 1).trimmed()});
        }
    }
    return attributi;
}

QString Valore(const std::vector<Attributo>& attributi, std::initializer_list<const char*> chiavi) {
    for (const Attributo& a : attributi) {
        if (ChiaveTra(a, chiavi)) {
            return SenzaGraffe(a.valore);
        }
    }
    return {};
}

// A key of a data source registered with unixODBC (the user's odbc.ini, then the system's).
QString ValoreDsn(const QString& dsn, const char* chiave) {
    char buffer[512] = {};
    const QByteArray sezione = dsn.toUtf8();
    SQLGetPrivateProfileString(sezione.constData(), chiave, "", buffer, sizeof buffer, "odbc.ini");
    return QString::fromUtf8(buffer);
}

// Where the ODBC connection was going, for libpq to ask the server why it refused.
ConnessionePg DestinazionePg(const std::vector<Attributo>& attributi) {
    ConnessionePg c;
    c.host = Valore(attributi, {"SERVER", "SERVERNAME"});
    c.porta = Valore(attributi, {"PORT"});
    c.database = Valore(attributi, {"DATABASE"});
    c.utente = Valore(attributi, {"UID", "USERNAME"});
    c.password = Valore(attributi, {"PWD", "PASSWORD"});
    const QString dsn = Valore(attributi, {"DSN"});
    if (!dsn.isEmpty()) {
        const auto completa = [&dsn](QString& campo, std::initializer_list<const char*> chiavi) {
            for (const char* k : chiavi) {
                if (campo.isEmpty()) {
                    campo = ValoreDsn(dsn, k);
                }
            }
        };
        completa(c.host, {"Servername", "Server"});
        completa(c.porta, {"Port"});
        completa(c.database, {"Database"});
        completa(c.utente, {"Username", "UID"});
        completa(c.password, {"Password", "PWD"});
    }
    return c;
}

}  // namespace

void ControllaDbmsOdbc(const QString& nomeDbms) {
    if (nomeDbms.trimmed().compare(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive) != 0) {
        throw Errore(ErrDriver,
                     QStringLiteral("Il database raggiunto tramite ODBC è %1: è supportato solo "
                                    "PostgreSQL")
                         .arg(nomeDbms.trimmed().isEmpty() ? QStringLiteral("sconosciuto")
                                                           : nomeDbms.trimmed()),
                     QStringLiteral("ODBC"));
    }
}

std::unique_ptr<BackendQt> BackendQt::ApriOdbc(const QString& nome,
                                               const ParametriApertura& parametri) {
    const QString testo = nome.trimmed();
    std::vector<Attributo> attributi;
    if (testo.startsWith(QStringLiteral("ODBC;"), Qt::CaseInsensitive)) {
        attributi = LeggiAttributi(testo.mid(5));
    } else {
        // unixODBC does not take FILEDSN through the calls Qt makes: the file's attributes go
        // in themselves.
        attributi = AttributiFileDsn(testo);
        if (Valore(attributi, {"DRIVER"}).isEmpty()) {
            ErroreOdbc(QStringLiteral("il file DSN %1 non indica il driver").arg(testo));
        }
    }
    // The login of the parameters: the password replaces the text's, the user goes in when
    // the text has none. psqlODBC takes braces around a password only.
    if (!parametri.password.isEmpty()) {
        std::erase_if(attributi, [](const Attributo& a) {
            return ChiaveTra(a, {"PWD", "PASSWORD"});
        });
        attributi.push_back({QStringLiteral("PWD"), ConGraffe(parametri.password)});
    }
    if (!parametri.utente.isEmpty() && Valore(attributi, {"UID", "USERNAME"}).isEmpty()) {
        if (parametri.utente.contains(u';') || parametri.utente.startsWith(u'{')) {
            ErroreOdbc(QStringLiteral("nome utente non valido per ODBC"));
        }
        attributi.push_back({QStringLiteral("UID"), parametri.utente});
    }
    // Qt's driver puts "DSN=" before a text that names neither a driver nor a server.
    QStringList parti;
    const bool diretto =
        !Valore(attributi, {"DRIVER"}).isEmpty() || !Valore(attributi, {"SERVER"}).isEmpty();
    if (!diretto) {
        const QString dsn = Valore(attributi, {"DSN"});
        if (dsn.isEmpty()) {
            ErroreOdbc(QStringLiteral("il testo di connessione ODBC non indica né DSN né DRIVER"));
        }
        parti << dsn;
    }
    for (const Attributo& a : attributi) {
        if (diretto || !ChiaveTra(a, {"DSN"})) {
            parti << a.chiave + u'=' + a.valore;
        }
    }
    const QString connessione = parti.join(u';');
    if (connessione.contains(QStringLiteral(".dsn"), Qt::CaseInsensitive)) {
        // Qt's driver would take the whole text for the name of a file data source.
        ErroreOdbc(QStringLiteral("il testo di connessione ODBC non può contenere \".dsn\""));
    }
    std::unique_ptr<BackendQt> b(new BackendQt(QStringLiteral("QODBC")));
    b->m_db.setDatabaseName(connessione);
    if (!b->m_db.open()) {
        QString messaggio = b->m_db.lastError().databaseText().trimmed();
        if (messaggio.isEmpty()) {
            messaggio = b->m_db.lastError().text().trimmed();
        }
        const QString sqlstate = SqlstateRifiutoPg(DestinazionePg(attributi));
        if (sqlstate.startsWith(QStringLiteral("28"))) {
            throw Errore(ErrPasswordDb,
                         DescrizioneErrore(ErrPasswordDb) + QStringLiteral(" (") + messaggio + u')',
                         QStringLiteral("ODBC ") + sqlstate);
        }
        ErroreOdbc(messaggio);
    }
    // Only a PostgreSQL server is supported: the dialect and the catalog queries are its own.
    const QVariant maniglia = b->m_db.driver()->handle();
    QString dbms;
    if (maniglia.isValid() && std::strcmp(maniglia.typeName(), "void*") == 0) {
        SQLCHAR nomeDbms[128] = {};
        SQLSMALLINT lunghezza = 0;
        SQLGetInfoA(*static_cast<SQLHANDLE const*>(maniglia.constData()), SQL_DBMS_NAME, nomeDbms,
                    sizeof nomeDbms, &lunghezza);
        dbms = QString::fromUtf8(reinterpret_cast<const char*>(nomeDbms));
    }
    ControllaDbmsOdbc(dbms);
    b->ImpostaSessione(parametri.secondiAttesa);
    return b;
}
