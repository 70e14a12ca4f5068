/*
 * Turns one SQL statement written with the layer's "?" and "?N" placeholders into the text a
 * server backend takes, in a single left-to-right scan. SaltaSpeciale recognises quoted strings,
 * quoted names, comments and dollar-quoted strings, so the scan copies them untouched and never
 * takes a "?" or ";" inside them for a placeholder or an end. AnalizzaSql uses it both while
 * rewriting and while checking the tail after the first ";". PrimaParola uses it to skip leading
 * comments before reading the keyword. Every malformed text, from an unclosed quote to a second
 * statement, ends in an Errore thrown through ErroreTesto.
 */
#include "suite/db/TestoSql.h"

#include "suite/values/Errore.h"

#include <algorithm>

namespace {

// Every failure of the scan goes through here with the driver error number, so callers see one
// error kind with the reason as its text.
[[noreturn]] void ErroreTesto(const QString& motivo) {
    throw Errore(ErrDriver, DescrizioneErrore(ErrDriver), motivo);
}

bool InizioNome(QChar c) {
    return c.isLetter() || c == u'_';
}

// Besides what can start a name, digits and "$" continue one; this decides whether an "E" before a
// quote or a "$" belongs to a preceding word.
bool ParteNome(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The end (one past) of what starts at i and is not plain text: a quoted string or name, a
// comment or a dollar-quoted string; i itself when nothing of the kind starts there.
qsizetype SaltaSpeciale(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    const QChar c = s[i];
    // Returns one past the closing quote. With barra set, a backslash skips the character after
    // it. A doubled quote is a quote inside the text, so 'it''s' ends after its last quote, not
    // its second.
    const auto fineCitazione = [&](qsizetype da, QChar q, bool barra) {
        for (qsizetype j = da; j < n; ++j) {
            if (barra && s[j] == u'\\') {
                ++j;
            } else if (s[j] == q) {
                if (j + 1 < n && s[j + 1] == q) {
                    ++j;
                } else {
                    return j + 1;
                }
            }
        }
        ErroreTesto(QStringLiteral("Testo SQL con virgolette non chiuse"));
    };
    if (c == u'\'') {
        // E'...' strings take backslash escapes.
        const bool e =
            i > 0 && (s[i - 1] == u'E' || s[i - 1] == u'e') && (i == 1 || !ParteNome(s[i - 2]));
        return fineCitazione(i + 1, u'\'', e);
    }
    if (c == u'"') {
        return fineCitazione(i + 1, u'"', false);
    }
    // A line comment runs up to and including its newline, or to the end of the text when there is
    // none.
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
        const qsizetype j = s.indexOf(u'\n', i);
        return j < 0 ? n : j + 1;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
        int livello = 0;  // block comments nest
        for (qsizetype j = i; j + 1 < n; ++j) {
            if (s[j] == u'/' && s[j + 1] == u'*') {
                ++livello;
                ++j;
            } else if (s[j] == u'*' && s[j + 1] == u'/') {
                ++j;
                if (--livello == 0) {
                    return j + 1;
                }
            }
        }
        ErroreTesto(QStringLiteral("Testo SQL con un commento non chiuso"));
    }
    // A "$" right after a name character is part of that name, not the start of a quote.
    if (c == u'$' && (i == 0 || !ParteNome(s[i - 1]))) {
        qsizetype j = i + 1;
        if (j < n && InizioNome(s[j])) {
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_')) {
                ++j;
            }
        }
        // Only "$tag$" or "$$" opens a quoted string, which ends at the next occurrence of the
        // same opening tag. "$1" has no "$" after its digits, so it falls through and is scanned
        // as plain text.
        if (j < n && s[j] == u'$') {
            const QString etichetta = s.mid(i, j - i + 1);
            const qsizetype fine = s.indexOf(etichetta, j + 1);
            if (fine < 0) {
                ErroreTesto(QStringLiteral("Testo SQL con una stringa $$ non chiusa"));
            }
            return fine + etichetta.size();
        }
    }
    return i;
}

