/*
 * Turns discount chains into one equivalent percentage and applies discounts to prices.
 * ControllaEspressSconti screens the chain's characters first; CalcScontoEquivalente then splits
 * the chain at each sign and compounds the percentages. ApplicaSconto computes the net price and
 * rounds it with the decimals from NumDecArrot. ApplicaScontoArr and CalcImportoRiga both build on
 * ApplicaSconto.
 */
#include "company/Sconti.h"

#include "suite/db/UtilDbase.h"
#include "suite/values/Numeri.h"

#include <exception>

bool ControllaEspressSconti(const QString& psSconti) {
    QString copia = psSconti;
    copia.remove(u' ');
    // Blanks are removed first, so "+ -" also counts as two signs in a row.
    for (const char* coppia : {"+-", "-+", "--", "++"}) {
        if (copia.contains(QLatin1String(coppia))) {
            return false;
        }
    }
    static const QString ammessi = QStringLiteral("1234567890+- ,");
    for (const QChar c : copia) {
        if (!ammessi.contains(c)) {
            return false;
        }
    }
    return true;
}

double CalcScontoEquivalente(const QString& psSconti, bool* pbErrore, double pdInizio,
                             int16_t piDecimali) {
    if (pbErrore) {
        *pbErrore = false;
    }
    if (psSconti.trimmed().isEmpty()) {
        return pdInizio;
    }
    if (!ControllaEspressSconti(psSconti)) {
        if (pbErrore) {
            *pbErrore = true;
        }
        return pdInizio;
    }
    try {
        double t = pdInizio;
        QString token;
        const qsizetype ultimo = psSconti.size() - 1;
        for (qsizetype i = 0; i <= ultimo; ++i) {
            const QChar c = psSconti[i];
            // A token closes at each sign and at the last character, and the sign then starts the
            // next token. From 0, "10+5" compounds "10" and then "+5".
            if (c == u'+' || c == u'-' || i == ultimo) {
                // The last character joins the token only when it is a digit, so a final sign,
                // comma or blank is left out.
                if (i == ultimo && c >= u'0' && c <= u'9') {
                    token += c;
                }
                // A sign may be followed by blanks ("- 5"); an empty token or a lone sign is 0.
                QString numero = token;
                numero.remove(u' ');
                const double v = UtilDbase::Valore(numero, false);
                // Tracing "10+5" from 0: the first step gives t = 10, then t = 100 - 90 * 95 / 100
                // = 14.5. A surcharge such as "-3" reads as a negative v, so (100 - v) is 103 and
                // t goes down.
                t = 100 - (100 - t) * (100 - v) / 100;
                token.clear();
            }
            token += c;
        }
        // The value -999 skips rounding. Any other piDecimali is passed to Arrotonda negated, the
        // same form ApplicaSconto uses.
        if (piDecimali != -999) {
            t = UtilDbase::Arrotonda(t, u"A", 1, -piDecimali);
        }
        return t;
    } catch (const std::exception&) {
        if (pbErrore) {
            *pbErrore = true;
        }
        return pdInizio;
    }
}

// The amount is ignored; the decimals are the ones passed in.
int16_t NumDecArrot(const Variant&, int16_t piDecimali) {
    return piDecimali;
}

double ApplicaSconto(const Variant& pvPrezzo, const Variant& pvSconto, int16_t piDecimali,
                     bool pbArrotonda) {
    const double prezzo = pvPrezzo.numero();
    const double netto = prezzo - prezzo * pvSconto.numero() / 100;
    // Even without pbArrotonda, the net price is still rounded, to 8 decimals.
    const int decimali = pbArrotonda ? NumDecArrot(pvPrezzo, piDecimali) : 8;
    return UtilDbase::Arrotonda(netto, u"A", 1, -decimali);
}

double ApplicaScontoArr(const Variant& pvPrezzo, const Variant& pvSconto, bool pbArrotonda,
                        int16_t piDecimali) {
    return ApplicaSconto(pvPrezzo, pvSconto, piDecimali, pbArrotonda);
}

double CalcImportoRiga(const Variant& pvPrezzo, const Variant& pvQuantita, const Variant& pvSconto,
                       bool pbArrotonda, int16_t piDecimali) {
    // Only the binary noise beyond 15 digits goes; the caller rounds the row.
    return Cifre15(ApplicaScontoArr(pvPrezzo, pvSconto, pbArrotonda, piDecimali) *
                   pvQuantita.numero());
}
