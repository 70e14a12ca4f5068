// The dialect's pieces for the conversion run's quote queries.
#include "suite/db/Dialetto.h"

namespace {

constexpr QChar kEscape = u'!';

}  // namespace

QString Dialetto::IniziaCon(const QString& espressione, QStringView prefisso) const {
    QString modello;
    modello.reserve(prefisso.size() + 4);
    for (const QChar c : prefisso) {
        if (c == u'%' || c == u'_' || c == kEscape) {
            modello += kEscape;
        }
        modello += c;
    }
    modello += u'%';
    // LOWER folds ASCII letters only on both engines (PostgreSQL runs with LC_CTYPE 'C').
    return QStringLiteral("LOWER(%1) LIKE LOWER(%2) ESCAPE '%3'")
        .arg(espressione, LetteraleTesto(modello), QString(kEscape));
}

QString Dialetto::AggiornaRigheDi(const QString& tabella, const QStringList& assegnazioni,
                                  const QStringList& chiave, const QString& sorgente) const {
    QStringList set;
    const QString prefisso = tabella + u'.';
    for (QString a : assegnazioni) {
        a = a.trimmed();
        if (a.startsWith(prefisso, Qt::CaseInsensitive)) {
            a.remove(0, prefisso.size());
        }
        set << a;
    }
    QStringList qualificate;
    for (const QString& k : chiave) {
        qualificate << prefisso + k;
    }
    // Inside the subquery the table's own name means the subquery's row, so the select is
    // the caller's, unchanged; the outer row is matched on its key.
    return QStringLiteral("UPDATE ") + tabella + QStringLiteral(" SET ") +
           set.join(QStringLiteral(", ")) + QStringLiteral(" WHERE (") +
           chiave.join(QStringLiteral(", ")) + QStringLiteral(") IN (SELECT ") +
           qualificate.join(QStringLiteral(", ")) + sorgente + u')';
}
