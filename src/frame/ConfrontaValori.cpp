#include "frame/ConfrontaValori.h"

#include "suite/db/UtilDbase.h"

namespace {

// An empty text or an Empty value: the only first value that a Null second one equals.
bool LunghezzaZero(const Variant& v) {
    return v.isEmpty() || (v.isTesto() && v.testo().isEmpty());
}

}  // namespace

int16_t ConfrontaValori(const Variant& pvValore1, const Variant& pvValore2,
                        std::optional<int> pvDecimali) {
    if (pvValore2.isNull()) {
        return LunghezzaZero(pvValore1) ? 0 : 1;
    }
    const double v1 = UtilDbase::Arrotonda(pvValore1, u"A", 1, pvDecimali);
    const double v2 = UtilDbase::Arrotonda(pvValore2, u"A", 1, pvDecimali);
    if (v1 == v2) {
        return 0;
    }
    return v1 < v2 ? -1 : 1;
}
