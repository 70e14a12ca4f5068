/*
 * Builds the SQLite pieces of SQL and maps declared column types back to the suite's kinds.
 * TipoColonna writes a type name for each kind and CreaTabella adds collation, NOT NULL and length
 * checks per column before the shared IstruzioniTabella. TipoDaDichiarato reads those declared
 * types back, taking the text length from the parentheses.
 */
#include "suite/db/Dialetto.h"
#include "suite/db/Schema.h"

#include <cstring>

// The explicit NOCASE on the right operand governs the comparison. NOCASE folds only ASCII
// letters.
QString DialettoSqlite::ConfrontoTesto(const QString& a, QStringView op, const QString& b) const {
    return u'(' + a + QStringLiteral(") ") + op.toString() + QStringLiteral(" (") + b +
           QStringLiteral(") COLLATE NOCASE");
}

QString DialettoSqlite::TipoColonna(const ColonnaTabella& colonna) const {
    switch (colonna.tipo) {
        case TipoCampo::Intero:
            return QStringLiteral("INTEGER");
        case TipoCampo::Importo:
            return QStringLiteral("REAL");
        case TipoCampo::Doppio:
            return QStringLiteral("DOUBLE PRECISION");
        case TipoCampo::Testo:
            // A positive length gives VARCHAR(n); otherwise TEXT.
            return colonna.lunghezza > 0 ? QStringLiteral("VARCHAR(%1)").arg(colonna.lunghezza)
                                         : QStringLiteral("TEXT");
        case TipoCampo::Data:
            return QStringLiteral("DATE");
        case TipoCampo::DataOra:
            return QStringLiteral("TIMESTAMP");
        case TipoCampo::Flag:
            return QStringLiteral("SMALLINT");
        case TipoCampo::Sconosciuto:
            break;
    }
    return QStringLiteral("BLOB");
}

QStringList DialettoSqlite::CreaTabella(const TabellaSchema& tabella) const {
    QStringList righe;
    for (const ColonnaTabella& c : tabella.colonne) {
        // Per column the order is type, COLLATE, NOT NULL for key columns (matched without case),
        // then CHECK.
        QString r = c.nome + u' ' + TipoColonna(c);
        if (c.tipo == TipoCampo::Testo) {
            // Codes compare as the suite's database did: ASCII letters without case.
            r += QStringLiteral(" COLLATE NOCASE");
        }
        if (tabella.chiave.contains(c.nome, Qt::CaseInsensitive)) {
            r += QStringLiteral(" NOT NULL");
        }
        if (c.tipo == TipoCampo::Testo && c.lunghezza > 0) {
            // SQLite keeps any length; refuse what a server would refuse.
            r += QStringLiteral(" CHECK (length(%1) <= %2)").arg(c.nome).arg(c.lunghezza);
        }
        righe << r;
    }
    return IstruzioniTabella(tabella, std::move(righe));
}

TipoCampo DialettoSqlite::TipoDaDichiarato(const char* dichiarato, int* lunghezza) {
    if (lunghezza) {
        *lunghezza = 0;
    }
    // A null or empty declaration gives Sconosciuto with length 0.
    if (!dichiarato || !*dichiarato) {
        return TipoCampo::Sconosciuto;
    }
    // Matching is on the upper-case, trimmed text by prefix, so the order of the tests matters:
    // "DATETIME" must be tried before "DATE", which would also match it.
    const QByteArray t = QByteArray(dichiarato).trimmed().toUpper();
    const auto inizia = [&t](const char* p) { return t.startsWith(p); };
    if (inizia("SMALLINT") || inizia("BOOLEAN") || inizia("BIT")) {
        return TipoCampo::Flag;
    }
    if (inizia("INTEGER") || inizia("INT") || inizia("BIGINT") || inizia("LONG")) {
        return TipoCampo::Intero;
    }
    if (inizia("REAL") || inizia("NUMERIC") || inizia("DECIMAL") || inizia("CURRENCY") ||
        inizia("MONEY")) {
        return TipoCampo::Importo;
    }
    if (inizia("DOUBLE") || inizia("FLOAT")) {
        return TipoCampo::Doppio;
    }
    if (inizia("TIMESTAMP") || inizia("DATETIME")) {
        return TipoCampo::DataOra;
    }
    if (inizia("DATE")) {
        return TipoCampo::Data;
    }
    if (inizia("VARCHAR") || inizia("CHAR") || inizia("NVARCHAR") || inizia("TEXT") ||
        inizia("CLOB") || inizia("CHARACTER")) {
        // Reads the number between the first "(" and the first ")": "VARCHAR(30)" gives 30, "TEXT"
        // leaves 0, and text that is not a number gives 0.
        const int aperta = t.indexOf('(');
        const int chiusa = t.indexOf(')');
        if (lunghezza && aperta > 0 && chiusa > aperta) {
            *lunghezza = t.mid(aperta + 1, chiusa - aperta - 1).trimmed().toInt();
        }
        return TipoCampo::Testo;
    }
    return TipoCampo::Sconosciuto;
}
