/*
 * Builds the PostgreSQL pieces of SQL and reads the server's catalog. The SQL builders take caller
 * expressions or schema columns and return text: ConfrontoTesto and Concatena wrap expressions in
 * casts, and TipoColonna feeds CreaTabella, which adds per-column constraints before the shared
 * IstruzioniTabella. The catalog readers run their queries through the statements `prepara` makes,
 * so libpq and ODBC share them. TipoDaNomeTipo maps typname back to the suite's kinds.
 */
#include "suite/db/DialettoPostgres.h"

#include "suite/db/Schema.h"

// A function-local static, built once on first call; every caller gets the same object.
const Dialetto& DialettoPostgres::Istanza() {
    static const DialettoPostgres d;
    return d;
}

// Each side is cast whole inside its own parentheses, so `op` compares the two complete
// expressions and not only their last term.
QString DialettoPostgres::ConfrontoTesto(const QString& a, QStringView op, const QString& b) const {
    // citext compares with lower() under the database's LC_CTYPE 'C': ASCII letters only.
    return QStringLiteral("CAST((%1) AS citext) ").arg(a) + op.toString() +
           QStringLiteral(" CAST((%1) AS citext)").arg(b);
}

// Each part is cast to text and wrapped in COALESCE, so a Null part adds nothing. For example
// {"a", "1"} gives "(COALESCE(CAST((a) AS text), '') || COALESCE(CAST((1) AS text), ''))".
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
    // Sconosciuto, and any kind not listed above, falls through to a binary column.
    return QStringLiteral("BYTEA");
}

QStringList DialettoPostgres::CreaTabella(const TabellaSchema& tabella) const {
    QStringList righe;
    for (const ColonnaTabella& c : tabella.colonne) {
        QString r = c.nome + u' ' + TipoColonna(c);
        // Key columns are matched to names without regard to case.
        if (tabella.chiave.contains(c.nome, Qt::CaseInsensitive)) {
            r += QStringLiteral(" NOT NULL");
        }
        // Only Testo columns with a positive length get the check; a length of 0 leaves the text
        // unbounded.
        if (c.tipo == TipoCampo::Testo && c.lunghezza > 0) {
            r += QStringLiteral(" CHECK (char_length(%1) <= %2)").arg(c.nome).arg(c.lunghezza);
        }
        righe << r;
    }
    return IstruzioniTabella(tabella, std::move(righe));
}

TipoCampo DialettoPostgres::TipoDaNomeTipo(QStringView tipo) {
    // bool maps to Flag along with int2.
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

InfoTabella DialettoPostgres::LeggiTabella(const QString& nome, const PreparaCatalogo& prepara) {
    // Names are created unquoted: the server holds them in lower case.
    const auto st = prepara(QStringLiteral(R"(
SELECT a.attname, t.typname, a.atttypmod, a.atthasdef,
       (SELECT array_position(i.indkey::int2[], a.attnum) FROM pg_catalog.pg_index i
         WHERE i.indrelid = a.attrelid AND i.indisprimary) AS poschiave
  FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type t ON t.oid = a.atttypid
 WHERE a.attrelid = (SELECT c.oid FROM pg_catalog.pg_class c
                      WHERE c.relname = lower(CAST(?1 AS text))
                        AND c.relkind IN ('r', 'p', 'v', 'm', 'f')
                        AND pg_catalog.pg_table_is_visible(c.oid) LIMIT 1)
   AND a.attnum > 0 AND NOT a.attisdropped
 ORDER BY a.attnum)"));
    st->Lega(0, Variant(nome), TipoCampo::Testo);
    InfoTabella info;
    std::vector<std::pair<int, QString>> chiave;
    while (st->Passo()) {
        ColonnaTabella c;
        c.nome = st->Valore(0, TipoCampo::Testo).testo();
        const QString tipo = st->Valore(1, TipoCampo::Testo).testo();
        c.tipo = TipoDaNomeTipo(tipo);
        const int mod = st->Valore(2, TipoCampo::Intero).intero();
        // atttypmod of varchar and bpchar holds the declared length plus 4, or -1 when none was
        // declared: VARCHAR(20) reads 24 and gives 20. Any other type keeps length 0.
        if ((tipo == u"varchar" || tipo == u"bpchar") && mod > 4) {
            c.lunghezza = mod - 4;
        }
        c.predefinito = st->Valore(3, TipoCampo::Flag).flag();
        const Variant pos = st->Valore(4, TipoCampo::Intero);
        // Only key columns have a position; the pairs go to Completa with the table's name.
        if (!pos.isVuotoONull()) {
            chiave.emplace_back(pos.intero(), c.nome);
        }
        info.colonne.push_back(std::move(c));
    }
    info.Completa(nome, std::move(chiave));
    return info;
}

QStringList DialettoPostgres::Tabelle(const PreparaCatalogo& prepara) {
    // Only ordinary and partitioned tables visible on the search path, outside the system and
    // TOAST schemas; the backslash stops "_" acting as a LIKE wildcard. Sorted by name.
    const auto st = prepara(QStringLiteral(R"(
SELECT c.relname FROM pg_catalog.pg_class c
  JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
 WHERE c.relkind IN ('r', 'p') AND n.nspname NOT IN ('pg_catalog', 'information_schema')
   AND n.nspname NOT LIKE 'pg\_toast%' AND pg_catalog.pg_table_is_visible(c.oid)
 ORDER BY 1)"));
    QStringList nomi;
    while (st->Passo()) {
        nomi << st->Valore(0, TipoCampo::Testo).testo();
    }
    return nomi;
}

QString DialettoPostgres::DurataAttesa(int secondi) {
    // 60 gives "60s"; 0 or a negative number gives "1ms".
    return secondi > 0 ? QStringLiteral("%1s").arg(secondi) : QStringLiteral("1ms");
}
