// The row procedures of the charge rows.
#include "headers/RigheSpesa.h"

#include "company/ContestoAzienda.h"
#include "suite/db/Dialetto.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Currency.h"
#include "suite/values/Errore.h"

#include <QRegularExpression>
#include <memory>

namespace {

// Every function of the module shares this one set of recordsets, created on first use by RsSpese.
std::unique_ptr<GestRecordset> gRsSpese;

// The table name goes into the statement as it is: only a plain identifier is accepted.
const QString& Tabella(const QString& psTabella) {
    // Only an ASCII letter or underscore followed by letters, digits or underscores passes.
    // "FatSpese" passes, while "Fat Spese" raises an Errore.
    static const QRegularExpression identificatore(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identificatore.match(psTabella).hasMatch()) {
        throw Errore(
            ErrDriver,
            QStringLiteral("Nome di tabella delle spese non valido: \"%1\"").arg(psTabella),
            QStringLiteral("AggSpeBan"));
    }
    // Returns the same reference, so the result concatenates straight into the statement.
    return psTabella;
}

QString CondizioneDocumento(int16_t piAnno, int32_t plNumRif) {
    // Year formatted as an integer, reference number as a long.
    return QStringLiteral(" where anno = ") + UtilDbase::FormattaSql(piAnno, kTipoIntero) +
           QStringLiteral(" AND NumRif = ") + UtilDbase::FormattaSql(plNumRif, kTipoLungo);
}

bool DocumentoInLire(const ContestoAzienda& az, const QString& psMoneta) {
    // An empty lira code means that no document counts as being in lire.
    return !az.gsCodLira.isEmpty() && psMoneta.compare(az.gsCodLira, Qt::CaseInsensitive) == 0;
}

}  // namespace

GestRecordset& RsSpese() {
    if (!gRsSpese) {
        gRsSpese = std::make_unique<GestRecordset>();
    }
    return *gRsSpese;
}

void EsisteRigaSpesa(const ContestoAzienda& az, QString& psChiave, const QString& psTabella,
                     int16_t piAnno, int32_t plNumRif, const QString& psChiaveOrig,
                     QString psSpesa) {
    GestRecordset& rs = RsSpese();
    if (UtilDbase::Vuoto(psSpesa)) {
        psSpesa = rs.LeggiCampo(psChiaveOrig, u"Spese.Spesa").testo();
    }
    const QString sql = QStringLiteral("Select * from ") + Tabella(psTabella) +
                        CondizioneDocumento(piAnno, plNumRif) + QStringLiteral(" AND Spesa = ") +
                        UtilDbase::FormattaSql(psSpesa, kTipoTesto);
    // PrimeRighe limits the select to one row in the database's own dialect. The key passed in is
    // replaced by the one ApriRs returns.
    psChiave =
        rs.ApriRs(az.db, psChiave, az.db.DialettoDb().PrimeRighe(sql, 1), false, kRsModificabile);
}

int32_t ProssimaRigaSpesa(const ContestoAzienda& az, const QString& psTabella, int16_t piAnno,
                          int32_t plNumRif) {
    GestRecordset& rs = RsSpese();
    const QString sql = QStringLiteral("Select * from ") + Tabella(psTabella) +
                        CondizioneDocumento(piAnno, plNumRif) +
                        QStringLiteral(" order by Riga DESC");
    const QString chiave =
        rs.ApriRs(az.db, QString(), az.db.DialettoDb().PrimeRighe(sql, 1), false, kRsSoloLettura);
    // Descending order plus one row yields the highest Riga. A document without rows gives 0, so
    // its first row becomes 1.
    const int32_t ultima = rs.NessunRecord(chiave) ? 0 : rs.LeggiCampo(chiave, u"Riga").intero();
    rs.ChiudiRs(chiave);
    return ultima;
}

void InsRigaSpesa(const ContestoAzienda& az, QString& psChiave, const QString& psTabella,
                  int16_t piAnno, int32_t plNumRif, const QString& psChiaveOrig, int16_t piNumScad,
                  const QString& psMoneta, const QString& psIva) {
    GestRecordset& rs = RsSpese();
    if (psChiave.isEmpty()) {
        psChiave = rs.ApriRs(
            az.db, QString(),
            QStringLiteral("Select * from ") + Tabella(psTabella) + QStringLiteral(" where 1=0"),
            false, kRsModificabile);
    }
    const int32_t ultima = ProssimaRigaSpesa(az, psTabella, piAnno, plNumRif);
    rs.Aggiungi(psChiave);
    rs.ScriviCampo(psChiave, u"Anno", piAnno);
    rs.ScriviCampo(psChiave, u"NumRif", plNumRif);
    // The new row goes one past the document's highest Riga at this moment.
    rs.ScriviCampo(psChiave, u"Riga", ultima + 1);
    rs.ScriviCampo(psChiave, u"Spesa", rs.LeggiCampo(psChiaveOrig, u"Spese.Spesa"));
    rs.ScriviCampo(psChiave, u"SoggRitAcc", rs.ValoreCampo(psChiaveOrig, u"Spese.SoggRitAcc"));
    // The remaining columns are written before Aggiorna stores the row.
    CopiaCampiSpesa(az, psChiave, psChiaveOrig, piNumScad, psMoneta, psIva);
    rs.Aggiorna(psChiave);
}

void CopiaCampiSpesa(const ContestoAzienda& az, const QString& psChiave,
                     const QString& psChiaveOrig, int16_t piNumScad, const QString& psMoneta,
                     const QString& psIva) {
    GestRecordset& rs = RsSpese();
    rs.ScriviCampo(
        psChiave, u"Iva",
        psIva.trimmed().isEmpty() ? rs.ValoreCampo(psChiaveOrig, u"Spese.Iva") : Variant(psIva));
    rs.ScriviCampo(psChiave, u"Percentuale", rs.ValoreCampo(psChiaveOrig, u"Spese.Percentuale"));
    const bool lire = DocumentoInLire(az, psMoneta);
    // One row holds the charge of every due date; amounts stay in fixed point.
    const Currency perScadenza =
        rs.LeggiCampo(psChiaveOrig, lire ? u"Spese.ImportoLire" : u"Spese.Importo").valuta();
    // Example: 2.50 per due date with piNumScad 3 stores 7.50.
    rs.ScriviCampo(psChiave, u"Importo", perScadenza * Currency::daIntero(piNumScad));
    rs.ScriviCampo(
        psChiave, u"ImportoMax",
        rs.ValoreCampo(psChiaveOrig, lire ? u"Spese.ImportoMaxLire" : u"Spese.ImportoMax"));
    rs.ScriviCampo(
        psChiave, u"ImportoMin",
        rs.ValoreCampo(psChiaveOrig, lire ? u"Spese.ImportoMinLire" : u"Spese.ImportoMin"));
}
