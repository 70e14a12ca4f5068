/*
 * Holds the locale-free number helpers shared by the value types: a text reader that decides which
 * separator is the decimal point, a reader for a leading integer, the split of a double into 15
 * significant digits and an exponent, and Italian-style formatting built on that split.
 * ScomponiDecimale15 is the common ground: Currency and FormattaNumeroIt both round its exact
 * decimal digits, not the binary double, so results agree with the value's 15-digit text.
 */
#include "suite/values/Numeri.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

std::optional<double> LeggiNumero(QStringView testo) {
    const QStringView t = testo.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    qsizetype i = 0;
    bool negativo = false;
    if (t[0] == u'+' || t[0] == u'-') {
        negativo = t[0] == u'-';
        i = 1;
    }
    int punti = 0;
    int virgole = 0;
    qsizetype ultimoSep = -1;
    bool cifre = false;
    for (qsizetype j = i; j < t.size(); ++j) {
        const QChar c = t[j];
        // Only ASCII digits count; any other Unicode digit, space or letter rejects the text.
        if (c.isDigit() && c.unicode() < 128) {
            cifre = true;
        } else if (c == u'.' || c == u',') {
            (c == u'.' ? punti : virgole)++;
            ultimoSep = j;
        } else {
            return std::nullopt;
        }
    }
    if (!cifre) {
        return std::nullopt;
    }
    // Which separator position is the decimal point, if any.
    qsizetype decimale = -1;
    // With both separators present, the last one is the decimal point and the rest are grouping:
    // "1.234,56" and "1,234.56" both read 1234.56. A single separator is decimal ("1.234" reads
    // 1.234); two or more of one kind with none of the other means none is decimal ("1.234.567"
    // reads 1234567).
    if (punti > 0 && virgole > 0) {
        decimale = ultimoSep;
    } else if (punti + virgole == 1) {
        decimale = ultimoSep;
    }
    std::string ascii;
    ascii.reserve(static_cast<size_t>(t.size()) + 1);
    if (negativo) {
        ascii.push_back('-');
    }
    for (qsizetype j = i; j < t.size(); ++j) {
        const QChar c = t[j];
        if (c.isDigit()) {
            ascii.push_back(static_cast<char>(c.unicode()));
        } else if (j == decimale) {
            ascii.push_back('.');
        }
    }
    double valore = 0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), valore);
    // A value outside the double range makes from_chars report an error, and the text then reads
    // as no number.
    if (ec != std::errc() || ptr != ascii.data() + ascii.size()) {
        return std::nullopt;
    }
    return valore;
}

std::optional<int64_t> LeggiInteroIniziale(QStringView testo) {
    const QStringView t = testo.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (!t.isEmpty() && (t[0] == u'+' || t[0] == u'-')) {
        negativo = t[0] == u'-';
        i = 1;
    }
    int64_t valore = 0;
    bool cifre = false;
    // Stops at the first non-digit, so "12abc" gives 12. Once the value nears the int64 limit,
    // further digits are read but not added, so a very long number keeps only its leading digits
    // instead of overflowing.
    for (; i < t.size() && t[i].unicode() >= u'0' && t[i].unicode() <= u'9'; ++i) {
        cifre = true;
        if (valore < (INT64_MAX - 9) / 10) {
            valore = valore * 10 + (t[i].unicode() - u'0');
        }
    }
    // An empty text, a bare sign or a text that starts with a letter gives nothing.
    if (!cifre) {
        return std::nullopt;
    }
    return negativo ? -valore : valore;
}

Decimale15 ScomponiDecimale15(double valore) {
    Decimale15 d;
    if (valore == 0 || !std::isfinite(valore)) {
        return d;
    }
    // "-d.dddddddddddddde+NNN": 15 significant digits, locale-free.
    char buf[64];
    // Precision 14 in scientific form means 15 significant digits, so binary noise past the 15th
    // digit is rounded away: 0.1 prints as "1.00000000000000e-01".
    const auto res =
        std::to_chars(buf, buf + sizeof buf, valore, std::chars_format::scientific, 14);
    *res.ptr = '\0';
    const char* p = buf;
    bool negativo = false;
    if (*p == '-') {
        negativo = true;
        ++p;
    }
    int64_t cifre = 0;
    // Collects the mantissa's digits and skips its '.'.
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            cifre = cifre * 10 + (*p - '0');
        }
    }
    int esp = 0;
    if (*p == 'e') {
        // from_chars does not accept a leading '+', so it is skipped here; a '-' is left for
        // from_chars to read.
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, esp);
    }
    // Drop trailing zeros so the exponent is as large as it can be.
    esp -= 14;
    while (cifre != 0 && cifre % 10 == 0) {
        cifre /= 10;
        ++esp;
    }
    d.cifre = negativo ? -cifre : cifre;
    d.esponente = esp;
    return d;
}

