#pragma once

#include "suite/values/Currency.h"
#include "suite/values/Data.h"

#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

// The program's dynamic value: Empty and Null kept apart, text, 16/32-bit whole numbers,
// 64-bit floats, fixed-point amounts, dates, flags and arrays.
class Variant {
public:
    struct Vuoto {
        friend bool operator==(Vuoto, Vuoto) = default;
    };
    struct Nullo {
        friend bool operator==(Nullo, Nullo) = default;
    };
    enum class Tipo { Empty, Null, Intero16, Intero32, Doppio, Valuta, Data, Flag, Testo, Array };
    using Array = std::vector<Variant>;

    Variant() = default;
    static Variant Null() { return Variant(Nullo{}); }
    Variant(Nullo) : m_v(Nullo{}) {}
    Variant(int16_t v) : m_v(v) {}
    Variant(int v) : m_v(static_cast<int32_t>(v)) {}
    Variant(long v);
    Variant(long long v);
    Variant(double v) : m_v(v) {}
    Variant(Currency v) : m_v(v) {}
    Variant(::Data v) : m_v(v) {}
    Variant(bool v) : m_v(v) {}
    Variant(QString v) : m_v(std::move(v)) {}
    Variant(const char16_t* v) : m_v(QString::fromUtf16(v)) {}
    Variant(const char* v) : m_v(QString::fromUtf8(v)) {}
    Variant(Array v) : m_v(std::move(v)) {}

    Tipo tipo() const { return static_cast<Tipo>(m_v.index()); }
    bool isEmpty() const { return tipo() == Tipo::Empty; }
    bool isNull() const { return tipo() == Tipo::Null; }
    // Null or Empty.
    bool isVuotoONull() const { return isEmpty() || isNull(); }
    bool isNumero() const;
    bool isTesto() const { return tipo() == Tipo::Testo; }
    bool isArray() const { return tipo() == Tipo::Array; }

    // Conversions. Null and Empty read as "" and 0; a text that is no number raises 13.
    QString testo() const;
    double numero() const;
    Currency valuta() const;
    int32_t intero() const;  // nearest, ties away from zero; out of range raises 6
    int16_t intero16() const;
    bool flag() const;
    ::Data data() const;         // a text that is no date raises 13
    const Array& array() const;  // raises 13 on a scalar
    Array& array();

    // Same kind and same value (Currency 1 and double 1 differ).
    friend bool operator==(const Variant& a, const Variant& b) { return a.m_v == b.m_v; }

private:
    std::variant<Vuoto, Nullo, int16_t, int32_t, double, Currency, ::Data, bool, QString, Array>
        m_v;
};

// For test output.
void PrintTo(const Variant& v, std::ostream* os);
