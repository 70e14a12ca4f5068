#include "run/SqlRun.h"

#include "company/DbAzienda.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/Errore.h"

const Dialetto& DialettoRun() {
    if (!gConn) {
        throw Errore(ErrDriver, DescrizioneErrore(ErrDriver),
                     QStringLiteral("Nessun database aperto"));
    }
    return gConn->DialettoDb(gsNomeDb);
}

QString UtenteRun() {
    if (!gMenuClient) {
        SollevaErrore(ErrHostNonAttivo, QStringLiteral("Utente"));
    }
    return gMenuClient->Utente();
}

QString Lett(const Variant& valore, int tipo) {
    return UtilDbase::FormattaSql(valore, tipo);
}

QStringList LeggiColonne(GestRecordset& recs, const QString& tabella, const QString& campoCodice,
                         const QString& codice, const QStringList& colonne) {
    const QString k =
        recs.ApriRs(ConnAzienda(), gsNomeDb, QString(),
                    QStringLiteral("SELECT ") + colonne.join(u',') + QStringLiteral(" FROM ") +
                        tabella + QStringLiteral(" WHERE ") + campoCodice + QStringLiteral(" = ") +
                        Lett(codice, kTipoTesto),
                    false, kRsSoloLettura);
    QStringList valori;
    for (const QString& c : colonne) {
        valori << recs.LeggiCampo(k, c).testo();
    }
    recs.ChiudiRs(k);
    return valori;
}
