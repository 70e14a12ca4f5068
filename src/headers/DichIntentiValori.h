#pragma once

#include "suite/values/Variant.h"

#include <QString>

struct ContestoAzienda;

// How the values of a declaration are written into its note. An empty column (Null, Empty
// or "") gives "" in every rendering.

// A whole number with its digits only: no grouping, no leading zeros; zero gives "".
QString TestoCancelletti(const Variant& valore);
// A date as dd/mm/yyyy (without its time).
QString TestoDataDich(const Variant& valore);
// The year of a date, as TestoCancelletti writes it.
QString TestoAnnoDich(const Variant& valore);
// An amount in Italian format with thousands grouping and the euro's decimals
// (az.giNumDecEuro), whatever the document's currency.
QString TestoImportoDich(const ContestoAzienda& az, const Variant& valore);
// A text as stored.
QString TestoSempliceDich(const Variant& valore);
