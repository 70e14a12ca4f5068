// The range check of the forms' "from"/"to" fields.
#include "suite/db/UtilDbase.h"
#include "suite/values/Numeri.h"

namespace {

// Uses only "<", so values that are neither less nor greater, equal ones included, give 0.
template <typename T>
int16_t Ordine(const T& da, const T& a) {
    if (da < a) {
        return -1;
    }
    return a < da ? 1 : 0;
}

// The number of a value, none for an empty one or a text that is no number.
std::optional<double> Numero(const Variant& v) {
    if (v.isVuotoONull()) {
        return std::nullopt;
    }
    if (v.isNumero()) {
        return v.numero();
    }
    // Texts are trimmed and then read, so " 12 " counts as 12 and "abc" gives none.
    return LeggiNumero(v.testo().trimmed());
}

}  // namespace

int16_t UtilDbase::Confronta(const Variant& da, const Variant& a, int tipo, bool, int, bool, bool) {
    // Vuoto tests only Null, Empty and "", so a text of blanks is not an open end. It is compared
    // as text or, under a numeric type, fails to read as a number and gives 0.
    if (Vuoto(da) || Vuoto(a)) {
        return 0;
    }
    switch (tipo) {
        case 7: {
            const Variant d1 = Funzione55(da, true);
            const Variant d2 = Funzione55(a, true);
            if (d1.tipo() != Variant::Tipo::Data || d2.tipo() != Variant::Tipo::Data) {
                return 0;
            }
            return Ordine(d1.data(), d2.data());
        }
        case 2:
        case 3:
        case 5:
        case 6: {
            const std::optional<double> n1 = Numero(da);
            const std::optional<double> n2 = Numero(a);
            if (!n1 || !n2) {
                return 0;
            }
            // Both sides are first taken to 15 significant digits, so two amounts that differ only
            // past that precision compare as equal.
            return Ordine(Cifre15(*n1), Cifre15(*n2));
        }
        default: {
            // Type 8 and any code not handled above compare as text without regard to case.
            const int c = QString::compare(da.testo(), a.testo(), Qt::CaseInsensitive);
            return static_cast<int16_t>(c < 0 ? -1 : (c > 0 ? 1 : 0));
        }
    }
}
