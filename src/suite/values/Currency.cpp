/*
 * Implements the fixed-point amount's conversions, text and arithmetic. Every operation computes
 * in 128-bit integers and passes the result through Controlla, which raises error 6 instead of
 * letting the 64-bit count wrap. Products, quotients and the conversion from double are rescaled
 * by DividiArrotonda, so results stay in ten-thousandths, rounded half away from zero.
 */
#include "suite/values/Currency.h"

#include "suite/values/Errore.h"
#include "suite/values/Numeri.h"

#include <cmath>

namespace {

using int128 = __int128;

// Narrows a 128-bit intermediate to the 64-bit count; any value outside the int64 range raises
// ErrOverflow, so callers can compute freely in 128 bits and check once at the end.
int64_t Controlla(int128 v) {
    if (v > INT64_MAX || v < INT64_MIN) {
        SollevaErrore(ErrOverflow);
    }
    return static_cast<int64_t>(v);
}

// n / d rounded to the nearest integer, ties away from zero.
int128 DividiArrotonda(int128 n, int128 d) {
    const bool negativo = (n < 0) != (d < 0);
    const int128 an = n < 0 ? -n : n;
    const int128 ad = d < 0 ? -d : d;
    int128 q = an / ad;
    // Rounds the magnitudes, so ties go away from zero: 7/2 is 3 remainder 1, and 1*2 >= 2 gives
    // 4; -7/2 gives -4.
    if ((an % ad) * 2 >= ad) {
        ++q;
    }
    return negativo ? -q : q;
}

}  // namespace

Currency Currency::daDouble(double valore) {
    // INT64_MAX ten-thousandths is about 9.22e14 units, so values between that and 9.3e14 pass
    // this test and are stopped by Controlla instead.
    if (!std::isfinite(valore) || std::fabs(valore) > 9.3e14) {
        SollevaErrore(ErrOverflow);
    }
    // Example: 1.23456 splits into cifre 123456 and esponente -5, so esp is -1 and the count is
    // 123456/10 = 12345.6, rounded to 12346 ten-thousandths (1.2346).
    const Decimale15 d = ScomponiDecimale15(valore);
    // value * 10^4 = cifre * 10^(esponente + 4)
    const int esp = d.esponente + 4;
    int128 v = d.cifre;
    if (esp >= 0) {
        for (int i = 0; i < esp; ++i) {
            v *= 10;
            // Checked inside the loop, so a value that leaves the int64 range stops at the first
            // step that passes it.
            Controlla(v);
        }
        return Currency(Controlla(v));
    }
    // cifre has at most 15 digits, so any divisor above 10^20 would round it to 0 anyway;
    // returning early also keeps div within 128 bits.
    if (esp < -20) {
        return Currency(0);
    }
    int128 div = 1;
    for (int i = 0; i < -esp; ++i) {
        div *= 10;
    }
    return Currency(Controlla(DividiArrotonda(v, div)));
}

Currency Currency::daIntero(int64_t valore) {
    return Currency(Controlla(static_cast<int128>(valore) * Scala));
}

std::optional<Currency> Currency::daTesto(QStringView testo) {
    const auto n = LeggiNumero(testo);
    if (!n) {
        return std::nullopt;
    }
    return daDouble(*n);
}

QString Currency::testo() const {
    const int128 v = m_d;
    const bool negativo = v < 0;
    const int128 a = negativo ? -v : v;
    // Works on the magnitude so division and remainder carry no sign; INT64_MIN negates without
    // overflow in 128 bits.
    const auto intera = static_cast<unsigned long long>(a / Scala);
    auto fraz = static_cast<unsigned long long>(a % Scala);
    QString s = QString::number(intera);
    if (fraz != 0) {
        // Example: 12345000 gives intera 1234 and fraz 5000, padded "5000" and trimmed to "5", so
        // "1234,5"; a fraz of 50 pads to "0050" and trims to "005".
        QString f = QStringLiteral("%1").arg(fraz, 4, 10, QChar(u'0'));
        while (f.endsWith(u'0')) {
            f.chop(1);
        }
        s += u',' + f;
    }
    return negativo ? u'-' + s : s;
}

Currency Currency::operator-() const {
    return Currency(Controlla(-static_cast<int128>(m_d)));
}

Currency& Currency::operator+=(Currency altro) {
    m_d = Controlla(static_cast<int128>(m_d) + altro.m_d);
    return *this;
}

Currency& Currency::operator-=(Currency altro) {
    m_d = Controlla(static_cast<int128>(m_d) - altro.m_d);
    return *this;
}

Currency operator*(Currency a, Currency b) {
    // Both counts carry the scale, so the raw product is in units of 10^-8 and one division by
    // Scala brings it back: 1.5 * 2 is 15000*20000 = 3e8, divided by 10000 gives 30000, that is 3.
    return Currency(
        Controlla(DividiArrotonda(static_cast<int128>(a.m_d) * b.m_d, Currency::Scala)));
}

Currency operator/(Currency a, Currency b) {
    if (b.m_d == 0) {
        SollevaErrore(ErrDivisioneZero);
    }
    // The dividend is scaled up first so the quotient stays in ten-thousandths: 1/3 is
    // 10000*10000/30000 = 3333.33, rounded to 3333.
    return Currency(
        Controlla(DividiArrotonda(static_cast<int128>(a.m_d) * Currency::Scala, b.m_d)));
}
