/*
 * Moves values in both directions between the layer's Variant and Cella and the server backends.
 * On reading, CellaDaTestoPg parses PostgreSQL's text form according to the column's
 * FamigliaValore and builds a cell of the requested TipoCampo. Anything that does not parse is
 * kept as text in the arena. CellaDaQVariant does the same from a QVariant read by Qt's ODBC
 * driver, and sends textual NUMERIC values through CellaDaTestoPg. On writing, TestoDaLegare
 * produces a text parameter and ValoreDaLegare a QVariant; both send flags as -1/0, refuse arrays
 * and raise overflow for non-finite doubles.
 */
#include "suite/db/ValoriServer.h"
#include "suite/values/Numeri.h"

#include "suite/db/Dialetto.h"
#include "suite/db/ValoriCampo.h"
#include "suite/values/Errore.h"

#include <QDate>
#include <QDateTime>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// std::from_chars has to consume all n bytes. So "12x", "" and a value out of int64's range all
// return false.
bool LeggiIntero(const char* p, size_t n, int64_t& v) {
    const auto r = std::from_chars(p, p + n, v);
    return r.ec == std::errc() && r.ptr == p + n;
}

// The same whole-input rule applies for doubles. from_chars does not depend on the locale, so the
// decimal separator is a point.
bool LeggiReale(const char* p, size_t n, double& v) {
    const auto r = std::from_chars(p, p + n, v);
    return r.ec == std::errc() && r.ptr == p + n;
}

// A NUMERIC text ("-1234.5000") to ten-thousandths, digits past the fourth rounded half away
// from zero; false when it is no number. Beyond the range of an amount raises 6.
bool LeggiDecimale(const char* p, size_t n, int64_t& risultato) {
    // Only one leading sign is skipped. The sign is kept in negativo while v accumulates the
    // unsigned magnitude.
    size_t i = 0;
    const bool negativo = n > 0 && p[0] == '-';
    if (n > 0 && (p[0] == '-' || p[0] == '+')) {
        ++i;
    }
    // The magnitude is capped at int64's maximum, so the negation at the end always fits.
    constexpr uint64_t limite = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    uint64_t v = 0;
    // decimali counts the digits after the point. A second '.' fails the digit test below and the
    // text is rejected.
    int decimali = -1;  // -1 before the point
    bool cifre = false;
    bool arrotondaSu = false;
    for (; i < n; ++i) {
        const char c = p[i];
        if (c == '.' && decimali < 0) {
            decimali = 0;
            continue;
        }
        if (c < '0' || c > '9') {
            return false;
        }
        cifre = true;
        // Only four decimals are kept. The fifth digit decides the rounding and later digits are
        // ignored, so "1.234549" gives 12345 even though a 9 follows.
        if (decimali >= 4) {
            if (decimali == 4) {
                arrotondaSu = c >= '5';
            }
            ++decimali;
            continue;
        }
        const uint64_t cifra = static_cast<uint64_t>(c - '0');
        // Checked before multiplying: v*10+cifra stays at or below limite exactly when v ≤
        // (limite-cifra)/10 in integer division.
        if (v > (limite - cifra) / 10) {
            SollevaErrore(ErrOverflow, QStringLiteral("Importo fuori dall'intervallo"));
        }
        v = v * 10 + cifra;
        if (decimali >= 0) {
            ++decimali;
        }
    }
    if (!cifre) {
        return false;
    }
    // Scales to exactly four decimals, with no point counted as zero decimals: "12" becomes 120000
    // and "1.5" becomes 15000.
    for (int d = decimali < 0 ? 0 : decimali; d < 4; ++d) {
        if (v > limite / 10) {
            SollevaErrore(ErrOverflow, QStringLiteral("Importo fuori dall'intervallo"));
        }
        v *= 10;
    }
    // The increment applies to the magnitude, so the rounding is half away from zero: "-0.00005"
    // gives v = 1 and a result of -1.
    if (arrotondaSu) {
        ++v;
    }
    // The rounding increment can push v one past limite.
    if (v > limite) {
        SollevaErrore(ErrOverflow, QStringLiteral("Importo fuori dall'intervallo"));
    }
    risultato = negativo ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    return true;
}

