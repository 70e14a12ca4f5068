// Row numbers of a target document: always the highest in use plus one, read from the
// database, because earlier quotes of the run (or another program) may have added rows.
#include "details/DettagliEvasione.h"

#include "company/ContestoAzienda.h"
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"
#include "suite/db/Dialetto.h"
#include "suite/db/GestRecordset.h"
#include "suite/values/CodiciTipo.h"

namespace {

QString PassoUltimeRighe() {
    return QStringLiteral("Ricerca ultimo RigDet e RigLiv");
}

}  // namespace

void DettagliEvasione::NumeraRighe(scEvaPrev& e, ValoriDett& v) {
    if (v.righeNumerate) {
        Passo(e, PassoUltimeRighe());
        return;
    }
    CercaUltRigDetLiv(e, v.lRigDet, v.lRigLiv, v.lNumRifDoc);
    v.righeNumerate = true;
}

void DettagliEvasione::CercaUltRigDetLiv(scEvaPrev& e, int32_t& plUltRigDet, int32_t& plUltRigLiv,
                                         int32_t plNumRif) {
    const BaseDati& db = Azienda(e).db;
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    Passo(e, PassoUltimeRighe());
    // Each maximum on its own: they may sit on different rows. Both searches run on an index
    // of the document's rows, so their cost does not grow with the rows already written.
    const auto massimo = [&](const QString& colonna) {
        const QString sql = db.DialettoDb().PrimeRighe(
            QStringLiteral("Select ") + colonna + QStringLiteral(" from ") + s.msTabDett +
                QStringLiteral(" where Anno = ") + Lett(e.oiAnno, kTipoIntero) +
                QStringLiteral(" AND NumRif = ") + Lett(plNumRif, kTipoLungo) +
                QStringLiteral(" order by ") + colonna + QStringLiteral(" DESC"),
            1);
        msKeyUltRig = recs.ApriRs(db, msKeyUltRig, sql, false, kRsSoloLettura);
        const bool vuoto = recs.NessunRecord(msKeyUltRig);
        const int32_t valore = vuoto ? 0 : recs.LeggiCampo(msKeyUltRig, colonna).intero();
        recs.ChiudiRs(msKeyUltRig);
        return valore;
    };
    plUltRigDet = massimo(QStringLiteral("RigDet"));
    plUltRigLiv = massimo(QStringLiteral("RigLiv"));
}
