/*
 * Converts the day-and-seconds date to and from Qt's date types and two text forms: dd/mm/yyyy for
 * display and the ISO form the database stores. Parsing relies on QDate for calendar validity,
 * rejects years below 100 and keeps the time as seconds since midnight. Because a time of exactly
 * midnight is stored as 0 seconds, it cannot be told apart from no time at all.
 */
#include "suite/values/Data.h"

#include "suite/values/Numeri.h"

#include <QRegularExpression>

Data Data::daQDateTime(const QDateTime& dt) {
    const QTime t = dt.time();
    // Milliseconds are dropped; only whole seconds go into the value.
    return Data(dt.date().toJulianDay(), t.hour() * 3600 + t.minute() * 60 + t.second());
}

QDateTime Data::qdatetime() const {
    return QDateTime(qdate(), QTime(0, 0).addSecs(m_secondi));
}

std::optional<Data> Data::daTesto(QStringView testo) {
    static const QRegularExpression itaRe(QStringLiteral(
        R"(^(\d{1,2})/(\d{1,2})/(\d{3,4})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    static const QRegularExpression isoRe(QStringLiteral(
        R"(^(\d{3,4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    const QString t = testo.trimmed().toString();
    int a = 0, m = 0, g = 0;
    QRegularExpressionMatch mt = itaRe.match(t);
    if (mt.hasMatch()) {
        g = mt.captured(1).toInt();
        m = mt.captured(2).toInt();
        a = mt.captured(3).toInt();
    } else {
        mt = isoRe.match(t);
        if (!mt.hasMatch()) {
            return std::nullopt;
        }
        a = mt.captured(1).toInt();
        m = mt.captured(2).toInt();
        g = mt.captured(3).toInt();
    }
    // QDate rejects days the patterns accept, such as 31/02.
    const QDate d(a, m, g);
    if (!d.isValid() || a < 100) {
        return std::nullopt;
    }
    int secondi = 0;
    if (!mt.captured(4).isEmpty()) {
        const int hh = mt.captured(4).toInt();
        const int mm = mt.captured(5).toInt();
        // A time without seconds counts them as 0.
        const int ss = mt.captured(6).isEmpty() ? 0 : mt.captured(6).toInt();
        // The patterns accept "99:99", so the hour and minute ranges are enforced here.
        if (hh > 23 || mm > 59 || ss > 59) {
            return std::nullopt;
        }
        secondi = hh * 3600 + mm * 60 + ss;
    }
    return Data(d.toJulianDay(), secondi);
}

QString Data::testo() const {
    const QDate d = qdate();
    QString s = QStringLiteral("%1/%2/%3")
                    .arg(d.day(), 2, 10, QChar(u'0'))
                    .arg(d.month(), 2, 10, QChar(u'0'))
                    .arg(d.year(), 4, 10, QChar(u'0'));
    // A value with 0 seconds prints as a bare date, even when its text said "00:00".
    if (haOra()) {
        s += QStringLiteral(" %1:%2:%3")
                 .arg(m_secondi / 3600, 2, 10, QChar(u'0'))
                 .arg(m_secondi / 60 % 60, 2, 10, QChar(u'0'))
                 .arg(m_secondi % 60, 2, 10, QChar(u'0'));
    }
    return s;
}

QString Data::testoIso(bool conOra) const {
    const QDate d = qdate();
    QString s = QStringLiteral("%1-%2-%3")
                    .arg(d.year(), 4, 10, QChar(u'0'))
                    .arg(d.month(), 2, 10, QChar(u'0'))
                    .arg(d.day(), 2, 10, QChar(u'0'));
    // With conOra the time is printed even at midnight, as "00:00:00".
    if (conOra) {
        s += QStringLiteral(" %1:%2:%3")
                 .arg(m_secondi / 3600, 2, 10, QChar(u'0'))
                 .arg(m_secondi / 60 % 60, 2, 10, QChar(u'0'))
                 .arg(m_secondi % 60, 2, 10, QChar(u'0'));
    }
    return s;
}

bool Data::daIso(const char* p, size_t n, Data& risultato) {
    // Fixed positions: "2024-03-05" needs its dashes at offsets 4 and 7. CifreAscii gives -1 for a
    // non-digit, which the range checks below reject.
    if (n < 10 || p[4] != '-' || p[7] != '-') {
        return false;
    }
    const int a = CifreAscii(p, 4), m = CifreAscii(p + 5, 2), g = CifreAscii(p + 8, 2);
    if (a < 100 || m < 1 || g < 1) {
        return false;
    }
    const QDate d(a, m, g);
    if (!d.isValid()) {
        return false;
    }
    int secondi = 0;
    if (n > 10) {
        // A time part must fill through offset 18, since "YYYY-MM-DD HH:MM:SS" is 19 bytes;
        // anything longer is accepted only when it starts with '.', and the fraction's digits are
        // never read.
        if (n < 19 || (p[10] != ' ' && p[10] != 'T') || p[13] != ':' || p[16] != ':') {
            return false;
        }
        const int hh = CifreAscii(p + 11, 2), mm = CifreAscii(p + 14, 2),
                  ss = CifreAscii(p + 17, 2);
        if (hh < 0 || hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 59) {
            return false;
        }
        if (n > 19 && p[19] != '.') {
            return false;
        }
        secondi = hh * 3600 + mm * 60 + ss;
    }
    // risultato is written only here, after every check has passed.
    risultato = Data(d.toJulianDay(), secondi);
    return true;
}