double Cifre15(double valore) {
    if (valore == 0 || !std::isfinite(valore)) {
        return valore;
    }
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, valore, std::chars_format::scientific, 14);
    double r = 0;
    // Reading the 15-digit text back gives the double nearest to it: 0.1 + 0.2 comes back as 0.3.
    std::from_chars(buf, res.ptr, r);
    return r;
}

QString FormattaNumeroIt(double valore, int decimali, bool migliaia) {
    decimali = std::clamp(decimali, 0, 15);
    // Work on the exact decimal digits, rounding half away from zero at the last decimal.
    const Decimale15 d = ScomponiDecimale15(valore);
    const bool negativo = d.cifre < 0;
    unsigned __int128 n = static_cast<unsigned __int128>(negativo ? -d.cifre : d.cifre);
    const int spostamento = d.esponente + decimali;  // n * 10^spostamento, in units of 10^-decimali
    if (spostamento >= 0) {
        // The n != 0 test ends the loop at once for a zero value.
        for (int i = 0; i < spostamento && n != 0; ++i) {
            n *= 10;
        }
    } else if (spostamento < -18) {
        n = 0;
    } else {
        unsigned __int128 div = 1;
        for (int i = 0; i < -spostamento; ++i) {
            div *= 10;
        }
        // Example: 2.345 with 2 decimals has cifre 2345 and esponente -3, so spostamento is -1 and
        // div is 10; the remainder 5 doubled reaches 10, so 234 rounds up to 235, giving "2,35".
        const unsigned __int128 resto = n % div;
        n /= div;
        if (resto * 2 >= div) {
            ++n;
        }
    }
    std::string cifre;
    do {
        cifre.insert(cifre.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
        n /= 10;
    } while (n != 0);
    // Pads so at least one integer digit remains: 5 with 2 decimals becomes "005", printed as
    // "0,05".
    if (static_cast<int>(cifre.size()) <= decimali) {
        cifre.insert(0, static_cast<size_t>(decimali + 1) - cifre.size(), '0');
    }
    const std::string intera = cifre.substr(0, cifre.size() - static_cast<size_t>(decimali));
    const std::string fraz = cifre.substr(cifre.size() - static_cast<size_t>(decimali));
    const bool zero = cifre.find_first_not_of('0') == std::string::npos;
    std::string out;
    for (size_t k = 0; k < intera.size(); ++k) {
        // A '.' goes before each group of three digits counted from the right: "1234567" gives
        // "1.234.567".
        if (migliaia && k > 0 && (intera.size() - k) % 3 == 0) {
            out.push_back('.');
        }
        out.push_back(intera[k]);
    }
    if (!fraz.empty()) {
        out.push_back(',');
        out += fraz;
    }
    // A value that rounds to all zeros prints without its sign: -0.004 with 2 decimals gives
    // "0,00".
    return QString::fromLatin1((negativo && !zero ? "-" : "") + out);
}

int CifreAscii(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        // n bytes at p must be readable; the first non-digit returns -1, which the date checks
        // treat as out of range.
        if (p[i] < '0' || p[i] > '9') {
            return -1;
        }
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

QString TestoNumero(double valore) {
    char buf[64];
    // to_chars without a format gives the shortest text that reads back as the 15-digit value,
    // then '.' becomes ','; very large or very small values may come out in exponent form, such as
    // "1e+20".
    const auto res = std::to_chars(buf, buf + sizeof buf, Cifre15(valore));
    QString s = QString::fromLatin1(buf, res.ptr - buf);
    s.replace(u'.', u',');
    return s;
}
