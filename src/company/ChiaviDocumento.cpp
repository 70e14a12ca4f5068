/*
 * Builds document numbers from a prefix and a number, and cost-centre keys; Numerico decides
 * whether the number is formatted as a number or kept as its text.
 */
#include "company/ChiaviDocumento.h"

#include "suite/values/Numeri.h"

namespace {

bool Numerico(const Variant& v) {
    if (v.isTesto()) {
        return LeggiNumero(v.testo()).has_value();
    }
    return v.isNumero();
}

}  // namespace

QString ComponiNumDoc(const QString& psPref, const Variant& pvNumero, bool pbPrefLibero) {
    QString pref = psPref.toUpper();
    if (!pbPrefLibero) {
        // This is text order, not a single-letter check: "AB" stands, while "ZA" and an empty
        // prefix are dropped.
        if (QString::compare(pref, u"A") < 0 || QString::compare(pref, u"Z") > 0) {
            pref.clear();
        } else {
            pref += u'/';
        }
    } else {
        const QString tagliato = pref.trimmed();
        if (tagliato == u".") {
            pref.clear();
        } else if (!tagliato.isEmpty()) {
            pref += u'/';
        }
    }
    const QString numero =
        Numerico(pvNumero) ? FormattaNumeroIt(pvNumero.numero(), 0, false) : pvNumero.testo();
    return pref + numero;
}

QString ChiaveCD(const QString& psCdc, const QString& psCompetenza) {
    return QStringLiteral("C") + psCdc + QStringLiteral("D") + psCompetenza;
}
