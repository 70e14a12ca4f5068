/*
 * Reads a currency's decimals, operator and union flag from Monete in one read-only query, and
 * uses the defaults when the code has no row.
 */
#include "company/Monete.h"

#include "company/ContestoAzienda.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"

int32_t LeggiMoneta(const ContestoAzienda& az, const QString& psMoneta, int32_t* piNumDecGest,
                    int32_t* piNumDec, QString* psOperatore, QString* psCee) {
    GestRecordset rs;
    const QString k = rs.ApriRs(
        az.db, {},
        QStringLiteral("Select * from Monete where moneta = ") + UtilDbase::FormattaSql(psMoneta),
        false, kRsSoloLettura);
    int32_t numDec = 2;
    int32_t numDecGest = 2;
    QString operatore = QStringLiteral("/");
    QString cee = QStringLiteral("N");
    if (!rs.NessunRecord(k)) {
        numDec = rs.LeggiCampo(k, u"NumDec").intero();
        numDecGest = rs.LeggiCampo(k, u"NumDecGest").intero();
        operatore = rs.LeggiCampo(k, u"Operatore").testo();
        cee = rs.LeggiCampo(k, u"Cee").testo();
    }
    if (psOperatore) {
        *psOperatore = operatore;
    }
    if (psCee) {
        *psCee = cee;
    }
    // The result depends on which outputs are given. With piNumDec it is the decimals, whether or
    // not piNumDecGest is given too. With only piNumDecGest it is the management decimals: a row
    // with NumDec 2 and NumDecGest 4 returns 4. With neither it is the decimals.
    if (piNumDec) {
        *piNumDec = numDec;
        if (piNumDecGest) {
            *piNumDecGest = numDecGest;
        }
        return numDec;
    }
    if (piNumDecGest) {
        *piNumDecGest = numDecGest;
        return numDecGest;
    }
    return numDec;
}