QString PrimaParola(const QString& s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        if (s[i].isSpace() || s[i] == u'(') {
            ++i;
            continue;
        }
        const qsizetype j = SaltaSpeciale(s, i);
        if (j == i) {
            break;
        }
        i = j;
    }
    qsizetype j = i;
    while (j < n && s[j].isLetter()) {
        ++j;
    }
    return s.mid(i, j - i).toUpper();
}

}  // namespace

IstruzioneSql AnalizzaSql(const QString& sql, StileSegnaposto stile) {
    IstruzioneSql r;
    const qsizetype n = sql.size();
    r.testo.reserve(n + 8);
    // prossimo is the number a bare "?" takes: one more than the last placeholder, numbered or
    // not. So in "?2, ?" the second place is numbered 3.
    int prossimo = 1;
    qsizetype i = 0;
    qsizetype fine = n;
    while (i < n) {
        const QChar c = sql[i];
        // Quoted parts and comments are copied whole, so a "?" or ";" inside them is neither a
        // placeholder nor an end.
        const qsizetype j = SaltaSpeciale(sql, i);
        if (j != i) {
            r.testo += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        // The first ";" outside quotes and comments ends the statement; neither it nor what
        // follows is copied.
        if (c == u';') {
            fine = i;
            break;
        }
        if (c == u'?') {
            qsizetype k = i + 1;
            while (k < n && sql[k].isDigit()) {
                ++k;
            }
            // Digits right after "?" give its number: "?12" takes value 12. A number too long for
            // an int reads as 0 and is refused by the range check below, like 0 itself.
            const int numero =
                k > i + 1 ? QStringView(sql).mid(i + 1, k - i - 1).toInt() : prossimo;
            if (numero < 1 || numero > 32767) {
                ErroreTesto(QStringLiteral("Segnaposto SQL non valido"));
            }
            prossimo = numero + 1;
            // The count of values is the highest number, not the count of places: "?3" alone asks
            // for three values, though only the third is bound. For example, "SELECT ?2, ?" with
            // Dollaro gives "SELECT $2, $3", numParametri 3 and posizioni {1, 2}.
            r.numParametri = std::max(r.numParametri, numero);
            r.posizioni.push_back(numero - 1);
            if (stile == StileSegnaposto::Dollaro) {
                r.testo += u'$' + QString::number(numero);
            } else {
                r.testo += u'?';
            }
            i = k;
            continue;
        }
        r.testo += c;
        ++i;
    }
    // After the first statement only ";", blanks and comments may follow.
    for (i = fine; i < n;) {
        if (sql[i] == u';' || sql[i].isSpace()) {
            ++i;
            continue;
        }
        // Only a part that SaltaSpeciale skips can pass here; any other text after the first
        // statement is refused.
        const qsizetype j = SaltaSpeciale(sql, i);
        const bool commento =
            j != i && (sql[i] == u'-' || sql[i] == u'/');  // not a string: that is a statement
        if (!commento) {
            ErroreTesto(QStringLiteral("Una sola istruzione SQL per volta"));
        }
        i = j;
    }
    // Trimming comes after the scan, so blanks before the cut ";" do not remain. A text of only
    // blanks, comments or ";" is empty here and is refused.
    r.testo = r.testo.trimmed();
    if (r.testo.isEmpty()) {
        ErroreTesto(QStringLiteral("Istruzione SQL vuota"));
    }
    // Both flags rest on the first keyword alone.
    const QString parola = PrimaParola(r.testo);
    r.solaLettura =
        parola == u"SELECT" || parola == u"VALUES" || parola == u"SHOW" || parola == u"TABLE";
    r.cambiaSchema = parola == u"CREATE" || parola == u"DROP" || parola == u"ALTER";
    return r;
}