// The bytes are copied into the arena. The cell keeps only the arena pointer and the length,
// narrowed to uint32_t.
Cella Testo(const char* p, size_t n, ArenaTesti& arena) {
    return Cella::DaTesto(arena.Copia(p, n), static_cast<uint32_t>(n));
}

// For a Flag, any nonzero value is true. For an Intero, only integral values below 9e15 in
// magnitude become whole numbers: 3.0 gives 3, while 3.5 stays a double.
Cella DaReale(double v, TipoCampo tipo) {
    switch (tipo) {
        case TipoCampo::Flag:
            return Cella::DaFlag(v != 0);
        case TipoCampo::Importo:
            return Cella::DaValuta(Currency::daDouble(v));
        case TipoCampo::Intero:
            if (v == std::trunc(v) && std::fabs(v) < 9e15) {
                return Cella::DaIntero(static_cast<int64_t>(v));
            }
            return Cella::DaDoppio(v);
        default:
            return Cella::DaDoppio(v);
    }
}

// A date-only column or a DATE-family value keeps only the date part.
Cella DaData(const Data& d, FamigliaValore famiglia, TipoCampo tipo) {
    if (tipo == TipoCampo::Data || famiglia == FamigliaValore::Data) {
        return Cella::DaData(d.soloData());
    }
    return Cella::DaData(d);
}

}  // namespace

Cella CellaDaTestoPg(FamigliaValore famiglia, TipoCampo tipo, const char* p, size_t n,
                     ArenaTesti& arena) {
    // A number or date asked for as text keeps the server's own spelling and is copied as it is.
    if (tipo == TipoCampo::Testo && famiglia != FamigliaValore::Testo) {
        return Testo(p, n, arena);
    }
    switch (famiglia) {
        case FamigliaValore::Intero: {
            int64_t v = 0;
            // "42" becomes CellaDaIntero(42, tipo). A text that does not read as a whole number
            // falls to the text fallback.
            if (LeggiIntero(p, n, v)) {
                return CellaDaIntero(v, tipo);
            }
            break;
        }
        case FamigliaValore::Decimale: {
            // Amounts from NUMERIC are read exactly through LeggiDecimale: "-1234.5000" gives
            // -12345000 ten-thousandths. Other kinds read the text as a double.
            if (tipo == TipoCampo::Importo) {
                int64_t d = 0;
                if (LeggiDecimale(p, n, d)) {
                    return Cella::DaValuta(Currency::daDecimillesimi(d));
                }
                break;
            }
            double v = 0;
            if (LeggiReale(p, n, v)) {
                return DaReale(v, tipo);
            }
            break;
        }
        case FamigliaValore::Reale: {
            double v = 0;
            if (LeggiReale(p, n, v)) {
                return DaReale(v, tipo);
            }
            break;
        }
        case FamigliaValore::Booleano:
            // A PostgreSQL boolean reads as a single 't' or 'f'. A whole-number column gets -1 for
            // true and 0 for false.
            if (n == 1 && (p[0] == 't' || p[0] == 'f')) {
                return tipo == TipoCampo::Intero ? Cella::DaIntero(p[0] == 't' ? -1 : 0)
                                                 : Cella::DaFlag(p[0] == 't');
            }
            break;
        case FamigliaValore::Data:
        case FamigliaValore::DataOra:
        case FamigliaValore::Testo: {
            // A DATE or TIMESTAMP value always tries daIso. A text value is tried as a date only
            // when the column asks for a date.
            if (famiglia != FamigliaValore::Testo || tipo == TipoCampo::Data ||
                tipo == TipoCampo::DataOra) {
                Data d;
                if (Data::daIso(p, n, d)) {
                    return DaData(d, famiglia, tipo);
                }
            }
            break;
        }
    }
    // What does not read as its type (dates before Christ, infinities) stays text.
    return Testo(p, n, arena);
}

