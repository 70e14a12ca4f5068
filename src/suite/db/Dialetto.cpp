/*
 * Builds SQL text: a row limit, null-tolerant concatenation, CREATE statements for a table and its
 * indexes, and an inline literal for each Variant kind. The literal helpers keep the text well
 * formed by doubling quotes and refusing NUL characters, non-finite doubles and arrays, and they
 * write amounts exactly from their count of ten-thousandths.
 */
#include "suite/db/Dialetto.h"

#include "suite/db/Schema.h"
#include "suite/values/Errore.h"

#include <cmath>

namespace {

// Amounts are exact: the count of ten-thousandths written as a decimal.
QString LetteraleImporto(Currency c) {
    const int64_t d = c.decimillesimi();
    const bool negativo = d < 0;
    // Negated in unsigned arithmetic so the most negative count cannot overflow. With Scala 10000,
    // -12500 gives 1 and 2500, written -1.25 once trailing zeros go.
    const uint64_t a = negativo ? 0 - static_cast<uint64_t>(d) : static_cast<uint64_t>(d);
    QString s = QString::number(a / Currency::Scala);
    uint64_t fraz = a % Currency::Scala;
    if (fraz != 0) {
        // Padding to four digits keeps leading zeros: 5 becomes 0005, hence .0005.
        QString f = QStringLiteral("%1").arg(fraz, 4, 10, QChar(u'0'));
        while (f.endsWith(u'0')) {
            f.chop(1);
        }
        s += u'.' + f;
    }
    return negativo ? u'-' + s : s;
}

QString LetteraleDoppio(double v) {
    if (!std::isfinite(v)) {
        throw Errore(ErrOverflow, DescrizioneErrore(ErrOverflow),
                     QStringLiteral("Valore numerico non finito in un'istruzione SQL"));
    }
    // Fifteen significant digits, so 0.1 is written 0.1 rather than a longer binary expansion.
    return QString::number(v, 'g', 15);
}

}  // namespace

QString Dialetto::PrimeRighe(const QString& select, int n) const {
    QString s = select.trimmed();
    // Trailing semicolons go so LIMIT stays inside the statement: "SELECT a FROM t;" with 5 gives
    // "SELECT a FROM t LIMIT 5".
    while (s.endsWith(u';')) {
        s.chop(1);
    }
    return s + QStringLiteral(" LIMIT ") + QString::number(n);
}

QString Dialetto::LetteraleData(const Data& data, bool conOra) const {
    return u'\'' + data.testoIso(conOra) + u'\'';
}

QString Dialetto::LetteraleFlag(bool valore) const {
    return valore ? QStringLiteral("-1") : QStringLiteral("0");
}

QString Dialetto::Concatena(const QStringList& parti) const {
    QStringList p;
    p.reserve(parti.size());
    for (const QString& x : parti) {
        // COALESCE makes a NULL part add nothing instead of turning the whole result NULL.
        p << QStringLiteral("COALESCE(%1, '')").arg(x);
    }
    return u'(' + p.join(QStringLiteral(" || ")) + u')';
}

const Dialetto& Dialetto::Sqlite() {
    static const DialettoSqlite d;
    return d;
}

QString Dialetto::LetteraleTesto(QStringView testo) {
    QString s;
    s.reserve(testo.size() + 2);
    s += u'\'';
    for (const QChar c : testo) {
        if (c.unicode() == 0) {
            throw Errore(ErrDriver, DescrizioneErrore(ErrDriver),
                         QStringLiteral("Un testo contiene il carattere NUL"));
        }
        s += c;
        // Quotes are doubled: it's becomes 'it''s'.
        if (c == u'\'') {
            s += u'\'';
        }
    }
    s += u'\'';
    return s;
}

QString Dialetto::Letterale(const Variant& valore) {
    switch (valore.tipo()) {
        case Variant::Tipo::Empty:
            // Empty is written as an empty string, unlike Null.
            return QStringLiteral("''");
        case Variant::Tipo::Null:
            return QStringLiteral("NULL");
        case Variant::Tipo::Intero16:
        case Variant::Tipo::Intero32:
            return QString::number(valore.intero());
        case Variant::Tipo::Doppio:
            return LetteraleDoppio(valore.numero());
        case Variant::Tipo::Valuta:
            return LetteraleImporto(valore.valuta());
        case Variant::Tipo::Data: {
            const Data d = valore.data();
            return u'\'' + d.testoIso(d.haOra()) + u'\'';
        }
        case Variant::Tipo::Flag:
            // True is -1, as in LetteraleFlag.
            return valore.flag() ? QStringLiteral("-1") : QStringLiteral("0");
        case Variant::Tipo::Testo:
            return LetteraleTesto(valore.testo());
        case Variant::Tipo::Array:
            break;
    }
    SollevaErrore(ErrTipo, QStringLiteral("Letterale SQL di una matrice"));
}

QStringList Dialetto::IstruzioniTabella(const TabellaSchema& tabella, QStringList righe) {
    if (!tabella.chiave.isEmpty()) {
        // The primary key goes in as one more entry of the column list.
        righe << QStringLiteral("PRIMARY KEY (") + tabella.chiave.join(QStringLiteral(", ")) + u')';
    }
    QStringList istruzioni;
    istruzioni << QStringLiteral("CREATE TABLE ") + tabella.nome + QStringLiteral(" (") +
                      righe.join(QStringLiteral(", ")) + u')';
    for (const IndiceSchema& i : tabella.indici) {
        // Index names carry the table's name: index ix on t becomes t_ix.
        istruzioni << QStringLiteral("CREATE %1INDEX %2_%3 ON %2 (%4)")
                          .arg(i.unico ? QStringLiteral("UNIQUE ") : QString(), tabella.nome,
                               i.nome, i.colonne.join(QStringLiteral(", ")));
    }
    return istruzioni;
}
