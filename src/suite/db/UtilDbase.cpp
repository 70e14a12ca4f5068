/*
 * Implements the value side of UtilDbase: conversion of Variant values to numbers, rounding, empty
 * and smallest-value tests, text splitting, parameter-text fields, file checks and INI reads.
 * Valore is the common entry: Arrotonda, Intero, Funzione45 and MinMax all read numbers through
 * it. So Null, Empty, arrays and unreadable texts behave as 0 throughout. Quoziente in turn tests
 * its divisor through Arrotonda.
 */
#include "suite/db/UtilDbase.h"

#include "suite/values/Errore.h"
#include "suite/values/FileIni.h"
#include "suite/values/Numeri.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

double UtilDbase::Arrotonda(const Variant& valore, QStringView modo, double passo,
                            std::optional<int> potenza) {
    const double v = Cifre15(Valore(valore));
    // unita is the step in absolute terms. A zero, negative or NaN unita fails the test below, and
    // the value comes back only taken to 15 digits.
    const double unita = potenza ? Cifre15(passo * std::pow(10.0, *potenza)) : Cifre15(passo);
    if (!(unita > 0)) {
        return v;
    }
    const double quoziente = Cifre15(v / unita);
    double multipli = 0;
    // The mode decides how the quotient of steps becomes a whole count. std::round takes halves
    // away from zero, so 2.5 steps give 3 and -2.5 give -3.
    if (modo.compare(u"S", Qt::CaseInsensitive) == 0) {
        multipli = std::ceil(quoziente);
    } else if (modo.compare(u"I", Qt::CaseInsensitive) == 0) {
        multipli = std::floor(quoziente);
    } else if (modo.compare(u"T", Qt::CaseInsensitive) == 0) {
        multipli = std::trunc(quoziente);
    } else {
        multipli = std::round(quoziente);
    }
    // A power-of-ten step divides exactly, which keeps 268 * 0.01 at 2.68.
    if (potenza && passo == 1 && *potenza < 0) {
        // For example, 2.675 with passo 1 and potenza -2 gives the quotient 267.5. That rounds to
        // 268, and 268 / 100 gives 2.68.
        return Cifre15(multipli / std::pow(10.0, -*potenza));
    }
    return Cifre15(multipli * unita);
}

double UtilDbase::Valore(const Variant& valore, bool) {
    if (valore.isVuotoONull() || valore.isArray()) {
        return 0;
    }
    // A text goes through LeggiNumero; a text it cannot read counts as 0, not as an error.
    if (valore.isTesto()) {
        return LeggiNumero(valore.testo()).value_or(0);
    }
    return valore.numero();
}

int16_t UtilDbase::Intero(const Variant& valore, bool, bool) {
    const double n = Valore(valore);
    // Rounding comes before the range test, so 32767.4 passes as 32767, while 32767.5 rounds to
    // 32768 and raises the overflow.
    const double r = std::round(n);
    if (r < INT16_MIN || r > INT16_MAX) {
        SollevaErrore(ErrOverflow, QStringLiteral("Intero"));
    }
    return static_cast<int16_t>(r);
}

int32_t UtilDbase::Funzione45(const Variant& testo, bool) {
    // Same rounding-then-range order as Intero, over the 32-bit range.
    const double r = std::round(Valore(testo));
    if (r < INT32_MIN || r > INT32_MAX) {
        SollevaErrore(ErrOverflow, QStringLiteral("Funzione45"));
    }
    return static_cast<int32_t>(r);
}

bool UtilDbase::Vuoto(const Variant& valore, int, int, bool) {
    // Only the exact empty text counts: a text of blanks is not empty here.
    return valore.isVuotoONull() || (valore.isTesto() && valore.testo().isEmpty());
}

Variant UtilDbase::MinMax(const Variant::Array& valori) {
    Variant minimo = Variant::Null();
    for (const Variant& v : valori) {
        if (v.isVuotoONull()) {
            continue;
        }
        // Elements are compared by their numbers through Valore, so a text that is no number
        // competes as 0. On ties the earlier element stays, since only a strictly smaller one
        // replaces it.
        if (minimo.isNull() || Valore(v) < Valore(minimo)) {
            minimo = v;
        }
    }
    return minimo;
}

double UtilDbase::Quoziente(double dividendo, double divisore) {
    // The divisor is rounded to 8 decimals only for this test. For example, 4e-9 is 0.4 steps of
    // 1e-8, which rounds to 0, so the result is 0. The division itself uses the unrounded divisor.
    if (Arrotonda(divisore, u"A", 1, -8) == 0) {
        return 0;
    }
    return dividendo / divisore;
}

QStringList UtilDbase::Dividi(const QString& testo, const QString& separatore) {
    if (separatore.isEmpty()) {
        return {testo};
    }
    // Qt splits on the whole separator text; an empty part stands where two separators meet or at
    // either end.
    return testo.split(separatore, Qt::KeepEmptyParts);
}

::Data UtilDbase::FineMese(const ::Data& data) {
    const QDate d = data.qdate();
    // daysInMonth takes leap years into account: February 2024 ends on the 29th.
    return ::Data::daGma(d.year(), d.month(), d.daysInMonth());
}

QString UtilDbase::CampoParametro(QStringView testo, QStringView lettera) {
    // "/NAME:" at the start or after a blank; the value runs to the next blank that is followed
    // by another "/NAME:", or to the end.
    static const QRegularExpression campoRe(QStringLiteral(R"((?:^|\s)/([A-Za-z0-9_]+):)"));
    const QString t = testo.toString();
    // For example, "/A:uno due /B:tre" asked for "a" matches "/A:" first and sets inizio after its
    // colon. At " /B:" it returns "uno due". Names compare without regard to case, and the first
    // matching field wins.
    auto it = campoRe.globalMatch(t);
    qsizetype inizio = -1;
    while (it.hasNext()) {
        const auto m = it.next();
        if (inizio >= 0) {
            return t.mid(inizio, m.capturedStart(0) - inizio).trimmed();
        }
        if (m.capturedView(1).compare(lettera, Qt::CaseInsensitive) == 0) {
            inizio = m.capturedEnd(0);
        }
    }
    // The wanted field was the last one, so its value runs to the end.
    return inizio >= 0 ? t.mid(inizio).trimmed() : QString();
}

bool UtilDbase::EsisteFile(const QString& percorso) {
    // A blank path is refused before the file system is asked; a directory is not a file and gives
    // false too.
    if (percorso.trimmed().isEmpty()) {
        return false;
    }
    const QFileInfo fi(percorso);
    return fi.exists() && fi.isFile();
}

QString UtilDbase::CartellaIni() {
    // An empty XDG_CONFIG_HOME counts as unset.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/brevix");
}

int UtilDbase::LeggiIniFile(QStringView sezione, QStringView chiave, const QString& predefinito,
                            QString& valore, const QString& iniPrincipale, const QString& iniDb) {
    // The database INI is read before the main one, so its keys take precedence. A key present
    // with an empty value stops the search with "" and a count of 0, unlike an absent key, which
    // gives the default.
    for (const QString& file : {iniDb, iniPrincipale}) {
        if (const auto v = FileIni::carica(file).valore(sezione, chiave)) {
            valore = *v;
            return static_cast<int>(v->size());
        }
    }
    valore = predefinito;
    return 0;
}

int UtilDbase::LeggiIniFile2(QStringView sezione, QStringView chiave, const QString& predefinito,
                             QString& valore, const QString& file) {
    if (const auto v = FileIni::carica(file).valore(sezione, chiave)) {
        valore = *v;
        return static_cast<int>(v->size());
    }
    valore = predefinito;
    return 0;
}