Cella CellaDaQVariant(FamigliaValore famiglia, TipoCampo tipo, const QVariant& valore,
                      ArenaTesti& arena) {
    // A null QVariant gives an empty cell before any other check.
    if (valore.isNull()) {
        return Cella();
    }
    // The text fallback goes through QVariant::toString and UTF-8, then is copied into the arena.
    const auto testo = [&]() {
        const QByteArray b = valore.toString().toUtf8();
        return Testo(b.constData(), static_cast<size_t>(b.size()), arena);
    };
    if (tipo == TipoCampo::Testo && famiglia != FamigliaValore::Testo) {
        return testo();
    }
    switch (famiglia) {
        case FamigliaValore::Intero:
            return CellaDaIntero(valore.toLongLong(), tipo);
        case FamigliaValore::Decimale:
        case FamigliaValore::Reale:
            // A QString value is passed to the text parser as Latin-1 bytes, so an amount read
            // this way stays exact instead of passing through a double.
            if (valore.typeId() == QMetaType::QString) {
                // NUMERIC read at high precision comes as its text.
                const QByteArray b = valore.toString().toLatin1();
                return CellaDaTestoPg(famiglia, tipo, b.constData(), static_cast<size_t>(b.size()),
                                      arena);
            }
            return DaReale(valore.toDouble(), tipo);
        case FamigliaValore::Booleano:
            return tipo == TipoCampo::Intero ? Cella::DaIntero(valore.toBool() ? -1 : 0)
                                             : Cella::DaFlag(valore.toBool());
        case FamigliaValore::Data:
            return Cella::DaData(Data::daQDate(valore.toDate()));
        case FamigliaValore::DataOra: {
            const QDateTime dt = valore.toDateTime();
            // The Data is built from the Julian day and whole seconds since midnight. Milliseconds
            // are dropped by the integer division, so 12:00:00.999 gives 43200.
            const Data d(dt.date().toJulianDay(), dt.time().msecsSinceStartOfDay() / 1000);
            return DaData(d, famiglia, tipo);
        }
        case FamigliaValore::Testo:
            // A text column asked for as a date is parsed as ISO through CellaDaTestoPg, falling
            // back to text there.
            if (tipo == TipoCampo::Data || tipo == TipoCampo::DataOra) {
                const QByteArray b = valore.toString().toUtf8();
                return CellaDaTestoPg(FamigliaValore::Testo, tipo, b.constData(),
                                      static_cast<size_t>(b.size()), arena);
            }
            break;
    }
    return testo();
}

namespace {

[[noreturn]] void ErroreMatrice() {
    SollevaErrore(ErrTipo, QStringLiteral("Una matrice non è un valore da salvare"));
}

// Despite the name, assign replaces the whole content of testo. 24 bytes hold any int64 in
// decimal, which needs at most 20.
void Aggiungi(std::string& testo, int64_t v) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    testo.assign(buffer, r.ptr);
}

}  // namespace

