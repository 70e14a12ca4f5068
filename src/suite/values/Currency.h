#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

// Fixed-point amount with four decimals: a 64-bit count of ten-thousandths. Overflow raises
// error 6 and never wraps.
class Currency {
public:
    static constexpr int64_t Scala = 10000;

    constexpr Currency() = default;

    // From a double: taken to 15 significant digits, then to the nearest ten-thousandth,
    // ties away from zero.
    static Currency daDouble(double valore);
    static constexpr Currency daDecimillesimi(int64_t d) { return Currency(d); }
    static Currency daIntero(int64_t valore);
    // From a text by the locale-free number rules; nothing when the text is not a number.
    static std::optional<Currency> daTesto(QStringView testo);

    constexpr int64_t decimillesimi() const { return m_d; }
    double toDouble() const { return static_cast<double>(m_d) / Scala; }
    // Plain text, "," as decimal point, no trailing zeros ("1234,5").
    QString testo() const;

    Currency operator-() const;
    Currency& operator+=(Currency altro);
    Currency& operator-=(Currency altro);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    // Exact product and quotient, rounded to four decimals, ties away from zero.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator/(Currency a, Currency b);  // error 11 on a zero divisor

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

private:
    constexpr explicit Currency(int64_t d) : m_d(d) {}
    int64_t m_d = 0;
};
