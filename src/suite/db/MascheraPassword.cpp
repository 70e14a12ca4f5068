#include "suite/db/MascheraPassword.h"

#include <QRegularExpression>

namespace {

const QString kMaschera = QStringLiteral("***");

// Where the value that starts at `inizio` ends: a braced value at its closing brace ("}}" is an
// escaped brace), a quoted one at its closing quote (a backslash escapes), a plain one at the
// next ";", blank or end of text.
qsizetype FineValore(const QString& t, qsizetype inizio) {
    const qsizetype n = t.size();
    if (inizio < n && t[inizio] == u'{') {
        qsizetype i = inizio + 1;
        while (i < n) {
            if (t[i] == u'}') {
                if (i + 1 < n && t[i + 1] == u'}') {
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        return n;
    }
    if (inizio < n && (t[inizio] == u'\'' || t[inizio] == u'"')) {
        const QChar chiusa = t[inizio];
        qsizetype i = inizio + 1;
        while (i < n) {
            if (t[i] == u'\\') {
                i += 2;
                continue;
            }
            if (t[i] == chiusa) {
                return i + 1;
            }
            ++i;
        }
        return n;
    }
    qsizetype i = inizio;
    while (i < n && t[i] != u';' && !t[i].isSpace()) {
        ++i;
    }
    return i;
}

}  // namespace

QString MascheraPassword(const QString& testo) {
    // A key stands at the start, after a separator or after a blank, so that "DbSqlPubPWD" or
    // "oldpassword" inside a word are no keys of their own.
    static const QRegularExpression chiaveRe(
        QStringLiteral(R"((?:^|(?<=[;\s{(,"']))(?:pwd|password)\s*=\s*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression indirizzoRe(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*://[^\s/:@]*:)([^\s/@]*)@)"));

    QString t = testo;
    qsizetype da = 0;
    for (;;) {
        const auto m = chiaveRe.match(t, da);
        if (!m.hasMatch()) {
            break;
        }
        const qsizetype inizio = m.capturedEnd(0);
        const qsizetype fine = FineValore(t, inizio);
        if (fine > inizio) {
            t.replace(inizio, fine - inizio, kMaschera);
        }
        da = inizio + (fine > inizio ? kMaschera.size() : 0);
        if (da >= t.size()) {
            break;
        }
    }
    QString esito;
    qsizetype ultimo = 0;
    auto it = indirizzoRe.globalMatch(t);
    while (it.hasNext()) {
        const auto m = it.next();
        esito += QStringView(t).mid(ultimo, m.capturedEnd(1) - ultimo);
        esito += kMaschera + u'@';
        ultimo = m.capturedEnd(0);
    }
    esito += QStringView(t).mid(ultimo);
    return esito;
}