// Returns false only for Empty and Null, and testo is left untouched in that case.
bool TestoDaLegare(const Variant& valore, TipoCampo tipo, std::string& testo) {
    switch (valore.tipo()) {
        case Variant::Tipo::Empty:
        case Variant::Tipo::Null:
            return false;
        case Variant::Tipo::Intero16:
        case Variant::Tipo::Intero32:
            // A flag column gets -1 for any nonzero whole number.
            Aggiungi(testo, tipo == TipoCampo::Flag ? (valore.intero() != 0 ? -1 : 0)
                                                    : static_cast<int64_t>(valore.intero()));
            return true;
        case Variant::Tipo::Doppio: {
            const double v = valore.numero();
            if (tipo == TipoCampo::Flag) {
                Aggiungi(testo, v != 0 ? -1 : 0);
                return true;
            }
            if (!std::isfinite(v)) {
                SollevaErrore(ErrOverflow, QStringLiteral("Valore numerico non finito"));
            }
            // llround rounds half away from zero, so 2.5 gives "3". At 9e18 and beyond, the
            // shortest double text is sent instead.
            if (tipo == TipoCampo::Intero && std::fabs(v) < 9e18) {
                // The server rounds a decimal stored into a whole number half away from zero.
                Aggiungi(testo, std::llround(v));
                return true;
            }
            // The shortest text that reads back as the same double.
            char buffer[32];
            // 32 bytes are enough for the shortest form of any double.
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
            testo.assign(buffer, r.ptr);
            return true;
        }
        case Variant::Tipo::Valuta:
            if (tipo == TipoCampo::Intero) {
                // q is the quotient truncated toward zero, and the remainder carries the sign of
                // d. For 2.5, q is 2 and the remainder is exactly half the scale, so 3 is sent;
                // for -2.5, -3 is sent.
                const int64_t d = valore.valuta().decimillesimi();
                const int64_t q = d / Currency::Scala;
                const int64_t resto = d % Currency::Scala;
                Aggiungi(testo, q + (resto >= Currency::Scala / 2    ? 1
                                     : resto <= -Currency::Scala / 2 ? -1
                                                                     : 0));
                return true;
            }
            // The exact decimal, as the literal layer writes it.
            testo = Dialetto::Letterale(valore).toStdString();
            return true;
        case Variant::Tipo::Flag:
            Aggiungi(testo, valore.flag() ? -1 : 0);
            return true;
        case Variant::Tipo::Data: {
            const Data d = valore.data();
            // A DataOra column always gets the time and a Data column never does. Other kinds get
            // it only when the value has a time.
            const bool conOra =
                tipo == TipoCampo::DataOra || (tipo != TipoCampo::Data && d.haOra());
            testo = d.testoIso(conOra).toStdString();
            return true;
        }
        case Variant::Tipo::Testo:
            ControllaNul(valore.testo());
            testo = valore.testo().toStdString();
            return true;
        case Variant::Tipo::Array:
            break;
    }
    // Only an array reaches this point.
    ErroreMatrice();
}

// Follows TestoDaLegare's rules but returns Qt types. Whole numbers and doubles bound for a text
// column are formatted, and doubles bound for a whole-number column are not rounded here.
QVariant ValoreDaLegare(const Variant& valore, TipoCampo tipo) {
    switch (valore.tipo()) {
        case Variant::Tipo::Empty:
        case Variant::Tipo::Null:
            return QVariant();
        case Variant::Tipo::Intero16:
        case Variant::Tipo::Intero32:
            if (tipo == TipoCampo::Flag) {
                return QVariant(valore.intero() != 0 ? -1 : 0);
            }
            if (tipo == TipoCampo::Testo) {
                return QVariant(QString::number(valore.intero()));
            }
            return QVariant(static_cast<qlonglong>(valore.intero()));
        case Variant::Tipo::Doppio:
            if (tipo == TipoCampo::Flag) {
                return QVariant(valore.numero() != 0 ? -1 : 0);
            }
            if (!std::isfinite(valore.numero())) {
                SollevaErrore(ErrOverflow, QStringLiteral("Valore numerico non finito"));
            }
            if (tipo == TipoCampo::Testo) {
                // 15 significant digits in 'g' format, so 0.1 gives "0.1".
                return QVariant(QString::number(valore.numero(), 'g', 15));
            }
            return QVariant(valore.numero());
        case Variant::Tipo::Valuta:
            if (tipo != TipoCampo::Testo) {
                // An amount bound as a double can lose digits that the double cannot hold.
                return QVariant(valore.valuta().toDouble());
            }
            return QVariant(Dialetto::Letterale(valore));
        case Variant::Tipo::Flag:
            return QVariant(valore.flag() ? -1 : 0);
        case Variant::Tipo::Data: {
            const Data d = valore.data();
            const bool conOra =
                tipo == TipoCampo::DataOra || (tipo != TipoCampo::Data && d.haOra());
            return QVariant(d.testoIso(conOra));
        }
        case Variant::Tipo::Testo:
            ControllaNul(valore.testo());
            return QVariant(valore.testo());
        case Variant::Tipo::Array:
            break;
    }
    ErroreMatrice();
}
