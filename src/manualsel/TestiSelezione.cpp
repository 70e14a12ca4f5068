/*
 * Builds the selection's error messages: one from the error being handled, one for a quote lock
 * left in place.
 */
#include "manualsel/TestiSelezione.h"

#include "suite/db/UtilDbase.h"
#include "suite/values/ErroreCorrente.h"

QString TestoErroreSelezione(const QString& psProcedura) {
    const ErroreCorrente e = ErroreCorrente::Leggi();
    QString testo = QStringLiteral("Errore N° %1: %2 in EvasioneManuale")
                        .arg(UtilDbase::CodiceErrore(e.numero))
                        .arg(e.descrizione);
    // With psProcedura "Aggiorna", the text ends "in EvasioneManuale (Aggiorna)".
    if (!psProcedura.isEmpty()) {
        testo += QStringLiteral(" (") + psProcedura + u')';
    }
    return testo;
}

QString TestoLockNonRilasciato(int32_t plNumero, const QString& psDescrizione, int16_t piAnno,
                               int32_t plNumRif, const QString& psUtente) {
    // The code follows "Errore N°" with no space, unlike TestoErroreSelezione, and the user comes
    // before the description.
    return QStringLiteral("Errore N°") + QString::number(UtilDbase::CodiceErrore(plNumero)) +
           QStringLiteral(" Errore nella riapertura del recordset di") +
           QStringLiteral(" lock, Movimento n.rif ") + QString::number(plNumRif) +
           QStringLiteral(" anno ") + QString::number(piAnno) + QStringLiteral(" in uso da ") +
           psUtente + QStringLiteral(" : ") + psDescrizione;
}
