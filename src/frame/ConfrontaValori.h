#pragma once

#include "suite/values/Variant.h"

#include <cstdint>
#include <optional>

// Compares two values after rounding both to the nearest multiple of 10^pvDecimali (left out:
// the rounding's own default), so that amounts computed along different roads compare equal
// when they agree to that decimal. Answers -1, 0 or 1. A Null second value is never equal,
// except to an empty first value.
int16_t ConfrontaValori(const Variant& pvValore1, const Variant& pvValore2,
                        std::optional<int> pvDecimali = std::nullopt);
