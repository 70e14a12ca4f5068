/*
 * Runs one SQL statement through a Qt SQL connection with "?" placeholders, and reaches under Qt
 * to the ODBC handles for what Qt does not expose: the SQLSTATE of a failure and each column's SQL
 * type and source table and column. The query is forward-only and keeps numbers at high precision;
 * it is prepared at construction only when it has parameters. Values are kept by parameter number
 * and bound at each run in the order their places appear in the text; the statement runs at the
 * first Passo or column request, and Azzera readies it for another run.
 */
#include "suite/db/IstruzioneQt.h"

#include "suite/db/ValoriServer.h"
#include "suite/values/Errore.h"

#include <sql.h>
#include <sqlext.h>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <cstring>

namespace {

// The handle behind a Qt SQL value of the given type name ("pg_result*", "void*", ...).
template <typename T>
T ManigliaQt(const QVariant& v, std::initializer_list<const char*> nomi) {
    // A handle comes back only when the value's type name is one of those listed, so a driver
    // holding another kind of handle yields null.
    if (!v.isValid()) {
        return nullptr;
    }
    for (const char* nome : nomi) {
        if (std::strcmp(v.typeName(), nome) == 0) {
            return *static_cast<T const*>(v.constData());
        }
    }
    return nullptr;
}

QString SqlstateDiagnostica(SQLSMALLINT tipo, SQLHANDLE maniglia) {
    if (!maniglia) {
        return {};
    }
    // Only the 5-character state of the first record is wanted: the message buffer is kept small,
    // and the truncation it causes returns SQL_SUCCESS_WITH_INFO, which is accepted.
    SQLCHAR stato[6] = {};
    SQLINTEGER nativo = 0;
    SQLCHAR messaggio[8];
    SQLSMALLINT lunghezza = 0;
    const SQLRETURN r =
        SQLGetDiagRecA(tipo, maniglia, 1, stato, &nativo, messaggio, sizeof messaggio, &lunghezza);
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO) {
        return {};
    }
    return QString::fromLatin1(reinterpret_cast<const char*>(stato), 5);
}

}  // namespace

// The statement's own diagnostics; an empty string when no ODBC handle is reachable.
QString SqlstateOdbc(const QSqlQuery& query) {
    const QSqlResult* r = query.result();
    return r ? SqlstateDiagnostica(SQL_HANDLE_STMT,
                                   ManigliaQt<SQLHANDLE>(r->handle(), {"void*", "SQLHANDLE"}))
             : QString();
}

// The same from the connection handle, for failures outside a statement.
QString SqlstateOdbc(const QSqlDatabase& db) {
    const QSqlDriver* d = db.driver();
    return d ? SqlstateDiagnostica(SQL_HANDLE_DBC,
                                   ManigliaQt<SQLHANDLE>(d->handle(), {"void*", "SQLHANDLE"}))
             : QString();
}

IstruzioneQt::IstruzioneQt(BackendQt& backend, const QString& sql)
    : m_backend(backend),
      m_sql(AnalizzaSql(sql, StileSegnaposto::Domanda)),
      m_valori(static_cast<size_t>(m_sql.numParametri)),
      m_q(backend.db()) {
    // HighPrecision makes Qt hand numeric values over as text rather than doubles, keeping their
    // precision.
    m_q.setForwardOnly(true);
    m_q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (m_sql.numParametri > 0) {
        // A failing preparation raises from the constructor, with the SQLSTATE the driver reports.
        if (!m_q.prepare(m_sql.testo)) {
            SollevaDaQuery();
        }
        m_preparata = true;
    }
}

IstruzioneQt::~IstruzioneQt() = default;

void IstruzioneQt::SollevaDaQuery() const {
    m_backend.Solleva(m_q.lastError(), SqlstateOdbc(m_q));
}

void IstruzioneQt::Lega(int indice, const Variant& valore, TipoCampo tipo) {
    if (indice < 0 || indice >= m_sql.numParametri) {
        SollevaErrore(ErrIndice, QStringLiteral("Parametro SQL %1 inesistente").arg(indice + 1));
    }
    // Stored by parameter number; the values are placed only in Esegui.
    m_valori[static_cast<size_t>(indice)] = ValoreDaLegare(valore, tipo);
}

void IstruzioneQt::LegaCella(int indice, const Cella& cella, TipoCampo tipo) {
    Lega(indice, VariantDa(cella), tipo);
}

void IstruzioneQt::Esegui() const {
    bool riuscita = false;
    if (m_preparata) {
        // ODBC takes one value per place, in order.
        for (size_t i = 0; i < m_sql.posizioni.size(); ++i) {
            m_q.bindValue(static_cast<int>(i), m_valori[static_cast<size_t>(m_sql.posizioni[i])]);
        }
        riuscita = m_q.exec();
    } else {
        riuscita = m_q.exec(m_sql.testo);
    }
    if (!riuscita) {
        SollevaDaQuery();
    }
    m_eseguita = true;
    m_conColonne = false;
}

bool IstruzioneQt::Passo() {
    if (!m_eseguita) {
        Esegui();
    }
    // A command yields no rows: its first step runs it and answers false.
    if (!m_q.isSelect()) {
        return false;
    }
    if (m_q.next()) {
        return true;
    }
    // next() also answers false when fetching fails; that raises rather than passing for the end
    // of the rows.
    if (m_q.lastError().type() != QSqlError::NoError) {
        SollevaDaQuery();
    }
    return false;
}

