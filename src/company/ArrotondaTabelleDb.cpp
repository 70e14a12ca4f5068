/*
 * Reads one rounding table, ordered by FinoA, into three parallel arrays. It opens a read-only
 * recordset, copies each row's fields by position, and closes the recordset under the key ApriRs
 * returned.
 */
#include "company/ArrotondaTabelle.h"

#include "company/ContestoAzienda.h"
#include "suite/db/GestRecordset.h"

void LeggiTabellaArrot(const ContestoAzienda& az, const QString& psTipo, std::vector<double>& FinoA,
                       std::vector<double>& ValArrot, std::vector<QString>& TipoArrot) {
    const bool lire = psTipo.compare(u"L", Qt::CaseInsensitive) == 0;
    GestRecordset rs;
    const QString k =
        rs.ApriRs(az.db, {},
                  QStringLiteral("Select * from") +
                      (lire ? QStringLiteral(" ArrotLire") : QStringLiteral(" ArrotEuro")) +
                      QStringLiteral(" Order By FinoA"),
                  false, kRsSoloLettura);
    // With no rows only TipoArrot is replaced, so earlier contents of the other arrays survive.
    if (rs.NessunRecord(k)) {
        TipoArrot.assign(1, QStringLiteral("Nessuno"));
    } else {
        // The arrays are sized from NumRecord. The loop also stops at Eof, so any slot not reached
        // stays 0 or empty.
        const auto n = static_cast<size_t>(rs.NumRecord(k));
        FinoA.assign(n, 0);
        ValArrot.assign(n, 0);
        TipoArrot.assign(n, QString());
        for (size_t i = 0; i < n && !rs.Eof(k); ++i, rs.MuoviSucc(k)) {
            FinoA[i] = rs.LeggiCampo(k, u"FinoA").numero();
            ValArrot[i] = rs.LeggiCampo(k, u"ValArrot").numero();
            TipoArrot[i] = rs.LeggiCampo(k, u"TipoArrot").testo();
        }
    }
    rs.ChiudiRs(k);
}
