/*
 * Renders the column values of one declaration as note text. ValoreVuoto treats Null, Empty and
 * blank text alike, and every rendering except TestoSempliceDich returns "" for them. Years and
 * codes reuse TestoCancelletti.
 */
#include "headers/DichIntentiValori.h"

#include "company/ContestoAzienda.h"
#include "suite/values/Numeri.h"

#include <cmath>

namespace {

bool ValoreVuoto(const Variant& valore) {
    return valore.isVuotoONull() || (valore.isTesto() && valore.testo().trimmed().isEmpty());
}

}  // namespace

QString TestoCancelletti(const Variant& valore) {
    if (ValoreVuoto(valore)) {
        return {};
    }
    // Rounded to a whole number and written without grouping. A value that rounds to 0 gives "",
    // just as an empty column does.
    const double n = std::round(Cifre15(valore.numero()));
    if (n == 0) {
        return {};
    }
    return QString::number(static_cast<qint64>(n));
}

QString TestoDataDich(const Variant& valore) {
    return ValoreVuoto(valore) ? QString() : valore.data().soloData().testo();
}

QString TestoAnnoDich(const Variant& valore) {
    return ValoreVuoto(valore) ? QString() : TestoCancelletti(valore.data().anno());
}

QString TestoImportoDich(const ContestoAzienda& az, const Variant& valore) {
    return ValoreVuoto(valore) ? QString() : FormattaNumeroIt(valore.numero(), az.giNumDecEuro);
}

QString TestoSempliceDich(const Variant& valore) {
    return valore.isVuotoONull() ? QString() : valore.testo();
}
