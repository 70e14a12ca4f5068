#include "suite/db/LetteraliSql.h"

#include <QStringView>
#include <limits>

namespace {

// More literals than this and the statement is left as it is (the engine's own limit on
// placeholders is far above; such statements are lists, seldom repeated).
constexpr size_t MassimoValori = 500;

bool ParteNome(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool Cifra(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The end (one past) of the number that starts at i (a digit, or "." before a digit); i when
// it is not a number this reading takes (hexadecimal, or glued to a name).
qsizetype FineNumero(const QString& s, qsizetype i, bool& decimale) {
    const qsizetype n = s.size();
    qsizetype j = i;
    decimale = false;
    while (j < n && Cifra(s[j])) {
        ++j;
    }
    if (j < n && s[j] == u'.') {
        decimale = true;
        ++j;
        while (j < n && Cifra(s[j])) {
            ++j;
        }
    }
    if (j < n && (s[j] == u'e' || s[j] == u'E')) {
        qsizetype k = j + 1;
        if (k < n && (s[k] == u'+' || s[k] == u'-')) {
            ++k;
        }
        if (k < n && Cifra(s[k])) {
            decimale = true;
            j = k;
            while (j < n && Cifra(s[j])) {
                ++j;
            }
        }
    }
    if (j < n && (ParteNome(s[j]) || s[j] == u'.')) {
        return i;
    }
    return j;
}

bool InizioNumero(const QString& s, qsizetype i) {
    return i < s.size() && (Cifra(s[i]) || (s[i] == u'.' && i + 1 < s.size() && Cifra(s[i + 1])));
}

bool Istruzione(QStringView parola) {
    for (const char* p : {"SELECT", "INSERT", "UPDATE", "DELETE", "REPLACE", "WITH"}) {
        if (parola.compare(QLatin1String(p), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool LetteraliSql::Separa(const QString& sql, FormaSql forma) {
    const bool pg = forma == FormaSql::Postgres;
    valori.clear();
    testi.clear();
    const qsizetype n = sql.size();
    // What comes before the first word: blanks and comments.
    qsizetype i = 0;
    while (i < n) {
        if (sql[i].isSpace()) {
            ++i;
        } else if (sql[i] == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype j = sql.indexOf(u'\n', i);
            i = j < 0 ? n : j + 1;
        } else if (sql[i] == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            i = j < 0 ? n : j + 2;
        } else {
            break;
        }
    }
    qsizetype fineParola = i;
    while (fineParola < n && ParteNome(sql[fineParola])) {
        ++fineParola;
    }
    if (!Istruzione(QStringView(sql).mid(i, fineParola - i))) {
        return false;
    }

    QString fuori;
    fuori.reserve(n);
    qsizetype copiato = 0;  // sql[copiato, i) still to be copied into fuori
    bool dopoConfronto = false;
    // PostgreSQL: DATE or TIMESTAMP after a comparison, which makes the string that follows
    // a typed literal starting at inizioTipo.
    const char* tipoStringa = nullptr;
    qsizetype inizioTipo = 0;
    const auto sostituisci = [&](qsizetype da, qsizetype a, const char* tipo = nullptr) {
        fuori.append(QStringView(sql).mid(copiato, da - copiato));
        fuori.append(u'?');
        if (tipo) {
            fuori.append(QLatin1String("::")).append(QLatin1String(tipo));
        }
        copiato = a;
    };
    // A quoted string that starts at j (a quote); its end (one past) and its value, or -1 when
    // it is not closed. E'...' strings of PostgreSQL take backslash escapes.
    const auto stringa = [&](qsizetype j, bool barre, QString& valore) -> qsizetype {
        for (++j;;) {
            if (j >= n) {
                return -1;
            }
            if (barre && sql[j] == u'\\') {
                j += 2;
                continue;
            }
            if (sql[j] == u'\'') {
                if (j + 1 < n && sql[j + 1] == u'\'') {
                    valore += u'\'';
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            valore += sql[j];
            ++j;
        }
    };
    // The name that ends at i (one past), glued to what follows.
    const auto nomePrima = [&](qsizetype i) {
        qsizetype k = i;
        while (k > 0 && ParteNome(sql[k - 1])) {
            --k;
        }
        return QStringView(sql).mid(k, i - k);
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype j = sql.indexOf(u'\n', i);
            i = j < 0 ? n : j + 1;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            if (pg && QStringView(sql).mid(i + 2, (j < 0 ? n : j) - i - 2).contains(u"/*")) {
                return false;  // PostgreSQL's comments nest: not followed here
            }
            i = j < 0 ? n : j + 2;
            continue;
        }
        const bool confronto = dopoConfronto;
        dopoConfronto = false;
        if (tipoStringa && c != u'\'') {
            tipoStringa = nullptr;
        }
        if (c == u'\'') {
            // A string; '' stands for one quote. One glued to a name before it is a string of
            // another kind (X'..', E'..', B'..'): it stays.
            const bool prefisso = i > 0 && (ParteNome(sql[i - 1]) || sql[i - 1] == u'&');
            QString valore;
            const qsizetype j = stringa(
                i, pg && prefisso && nomePrima(i).endsWith(u'E', Qt::CaseInsensitive), valore);
            if (j < 0) {
                return false;  // not closed: the engine says what is wrong
            }
            if ((confronto || tipoStringa) && !prefisso && !valore.contains(QChar(0))) {
                LetteraleLegato v;
                v.tipo = LetteraleLegato::Testo;
                v.inizio = testi.size();
                testi += valore.toStdString();
                v.lunghezza = testi.size() - v.inizio;
                valori.push_back(v);
                if (tipoStringa) {
                    sostituisci(inizioTipo, j, tipoStringa);
                } else {
                    sostituisci(i, j);
                }
            }
            tipoStringa = nullptr;
            i = j;
        } else if (pg && (c == u'`' || c == u'[')) {
            ++i;
        } else if (c == u'"' || c == u'`' || c == u'[') {
            const QChar chiusa = c == u'[' ? QChar(u']') : c;
            const qsizetype j = sql.indexOf(chiusa, i + 1);
            if (j < 0) {
                return false;
            }
            i = j + 1;
        } else if (pg && c == u':' && i + 1 < n && sql[i + 1] == u':') {
            i += 2;  // a cast
        } else if (c == u'?' || c == u':' || c == u'@' || c == u'$') {
            return false;  // placeholders of the caller's own
        } else if (ParteNome(c) && !Cifra(c)) {
            const qsizetype inizio = i;
            while (i < n && ParteNome(sql[i])) {
                ++i;
            }
            if (pg && confronto) {
                const QStringView parola = QStringView(sql).mid(inizio, i - inizio);
                const auto e = [&parola](const char* p) {
                    return parola.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
                };
                if (e("DATE") || e("TIMESTAMP")) {
                    tipoStringa = e("DATE") ? "date" : "timestamp";
                    inizioTipo = inizio;
                } else if ((e("TRUE") || e("FALSE")) && (i >= n || !ParteNome(sql[i]))) {
                    LetteraleLegato v;
                    v.tipo = LetteraleLegato::Intero;
                    v.intero = e("TRUE") ? 1 : 0;
                    valori.push_back(v);
                    sostituisci(inizio, i, "boolean");
                }
            }
        } else if (InizioNumero(sql, i) || (c == u'-' && confronto && InizioNumero(sql, i + 1))) {
            const qsizetype cifre = c == u'-' ? i + 1 : i;
            bool decimale = false;
            const qsizetype j = FineNumero(sql, cifre, decimale);
            if (j == cifre) {
                // Not a number this reading takes: copied as it stands.
                while (i < n && (ParteNome(sql[i]) || sql[i] == u'.' || sql[i] == u'-')) {
                    ++i;
                }
                continue;
            }
            if (confronto && pg) {
                // The type the server gives the literal: int4, int8, else numeric.
                const QStringView numero = QStringView(sql).mid(i, j - i);
                LetteraleLegato v;
                bool ok = false;
                if (!decimale) {
                    v.intero = numero.toLongLong(&ok);
                }
                const char* tipo = "numeric";
                if (ok) {
                    v.tipo = LetteraleLegato::Intero;
                    tipo = v.intero >= std::numeric_limits<int32_t>::min() &&
                                   v.intero <= std::numeric_limits<int32_t>::max()
                               ? "int4"
                               : "int8";
                } else {
                    v.tipo = LetteraleLegato::Decimale;
                    v.inizio = testi.size();
                    testi += numero.toString().toStdString();
                    v.lunghezza = testi.size() - v.inizio;
                }
                valori.push_back(v);
                sostituisci(i, j, tipo);
            } else if (confronto) {
                const QStringView numero = QStringView(sql).mid(i, j - i);
                LetteraleLegato v;
                bool ok = false;
                if (!decimale) {
                    v.tipo = LetteraleLegato::Intero;
                    v.intero = numero.toLongLong(&ok);
                }
                if (!ok) {
                    // A decimal, or a whole number beyond 64 bits: the engine reads it as a
                    // floating-point value too.
                    v.tipo = LetteraleLegato::Doppio;
                    v.doppio = numero.toDouble(&ok);
                }
                if (ok) {
                    valori.push_back(v);
                    sostituisci(i, j);
                }
            }
            i = j;
        } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
            qsizetype j = i;
            while (j < n &&
                   (sql[j] == u'=' || sql[j] == u'<' || sql[j] == u'>' || sql[j] == u'!')) {
                ++j;
            }
            const QStringView op = QStringView(sql).mid(i, j - i);
            for (const char* p : {"=", "==", "<", ">", "<=", ">=", "<>", "!="}) {
                if (op == QLatin1String(p)) {
                    dopoConfronto = true;
                }
            }
            i = j;
        } else {
            ++i;
        }
        if (valori.size() > MassimoValori) {
            return false;
        }
    }
    if (valori.empty()) {
        return false;
    }
    fuori.append(QStringView(sql).mid(copiato));
    testo = std::move(fuori);
    return true;
}
