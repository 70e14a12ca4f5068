#pragma once

#include "suite/db/UtilDbase.h"
#include "suite/values/Currency.h"

#include <cstdint>

// The footer's amounts are rounded to the document currency's decimals, half away from zero.
inline Currency Arrotondato(double valore, int16_t decimali) {
    return Currency::daDouble(UtilDbase::Arrotonda(valore, u"A", 1, -decimali));
}
