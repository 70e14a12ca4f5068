/*
 * Tells whether the LibriIva row for a given Anno, TipoReg and Pref has RegimeMargine set to "S".
 * It builds the query from the three values, opens a read-only recordset on the company database,
 * reads one field and closes the recordset.
 */
#include "company/ParametriHost.h"

#include "company/ContestoAzienda.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"

bool LeggiRegimeMargine(const ContestoAzienda& az, int16_t anno, const QString& tipoReg,
                        const QString& pref) {
    const QString sql = QStringLiteral("Select * from LibriIva Where Anno = ") +
                        UtilDbase::FormattaSql(anno) + QStringLiteral(" And TipoReg = ") +
                        UtilDbase::FormattaSql(tipoReg) + QStringLiteral(" And Pref = ") +
                        UtilDbase::FormattaSql(pref);
    GestRecordset rs;
    const QString chiave = rs.ApriRs(az.db, QString(), sql, false, kRsSoloLettura);
    // No matching row gives false. Only the row the recordset stands on is read, and "s" counts
    // the same as "S".
    const bool margine =
        !rs.NessunRecord(chiave) &&
        rs.LeggiCampo(chiave, u"RegimeMargine").testo().compare(u"S", Qt::CaseInsensitive) == 0;
    rs.ChiudiRs(chiave);
    return margine;
}
