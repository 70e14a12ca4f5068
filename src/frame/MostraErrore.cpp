/*
 * Reports errors two ways. MostraErrore shows the shared error text in the system message box.
 * MostraErroreAvvio builds its own report, sends it to the menu host and unloads the splash
 * window.
 */
#include "frame/MostraErrore.h"

#include "frame/MsgCom.h"
#include "frame/Riquadri.h"
#include "frame/StatoFrame.h"
#include "frame/frmConn.h"
#include "suite/db/MascheraPassword.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

int MostraErrore(const std::optional<Variant>& pvDescrizione,
                 const std::optional<Variant>& pvNumero, const QString& psPrima,
                 const QString& psDopo) {
    return MsgBoxSistema(TestoErrore(pvDescrizione, pvNumero, psPrima, psDopo), PulsantiBox::Ok,
                         IconaBox::Esclamazione, TitoloProgramma());
}

void MostraErroreAvvio(const std::optional<Variant>& pvTesto,
                       const std::optional<Variant>& pvNumero, const QString& psPrefisso,
                       const QString& psSuffisso) {
    // The current error is read only when the text or the number is missing.
    const ErroreCorrente corrente =
        pvTesto && pvNumero ? ErroreCorrente{} : ErroreCorrente::Leggi();
    QString testo;
    if (pvTesto) {
        testo = pvTesto->testo();
    } else {
        // Unlike TestoErrore, the source replaces the description rather than following it.
        testo = !corrente.origine.isEmpty() ? corrente.origine : corrente.descrizione;
    }
    const QString numero =
        pvNumero ? pvNumero->testo() : QString::number(UtilDbase::CodiceErrore(corrente.numero));
    const QString rapporto = MascheraPassword(psPrefisso + QStringLiteral("Errore(") + numero +
                                              QStringLiteral("): ") + testo + psSuffisso);
    // Without a host link the call raises before anything is sent, so the splash window stays
    // loaded.
    if (!gMenuClient) {
        SollevaErrore(ErrHostNonAttivo, QStringLiteral("MostraErroreAvvio"));
    }
    gMenuClient->InviaComando(QStringLiteral("MsgBox"), QStringLiteral("Tutti"), Variant(rapporto));
    // Reached only once the host accepted the report.
    frmConn::Scarica();
}
