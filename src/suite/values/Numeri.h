#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// Numbers from texts never depend on the machine's locale: with one separator, "," or "." is
// the decimal point; with both, the last one is and the others are dropped ("1.936,27" is
// 1936.27); a separator that appears more than once alone groups thousands ("1.234.567").
// Anything else is not a number.
std::optional<double> LeggiNumero(QStringView testo);

// A leading sign and digits, as the INI whole-number read takes them ("12abc" is 12);
// nothing when the text does not start with digits.
std::optional<int64_t> LeggiInteroIniziale(QStringView testo);

// The value taken to 15 significant digits, so that 2.675 is 2.675 and 1.005 is 1.005.
double Cifre15(double valore);

// A decimal view of a double at 15 significant digits: valore == cifre * 10^esponente.
struct Decimale15 {
    int64_t cifre = 0;  // at most 15 digits, with the sign
    int esponente = 0;
};
Decimale15 ScomponiDecimale15(double valore);

// The whole number written by the n ASCII digits at p; -1 when one of them is not a digit.
int CifreAscii(const char* p, int n);

// Italian display: "1.234,56" (thousands groups optional), fixed decimals.
QString FormattaNumeroIt(double valore, int decimali, bool migliaia = true);

// Plain text of a number for messages and concatenations: shortest form, "," as decimal point.
QString TestoNumero(double valore);
