#include "suite/db/DialettoPostgres.h"

#include "suite/db/Schema.h"

const Dialetto& DialettoPostgres::Istanza() {
    static const DialettoPostgres d;
    return d;
}

QString DialettoPostgres::ConfrontoTesto(const QString& a, QStringView op, const QString& b) const {
    // citext compares with lower() under the database's LC_CTYPE 'C': ASCII letters only.
    return QStringLiteral("CAST((%1) AS citext) ").arg(a) + op.toString() +
           QStringLiteral(" CAST((%1) AS citext)").arg(b);
}

QString DialettoPostgres::Concatena(const QStringList& parti) const {
    // Numbers and dates join as their text, as they do on SQLite.
    QStringList p;
    p.reserve(parti.size());
    for (const QString& x : parti) {
        p << QStringLiteral("COALESCE(CAST((%1) AS text), '')").arg(x);
    }
    return u'(' + p.join(QStringLiteral(" || ")) + u')';
}

QString DialettoPostgres::TipoColonna(const ColonnaTabella& colonna) const {
    switch (colonna.tipo) {
        case TipoCampo::Intero:
            return QStringLiteral("INTEGER");
        case TipoCampo::Importo:
            return QStringLiteral("NUMERIC(19,4)");
        case TipoCampo::Doppio:
            return QStringLiteral("DOUBLE PRECISION");
        case TipoCampo::Testo:
            // citext takes no length: CreaTabella adds the check.
            return QStringLiteral("CITEXT");
        case TipoCampo::Data:
            return QStringLiteral("DATE");
        case TipoCampo::DataOra:
            return QStringLiteral("TIMESTAMP");
        case TipoCampo::Flag:
            return QStringLiteral("SMALLINT");
        case TipoCampo::Sconosciuto:
            break;
    }
    return QStringLiteral("BYTEA");
}

QStringList DialettoPostgres::CreaTabella(const TabellaSchema& tabella) const {
    QStringList righe;
    for (const ColonnaTabella& c : tabella.colonne) {
        QString r = c.nome + u' ' + TipoColonna(c);
        if (tabella.chiave.contains(c.nome, Qt::CaseInsensitive)) {
            r += QStringLiteral(" NOT NULL");
        }
        if (c.tipo == TipoCampo::Testo && c.lunghezza > 0) {
            r += QStringLiteral(" CHECK (char_length(%1) <= %2)").arg(c.nome).arg(c.lunghezza);
        }
        righe << r;
    }
    return IstruzioniTabella(tabella, std::move(righe));
}

TipoCampo DialettoPostgres::TipoDaNomeTipo(QStringView tipo) {
    if (tipo == u"int2" || tipo == u"bool") {
        return TipoCampo::Flag;
    }
    if (tipo == u"int4" || tipo == u"int8") {
        return TipoCampo::Intero;
    }
    if (tipo == u"numeric") {
        return TipoCampo::Importo;
    }
    if (tipo == u"float8" || tipo == u"float4") {
        return TipoCampo::Doppio;
    }
    if (tipo == u"citext" || tipo == u"text" || tipo == u"varchar" || tipo == u"bpchar") {
        return TipoCampo::Testo;
    }
    if (tipo == u"date") {
        return TipoCampo::Data;
    }
    if (tipo == u"timestamp") {
        return TipoCampo::DataOra;
    }
    return TipoCampo::Sconosciuto;
}
