#pragma once

#include "suite/values/Variant.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>
#include <utility>
#include <vector>

// One JSON value as read from the host link. Qt's own reader turns 3.0 into the integer 3; this
// one keeps whether a number was written with a fraction, so a double stays a double.
struct NodoJson {
    enum class Tipo { Nullo, Flag, Intero, Doppio, Testo, Array, Oggetto };

    Tipo tipo = Tipo::Nullo;
    bool flag = false;
    qint64 intero = 0;
    double doppio = 0;
    QString testo;
    std::vector<NodoJson> elementi;                   // Array
    std::vector<std::pair<QString, NodoJson>> campi;  // Oggetto, in the order written

    // The member of an object by its exact name; null when absent or not an object.
    const NodoJson* campo(QStringView nome) const;

    // As a program value: whole numbers as 32-bit integers (wider ones as doubles), null as
    // Null, arrays element by element. An object has no program value: it raises 13.
    Variant valore() const;
};

// Reads one JSON text (blanks around it allowed); nothing when it is not valid JSON.
std::optional<NodoJson> LeggiJson(QByteArrayView testo);

// Writes a value: text as a string, whole numbers as integers, other numbers with a fraction
// (3.0 stays "3.0"), amounts as numbers, flags as true/false, dates as "YYYY-MM-DD" (with
// " HH:MM:SS" when they carry a time), Null as null. Empty has no JSON form: inside an array
// it is written as null; a message leaves an Empty value out. With `mascheraSegreti`, a
// "PWD=..." or "Password=..." part of a connect text is written as "PWD=***".
QByteArray ScriviJson(const Variant& valore, bool mascheraSegreti = false);

// A text as a JSON string (quotes included).
QByteArray ScriviTestoJson(const QString& testo);
