// The stamp data of the electronic invoice, written when the documents of a run are closed.
#include "headers/AggSpeBan.h"

#include "company/ContestoAzienda.h"
#include "frame/ConfrontaValori.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

#include <cmath>

// Reads the invoice's FatTestFe row by Anno and NumRif in an updatable set, adds it when missing,
// rewrites both stamp fields from psBollo and the amount, then saves and closes it.
int32_t AggBolloFatTestFe(const ContestoAzienda& az, int16_t piAnno, int32_t plNumRif,
                          const QString& psBollo, double pdImporto, int32_t& plNumErr,
                          QString& psDescErr) {
    plNumErr = 0;
    psDescErr.clear();
    // A set of its own: the row is never left half written in the charges' set.
    GestRecordset rs;
    try {
        const QString chiave = rs.ApriRs(az.db, QString(),
                                         QStringLiteral("Select * from FatTestFe Where Anno = ") +
                                             UtilDbase::FormattaSql(piAnno, kTipoIntero) +
                                             QStringLiteral(" And NumRif = ") +
                                             UtilDbase::FormattaSql(plNumRif, kTipoLungo),
                                         false, kRsModificabile);
        // A new row gets its key fields here; an existing one only has its stamp fields
        // overwritten.
        if (rs.NessunRecord(chiave)) {
            rs.Aggiungi(chiave);
            rs.ScriviCampo(chiave, u"Anno", UtilDbase::Intero(piAnno));
            rs.ScriviCampo(chiave, u"NumRif", plNumRif);
        } else {
            rs.Modifica(chiave);
        }
        // E.g. psBollo "s" with -2.5 writes "SI" and 2.5; "S" with 0, or "N" with 2.5, clears both
        // fields.
        const bool applica = psBollo.compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0 &&
                             ConfrontaValori(pdImporto, 0.0, -8) != 0;
        if (applica) {
            rs.ScriviCampo(chiave, u"FENumeroBollo", QStringLiteral("SI"));
            rs.ScriviCampo(chiave, u"FEImportoBollo", std::fabs(pdImporto));
        } else {
            rs.ScriviCampo(chiave, u"FENumeroBollo", QString());
            rs.ScriviCampo(chiave, u"FEImportoBollo", Variant::Null());
        }
        // Aggiorna saves the row; until it runs nothing of the edit is written.
        rs.Aggiorna(chiave);
        rs.ChiudiRs(chiave);
    } catch (...) {
        // An error number of 0 is replaced by ErrDriver, so a failure never returns 0 and never
        // looks done.
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        plNumErr = errore.numero != 0 ? errore.numero : ErrDriver;
        psDescErr = errore.descrizione;
    }
    return plNumErr;
}
