/*
 * Holds the menu host's client, made by the creator a test set or by CreaMenuClient. On taking a
 * client it installs a handler that records the command, then runs it through EseguiComandoMenu.
 * Every error is turned into an empty answer and an error box. Swapping or releasing the client
 * first detaches the handler from the old client and clears gMenuClient when it points there.
 */
#include "frame/MenuComandiClie.h"

#include "frame/Agganci.h"
#include "frame/MsgCom.h"
#include "frame/StatoFrame.h"
#include "suite/host/MenuClient.h"
#include "suite/host/MenuClientSocket.h"

std::unique_ptr<scMenuComandiClie> gScMenu;

namespace {

// Empty until ImpostaCreatore sets one, which leaves CreaMenuClient as the default.
scMenuComandiClie::Creatore& CreatoreImpostato() {
    static scMenuComandiClie::Creatore creatore;
    return creatore;
}

QString TestoParametro(const Variant& pv) {
    try {
        if (pv.isArray()) {
            // An empty array gives "", otherwise element 0's text.
            return pv.array().empty() ? QString() : pv.array().front().testo();
        }
        return pv.testo();
    } catch (...) {
        return QString();  // an array inside the array: no text to keep
    }
}

}  // namespace

scMenuComandiClie::scMenuComandiClie() {
    // Copied so that a creator replaced during creation does not affect this call.
    const Creatore creatore = CreatoreImpostato();
    ogMenuClient(creatore ? creatore() : std::shared_ptr<MenuClient>(CreaMenuClient()));
}

scMenuComandiClie::~scMenuComandiClie() {
    ogMenuClient(nullptr);
}

void scMenuComandiClie::ogMenuClient(std::shared_ptr<MenuClient> pgClient) {
    // The old client loses its handler first, so it can no longer call into this holder.
    if (mgMenuClient) {
        mgMenuClient->ImpostaGestoreComando({});
        if (gMenuClient == mgMenuClient.get()) {
            gMenuClient = nullptr;
        }
    }
    mgMenuClient = std::move(pgClient);
    if (mgMenuClient) {
        mgMenuClient->ImpostaGestoreComando([this](const QString& idMenu, const QString& keySec,
                                                   const QString& comando, const Variant& param) {
            Variant risposta = QString();
            // "fine" may release this holder: nothing of it is used after the handler.
            mgMenuClient_EseguiComando(idMenu, keySec, comando, param, risposta);
            return risposta;
        });
    }
}

scMenuComandiClie::Creatore scMenuComandiClie::ImpostaCreatore(Creatore creatore) {
    // Swapped in place, so the argument now holds the previous creator, which is returned.
    std::swap(CreatoreImpostato(), creatore);
    return creatore;
}

void scMenuComandiClie::mgMenuClient_EseguiComando(const QString& psIdMenu, const QString& psKeySec,
                                                   const QString& psCom, const Variant& pvParam,
                                                   Variant& pvRitComando) {
    // Recorded before running, so the hook can read them even when the command fails.
    m_ultCom = psCom;
    m_ultParam = TestoParametro(pvParam);
    m_ultParamVar = pvParam;
    try {
        EseguiComandoMenu(psIdMenu, psKeySec, psCom, pvParam, pvRitComando);
    } catch (...) {
        // The host always gets its answer; the user is told what went wrong.
        pvRitComando = QString();
        // An error box that fails itself is swallowed too, so nothing leaves the host's handler.
        try {
            MsgErrfrm();
        } catch (...) {
        }
    }
}
