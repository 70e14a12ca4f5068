/*
 * Normalises article levels and builds the level conditions of queries. Both fall back on the
 * placeholder kLivelloVuoto, so a level that is empty, not asked for or not managed matches rows
 * stored without a level.
 */
#include "company/Livelli.h"

#include "company/ContestoAzienda.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"

QString NormLivello(QString& psLivello) {
    qsizetype i = 0;
    // Only leading spaces go, not tabs or trailing blanks: "  M " becomes "M ". "   " leaves the
    // caller's variable empty and returns the placeholder.
    while (i < psLivello.size() && psLivello[i] == u' ') {
        ++i;
    }
    psLivello.remove(0, i);
    return psLivello.isEmpty() ? kLivelloVuoto : psLivello;
}

QString PrepSqlLivelli(const ContestoAzienda& az, int16_t piNumLivelli,
                       const std::optional<Variant>& pvLivello1,
                       const std::optional<Variant>& pvLivello2, bool pbNoLivelli, bool pbForza) {
    QString sql;
    const std::optional<Variant>* livelli[] = {&pvLivello1, &pvLivello2};
    for (int k = 1; k <= 2; ++k) {
        // Asked anew for each level, as the host may answer differently between calls.
        const Variant gesTaglie = az.Host().LeggiParametro(QStringLiteral("Mag.GesTaglie"));
        const std::optional<Variant>& livello = *livelli[k - 1];
        const bool proprio = livello.has_value() && (pbForza || piNumLivelli >= k) &&
                             !pbNoLivelli && !gesTaglie.isNull() &&
                             gesTaglie.testo().compare(u"S", Qt::CaseInsensitive) == 0;
        // Both conditions are always written: with a level count of 1 and both values given,
        // Livello2 is still compared, to the placeholder.
        sql += k == 1 ? QStringLiteral(" And Livello1 = ") : QStringLiteral(" And Livello2 = ");
        sql += UtilDbase::FormattaSql(proprio ? *livello : Variant(kLivelloVuoto), kTipoTesto);
    }
    return sql;
}
