/*
 * Sums either the quantities or the row values of one movement's rows, from the staged or the
 * posted detail table. It opens one read-only aggregate row, reads the chosen column and closes it
 * before returning. Any exception, the refused suffix included, turns into a 0.0 result, with its
 * message sent to psErrore or to the error box.
 */
#include "stock/TotaliMovMag.h"

#include "company/ContestoAzienda.h"
#include "frame/MsgCom.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"

Variant TotaliMovMag(const ContestoAzienda& az, const QString& psTipoRipart, int16_t piAnno,
                     int32_t plNumReg, const QString& psSuffisso, QString* psErrore) {
    const bool quantita = Uguale(psTipoRipart, "Q");
    // The basis is checked before any query, so an unknown basis returns 0.0 and leaves psErrore
    // untouched.
    if (!quantita && !Uguale(psTipoRipart, "V")) {
        return 0.0;
    }
    try {
        // The suffix becomes part of a table name: only the two tables of movement rows.
        if (!psSuffisso.isEmpty() && !Uguale(psSuffisso, "App")) {
            throw Errore(
                ErrDriver,
                QStringLiteral("Tabella dei movimenti non valida: MovMagDett") + psSuffisso,
                QStringLiteral("TotaliMovMag"));
        }
        GestRecordset recs;
        const QString k = recs.ApriRs(
            az.db, {},
            QStringLiteral("Select sum(Qta) as TotQta, Sum(ValTotale) as TotVal From MovMagDett") +
                psSuffisso + QStringLiteral(" Where Anno = ") + UtilDbase::FormattaSql(piAnno) +
                QStringLiteral(" And NumReg = ") + UtilDbase::FormattaSql(plNumReg),
            false, kRsSoloLettura);
        // The column follows the basis. A Null sum from a movement without rows is returned as it
        // is, not turned into 0.
        const Variant totale = recs.ValoreCampo(k, quantita ? u"TotQta" : u"TotVal");
        recs.ChiudiRs(k);
        return totale;
    } catch (...) {
        if (psErrore) {
            *psErrore = TestoErrore(std::nullopt, std::nullopt, QString(), QString());
        } else {
            MsgErrfrm(std::nullopt, std::nullopt, QString(), QString());
        }
        return 0.0;
    }
}
