#pragma once

#include "suite/values/Variant.h"

#include <QString>

// Document numbers and the cost-centre keys of the footer's VAT summary.

// "A/15": the prefix in capitals, "/" and the number (a numeric one without separators). With
// pbPrefLibero false only a prefix from "A" to "Z" in text order stands; with it true any
// prefix but "." stands, and a prefix of blanks stays as it is without "/".
QString ComponiNumDoc(const QString& psPref, const Variant& pvNumero, bool pbPrefLibero);

// "C" cost centre "D" competence: "C22D2004".
QString ChiaveCD(const QString& psCdc, const QString& psCompetenza);
