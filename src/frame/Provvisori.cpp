// STAND-INS until the primary connection, the company parameters and the lookup component join
// this branch (see Provvisori.h).
#include "frame/Provvisori.h"

#include "frame/MenuComandiClie.h"
#include "frame/MsgCom.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/Errore.h"
#include "suite/MenuClient.h"

FinestraAiuto* gFrmAiuto = nullptr;

int ConnessionePrimaria(const QString&, std::unique_ptr<GestConnessione>& pConn, QString& psNomeDb,
                        const QString&) {
    if (!pConn) {
        pConn = std::make_unique<GestConnessione>();
    }
    try {
        psNomeDb = pConn->ApriDb(gsNomeDbPar);
    } catch (const Errore& e) {
        MsgErrfrm();
        psNomeDb = QStringLiteral("Err: ") + QString::number(e.numero());
    }
    return 0;
}

QString PercorsoIniInstallazione() {
    return QStringLiteral("/etc/BrevixInst.ini");
}

void ImpostaParametriPrg() {}

void ChiudiCollegamenti() {
    gConn.reset();
    try {
        if (gMenuClient) {
            gMenuClient->Disconnetti();
        }
    } catch (...) {
    }
    gScMenu.reset();
}

void TerminaApplicazione(bool pbTermina) {
    if (pbTermina) {
        ChiudiCollegamenti();
    }
}