void IstruzioneQt::Azzera() {
    for (QVariant& v : m_valori) {
        v = QVariant();
    }
    if (m_eseguita && !m_preparata) {
        // A new query object gives back the rows the last run read.
        m_q = QSqlQuery(m_backend.db());
        m_q.setForwardOnly(true);
        m_q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    } else if (m_eseguita) {
        m_q.finish();
    }
    m_eseguita = false;
    m_conColonne = false;
    m_colonne.clear();
}

int IstruzioneQt::NumColonne() const {
    LeggiColonne();
    return static_cast<int>(m_colonne.size());
}

InfoColonna IstruzioneQt::Colonna(int indice) const {
    LeggiColonne();
    return m_colonne[static_cast<size_t>(indice)].info;
}

void IstruzioneQt::LeggiColonne() const {
    if (!m_eseguita) {
        Esegui();
    }
    if (m_conColonne) {
        return;
    }
    m_colonne.clear();
    ColonneOdbc();
    m_conColonne = true;
}

void IstruzioneQt::ColonneOdbc() const {
    // A command has no columns.
    if (!m_q.isSelect()) {
        return;
    }
    const QSqlRecord record = m_q.record();
    const SQLHANDLE st = ManigliaQt<SQLHANDLE>(m_q.result()->handle(), {"void*", "SQLHANDLE"});
    const int n = record.count();
    m_colonne.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        ColonnaQt& c = m_colonne[static_cast<size_t>(i)];
        c.info.nome = record.fieldName(i);
        SQLLEN tipoSql = 0;
        SQLCHAR testo[256];
        SQLSMALLINT lunghezza = 0;
        QString tabella, colonna;
        // Without an ODBC handle every column reads as text with no source; when the type query
        // fails, tipoSql stays 0 and falls to text as well.
        if (st) {
            SQLColAttributeA(st, static_cast<SQLUSMALLINT>(i + 1), SQL_DESC_CONCISE_TYPE, nullptr,
                             0, nullptr, &tipoSql);
            if (SQL_SUCCEEDED(SQLColAttributeA(st, static_cast<SQLUSMALLINT>(i + 1),
                                               SQL_DESC_BASE_TABLE_NAME, testo, sizeof testo,
                                               &lunghezza, nullptr))) {
                tabella = QString::fromUtf8(reinterpret_cast<const char*>(testo));
            }
            if (SQL_SUCCEEDED(SQLColAttributeA(st, static_cast<SQLUSMALLINT>(i + 1),
                                               SQL_DESC_BASE_COLUMN_NAME, testo, sizeof testo,
                                               &lunghezza, nullptr))) {
                colonna = QString::fromUtf8(reinterpret_cast<const char*>(testo));
            }
        }
        TipoCampo tipo = TipoCampo::Testo;
        // SMALLINT and TINYINT read as flags, NUMERIC and DECIMAL as amounts, dates and timestamps
        // keep their own kinds, anything else reads as text.
        switch (tipoSql) {
            case SQL_SMALLINT:
            case SQL_TINYINT:
                c.famiglia = FamigliaValore::Intero;
                tipo = TipoCampo::Flag;
                break;
            case SQL_INTEGER:
            case SQL_BIGINT:
                c.famiglia = FamigliaValore::Intero;
                tipo = TipoCampo::Intero;
                break;
            case SQL_NUMERIC:
            case SQL_DECIMAL:
                c.famiglia = FamigliaValore::Decimale;
                tipo = TipoCampo::Importo;
                break;
            case SQL_DOUBLE:
            case SQL_FLOAT:
            case SQL_REAL:
                c.famiglia = FamigliaValore::Reale;
                tipo = TipoCampo::Doppio;
                break;
            case SQL_BIT:
                c.famiglia = FamigliaValore::Booleano;
                tipo = TipoCampo::Flag;
                break;
            case SQL_TYPE_DATE:
            case SQL_DATE:
                c.famiglia = FamigliaValore::Data;
                tipo = TipoCampo::Data;
                break;
            case SQL_TYPE_TIMESTAMP:
            case SQL_TIMESTAMP:
                c.famiglia = FamigliaValore::DataOra;
                tipo = TipoCampo::DataOra;
                break;
            default:
                c.famiglia = FamigliaValore::Testo;
                break;
        }
        // Source and kind are set only when the driver names both table and column; an expression
        // keeps the default kind.
        if (!tabella.isEmpty() && !colonna.isEmpty()) {
            c.info.tabella = tabella;
            c.info.colonnaOrigine = colonna;
            c.info.tipo = tipo;
        }
    }
}

Cella IstruzioneQt::LeggiCella(int i, TipoCampo tipo, ArenaTesti& arena) const {
    LeggiColonne();
    // An index outside the columns raises ErrIndice.
    if (i < 0 || i >= static_cast<int>(m_colonne.size())) {
        SollevaErrore(ErrIndice, QStringLiteral("Colonna %1 inesistente nel risultato").arg(i + 1));
    }
    const ColonnaQt& c = m_colonne[static_cast<size_t>(i)];
    // Reads from the query's current row.
    return CellaDaQVariant(c.famiglia, tipo, m_q.value(i), arena);
}

Variant IstruzioneQt::Valore(int indice, TipoCampo tipo) const {
    LeggiColonne();
    ArenaTesti arena;
    return VariantDa(LeggiCella(indice, tipo, arena));
}

int64_t IstruzioneQt::RigheCambiate() const {
    if (!m_eseguita || m_sql.solaLettura) {
        return 0;
    }
    // numRowsAffected gives -1 when the driver does not know; that and 0 both give 0.
    const int n = m_q.numRowsAffected();
    return n > 0 ? n : 0;
}
