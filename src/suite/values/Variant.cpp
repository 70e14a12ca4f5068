/*
 * Implements Variant's conversions. Each accessor switches on the held kind and reads it directly
 * when it matches. Otherwise most of them go through numero(), which reads text with the
 * locale-free LeggiNumero and raises ErrTipo on anything it cannot read. intero(), intero16() and
 * valuta() build on that number, rounding ties away from zero and raising ErrOverflow past the
 * target's range, while flag() and data() first try their own readings of text.
 */
#include "suite/values/Variant.h"

#include "suite/values/Errore.h"
#include "suite/values/Numeri.h"

#include <cmath>
#include <ostream>

namespace {

// Rounds first, then checks the range, so 2.5 gives 3 and -2.5 gives -3. For int16, 32767.5 rounds
// to 32768, which is above the maximum and raises ErrOverflow. NaN and infinities fail the
// isfinite test.
int32_t ArrotondaIntero(double v, int64_t minimo, int64_t massimo) {
    const double r = std::round(v);  // ties away from zero
    if (!std::isfinite(r) || r < static_cast<double>(minimo) || r > static_cast<double>(massimo)) {
        SollevaErrore(ErrOverflow);
    }
    return static_cast<int32_t>(r);
}

}  // namespace

// Values outside 32 bits are kept as a Doppio, e.g. 3000000000 becomes the double 3e9.
Variant::Variant(long v) {
    if (v >= INT32_MIN && v <= INT32_MAX) {
        m_v = static_cast<int32_t>(v);
    } else {
        m_v = static_cast<double>(v);
    }
}

Variant::Variant(long long v) : Variant(static_cast<long>(v)) {}

// Flag counts as a number; Testo does not, even when its text reads as one.
bool Variant::isNumero() const {
    switch (tipo()) {
        case Tipo::Intero16:
        case Tipo::Intero32:
        case Tipo::Doppio:
        case Tipo::Valuta:
        case Tipo::Flag:
            return true;
        default:
            return false;
    }
}

QString Variant::testo() const {
    switch (tipo()) {
        case Tipo::Empty:
        case Tipo::Null:
            return {};
        case Tipo::Intero16:
            return QString::number(std::get<int16_t>(m_v));
        case Tipo::Intero32:
            return QString::number(std::get<int32_t>(m_v));
        case Tipo::Doppio:
            return TestoNumero(std::get<double>(m_v));
        case Tipo::Valuta:
            return std::get<Currency>(m_v).testo();
        case Tipo::Data:
            return std::get<::Data>(m_v).testo();
        case Tipo::Flag:
            return std::get<bool>(m_v) ? QStringLiteral("Vero") : QStringLiteral("Falso");
        case Tipo::Testo:
            return std::get<QString>(m_v);
        // Array has no text and reaches ErrTipo below.
        case Tipo::Array:
            break;
    }
    SollevaErrore(ErrTipo);
}

double Variant::numero() const {
    switch (tipo()) {
        case Tipo::Empty:
        case Tipo::Null:
            return 0;
        case Tipo::Intero16:
            return std::get<int16_t>(m_v);
        case Tipo::Intero32:
            return std::get<int32_t>(m_v);
        case Tipo::Doppio:
            return std::get<double>(m_v);
        case Tipo::Valuta:
            return std::get<Currency>(m_v).toDouble();
        case Tipo::Data:
            return static_cast<double>(std::get<::Data>(m_v).giorno());
        case Tipo::Flag:
            // True reads as -1 and false as 0.
            return std::get<bool>(m_v) ? -1 : 0;
        case Tipo::Testo: {
            // "1.936,27" reads as 1936.27; text that is no number leaves the switch and raises
            // ErrTipo.
            const auto n = LeggiNumero(std::get<QString>(m_v));
            if (n) {
                return *n;
            }
            break;
        }
        case Tipo::Array:
            break;
    }
    SollevaErrore(ErrTipo);
}

Currency Variant::valuta() const {
    if (tipo() == Tipo::Valuta) {
        return std::get<Currency>(m_v);
    }
    // Whole numbers go through daIntero rather than through a double.
    if (tipo() == Tipo::Intero16 || tipo() == Tipo::Intero32) {
        return Currency::daIntero(intero());
    }
    return Currency::daDouble(numero());
}

int32_t Variant::intero() const {
    if (tipo() == Tipo::Intero32) {
        return std::get<int32_t>(m_v);
    }
    // Every kind but Intero32 is rounded from numero(), so the text "12,5" gives 12.5 and then 13.
    return ArrotondaIntero(numero(), INT32_MIN, INT32_MAX);
}

int16_t Variant::intero16() const {
    return static_cast<int16_t>(ArrotondaIntero(numero(), INT16_MIN, INT16_MAX));
}

bool Variant::flag() const {
    if (tipo() == Tipo::Flag) {
        return std::get<bool>(m_v);
    }
    if (tipo() == Tipo::Testo) {
        const QString& t = std::get<QString>(m_v);
        // Only these four words are taken as text, in any case; any other text falls to numero(),
        // so "0" is false and "abc" raises ErrTipo.
        if (t.compare(u"true", Qt::CaseInsensitive) == 0 ||
            t.compare(u"vero", Qt::CaseInsensitive) == 0) {
            return true;
        }
        if (t.compare(u"false", Qt::CaseInsensitive) == 0 ||
            t.compare(u"falso", Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return numero() != 0;
}

::Data Variant::data() const {
    switch (tipo()) {
        case Tipo::Data:
            return std::get<::Data>(m_v);
        case Tipo::Testo: {
            const auto d = ::Data::daTesto(std::get<QString>(m_v));
            if (d) {
                return *d;
            }
            break;
        }
        // Null raises its own error; Empty and the other kinds reach ErrTipo.
        case Tipo::Null:
            SollevaErrore(ErrUsoNull);
        default:
            break;
    }
    SollevaErrore(ErrTipo);
}

const Variant::Array& Variant::array() const {
    if (tipo() != Tipo::Array) {
        SollevaErrore(ErrTipo);
    }
    return std::get<Array>(m_v);
}

Variant::Array& Variant::array() {
    if (tipo() != Tipo::Array) {
        SollevaErrore(ErrTipo);
    }
    return std::get<Array>(m_v);
}

void PrintTo(const Variant& v, std::ostream* os) {
    // Names follow the order of the variant's alternatives, since tipo() is the held index.
    static const char* const nomi[] = {"Empty",    "Null", "Int16", "Int32", "Double",
                                       "Currency", "Date", "Bool",  "Text",  "Array"};
    *os << nomi[static_cast<int>(v.tipo())];
    if (!v.isVuotoONull() && !v.isArray()) {
        *os << "(" << v.testo().toStdString() << ")";
    } else if (v.isArray()) {
        *os << "[" << v.array().size() << "]";
    }
}
