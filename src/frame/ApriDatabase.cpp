#include "frame/ApriDatabase.h"

#include "frame/MsgCom.h"
#include "frame/ParametriMenu.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

namespace {

const QString kPwdAccess = QStringLiteral("DbAccPWD");
const QString kUtenteSql = QStringLiteral("DbSqlPubUID");
const QString kPwdSql = QStringLiteral("DbSqlPubPWD");
const QString kPrefissoOdbc = QStringLiteral("ODBC;");

bool IniziaConOdbc(const QString& nome) {
    return nome.startsWith(kPrefissoOdbc, Qt::CaseInsensitive);
}

QString Apri(const AperturaDb& apertura, GestConnessione& conn, const QString& nome,
             const QString& connessione) {
    const QString testo = connessione.trimmed();
    if (apertura) {
        return apertura(conn, nome, testo);
    }
    return conn.ApriDb(nome, 0, false, false, testo);
}

// The SQL login the host holds, into the connection's login properties.
void ImpostaLoginSql(GestConnessione& conn) {
    conn.ScriviProprieta(kUtenteSql, 12,
                         Variant(LeggiParametroMenu(QStringLiteral("SqlLogin")).testo()));
    conn.ScriviProprieta(kPwdSql, 12,
                         Variant(LeggiParametroMenu(QStringLiteral("SqlPwd")).testo()));
}

// The host asks the user for the SQL login; what it answers is read through "SqlLogin" and
// "SqlPwd" afterwards.
void ChiediLoginSql() {
    LeggiParametroMenu(QStringLiteral("ChiediPwdSql"));
}

// An ODBC attribute value in braces, "}" doubled: nothing in it can end the value or start
// another attribute.
QString ValoreOdbc(const QString& valore) {
    QString v = valore;
    v.replace(u'}', QStringLiteral("}}"));
    return u'{' + v + u'}';
}

// A data-source or file name goes in as it is unless it holds what would end the value.
QString NomeOdbc(const QString& nome) {
    const bool speciale =
        nome.contains(u';') || nome.contains(u'{') || nome.contains(u'}') || nome.trimmed() != nome;
    return speciale ? ValoreOdbc(nome) : nome;
}

}  // namespace

bool EConnessioneOdbc(const QString& psNome) {
    return IniziaConOdbc(psNome) || psNome.endsWith(QStringLiteral(".dsn"), Qt::CaseInsensitive) ||
           !psNome.contains(u'.');
}

QString ApriDatabase(GestConnessione& pConn, const QString& psNomeDb, const QString& psPassword,
                     const QString& psConnect, const AperturaDb& apertura) {
    const bool origineDati = EConnessioneOdbc(psNomeDb) && !IniziaConOdbc(psNomeDb);
    if (!origineDati) {
        pConn.ScriviProprieta(kPwdAccess, 12, Variant(psPassword));
    } else if (UtilDbase::Vuoto(pConn.LeggiProprieta(kPwdSql, 12))) {
        // A login already held on the connection is kept.
        if (UtilDbase::Vuoto(LeggiParametroMenu(QStringLiteral("SqlLogin")))) {
            ChiediLoginSql();
        }
        ImpostaLoginSql(pConn);
    }
    // Only a failed open is handled here; the host's failures reach the caller.
    for (;;) {
        try {
            return Apri(apertura, pConn, psNomeDb, psConnect);
        } catch (...) {
            const int codice = UtilDbase::CodiceErrore(ErroreCorrente::Leggi().numero);
            if (codice == ErrDbDanneggiato) {
                throw;
            }
            if (codice != ErrLoginSql || !origineDati) {
                if (codice == ErrPasswordDb) {
                    msgCom(QStringLiteral("Password non valida per questo database"));
                } else {
                    MsgErrfrm();
                }
                return QStringLiteral("Err: ") + QString::number(codice);
            }
            // 0 (a message already on screen) counts as giving up.
            if (msgCom(QStringLiteral("Utente o password non validi per SQL"),
                       QStringLiteral("&Riprovare"), QStringLiteral("&Annulla"), std::nullopt,
                       std::nullopt, 80, false, 600, std::nullopt, 1) != 1) {
                return QString();
            }
        }
        ChiediLoginSql();
        ImpostaLoginSql(pConn);
    }
}

ConnessioneDao TestoConnessioneDao(const QString& psNome, const QString& psUtente,
                                   const QString& psPassword) {
    QString account;
    if (!psUtente.isEmpty()) {
        account = QStringLiteral("UID=") + ValoreOdbc(psUtente);
        if (!psPassword.isEmpty()) {
            account += QStringLiteral(";PWD=") + ValoreOdbc(psPassword);
        }
    }
    if (IniziaConOdbc(psNome)) {
        return {QString(), psNome};
    }
    if (psNome.endsWith(QStringLiteral(".dsn"), Qt::CaseInsensitive)) {
        return {QString(), QStringLiteral("ODBC;FIleDSN=") + NomeOdbc(psNome) + u';' + account};
    }
    if (!psNome.contains(u'.')) {
        return {QString(), QStringLiteral("ODBC;DSN=") + NomeOdbc(psNome) + u';' + account};
    }
    return {psNome, QString()};
}

std::unique_ptr<GestConnessione> PrepConnect(const QString& psNome, const QString& psUtente,
                                             const QString& psPassword,
                                             const AperturaDb& apertura) {
    auto conn = std::make_unique<GestConnessione>();
    conn->ScriviProprieta(kUtenteSql, 12, Variant(psUtente));
    conn->ScriviProprieta(kPwdSql, 12, Variant(psPassword));
    const ConnessioneDao dao = TestoConnessioneDao(psNome, psUtente, psPassword);
    // The layer addresses a data source by its name; the connect text travels with it.
    Apri(apertura, *conn, dao.nomeDb.isEmpty() ? psNome : dao.nomeDb, dao.connessione);
    return conn;
}
