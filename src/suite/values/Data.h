#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>

// A date as a day count (the Julian day), with an optional time of day in seconds. Any day
// from 1 January 100 on is valid, the suite's placeholder date included.
class Data {
public:
    constexpr Data() = default;
    constexpr explicit Data(int64_t giornoGiuliano, int secondi = 0)
        : m_giorno(giornoGiuliano), m_secondi(secondi) {}
    static Data daQDate(const QDate& d) { return Data(d.toJulianDay()); }
    static Data daQDateTime(const QDateTime& dt);
    static Data daGma(int anno, int mese, int giorno) { return daQDate(QDate(anno, mese, giorno)); }
    // "dd/mm/yyyy" (d/m/yyyy too) or "yyyy-mm-dd", each with an optional " hh:mm[:ss]".
    static std::optional<Data> daTesto(QStringView testo);
    // The database's text of a date, n bytes at p: "YYYY-MM-DD" with an optional
    // " HH:MM:SS" ("T" also separates; fractions of a second are dropped). False, and
    // `risultato` untouched, when it is no valid date of the range above.
    static bool daIso(const char* p, size_t n, Data& risultato);

    int64_t giorno() const { return m_giorno; }
    int secondi() const { return m_secondi; }
    bool haOra() const { return m_secondi != 0; }
    QDate qdate() const { return QDate::fromJulianDay(m_giorno); }
    QDateTime qdatetime() const;
    int anno() const { return qdate().year(); }

    // "dd/mm/yyyy", with " hh:mm:ss" when the value carries a time.
    QString testo() const;
    // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS", as the database stores it.
    QString testoIso(bool conOra = false) const;

    Data piuGiorni(int64_t n) const { return Data(m_giorno + n, m_secondi); }
    Data soloData() const { return Data(m_giorno); }

    friend constexpr auto operator<=>(const Data&, const Data&) = default;
    friend constexpr bool operator==(const Data&, const Data&) = default;

private:
    int64_t m_giorno = 0;
    int m_secondi = 0;
};
