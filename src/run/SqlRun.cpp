/*
 * Helpers for the engine's SQL: the run's user, value literals and a one-row lookup of named
 * columns.
 */
#include "run/SqlRun.h"

#include "company/ContestoAzienda.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"

QString UtenteRun(const ContestoAzienda& az) {
    return az.Host().Utente();
}

QString Lett(const Variant& valore, int tipo) {
    return UtilDbase::FormattaSql(valore, tipo);
}

QStringList LeggiColonne(const ContestoAzienda& az, GestRecordset& recs, const QString& tabella,
                         const QString& campoCodice, const QString& codice,
                         const QStringList& colonne) {
    // The code is quoted as a text literal, while the table, key column and column names are
    // joined in as given.
    const QString k =
        recs.ApriRs(az.db, QString(),
                    QStringLiteral("SELECT ") + colonne.join(u',') + QStringLiteral(" FROM ") +
                        tabella + QStringLiteral(" WHERE ") + campoCodice + QStringLiteral(" = ") +
                        Lett(codice, kTipoTesto),
                    false, kRsSoloLettura);
    QStringList valori;
    for (const QString& c : colonne) {
        // Values come back in the order of colonne, and with no matching row each one is empty
        // text.
        valori << recs.LeggiCampo(k, c).testo();
    }
    recs.ChiudiRs(k);
    return valori;
}
