#pragma once

#include "suite/values/Variant.h"

#include <QString>
#include <functional>
#include <memory>

class MenuClient;

// The holder of the link to the menu host: it owns the host's client and receives the host's
// command event, which it hands to the program's hook EseguiComandoMenu (frame/Agganci.h). No
// error leaves the event: a command that fails answers "" after an error box.
class scMenuComandiClie {
public:
    // Who creates the client: CreaMenuClient() (the host named by MENUHOST_SOCKET) unless a
    // test set another.
    using Creatore = std::function<std::shared_ptr<MenuClient>()>;

    // Creates the client (raises 5 when no host answers) and becomes its command receiver.
    scMenuComandiClie();
    // Releases the client; gMenuClient no longer refers to it.
    ~scMenuComandiClie();
    scMenuComandiClie(const scMenuComandiClie&) = delete;
    scMenuComandiClie& operator=(const scMenuComandiClie&) = delete;

    MenuClient* ogMenuClient() const { return mgMenuClient.get(); }
    void ogMenuClient(std::shared_ptr<MenuClient> pgClient);

    // The last command received, its parameter as text (element 0 of an array) and as sent.
    const QString& UltCom() const { return m_ultCom; }
    void UltCom(const QString& ps) { m_ultCom = ps; }
    const QString& UltParam() const { return m_ultParam; }
    void UltParam(const QString& ps) { m_ultParam = ps; }
    const Variant& UltParamVar() const { return m_ultParamVar; }
    void UltParamVar(const Variant& pv) { m_ultParamVar = pv; }

    // Sets who creates the clients; returns the one it replaces.
    static Creatore ImpostaCreatore(Creatore creatore);

private:
    void mgMenuClient_EseguiComando(const QString& psIdMenu, const QString& psKeySec,
                                    const QString& psCom, const Variant& pvParam,
                                    Variant& pvRitComando);

    std::shared_ptr<MenuClient> mgMenuClient;
    QString m_ultCom;
    QString m_ultParam;
    Variant m_ultParamVar;
};

// The holder, from start-up until the close releases it.
extern std::unique_ptr<scMenuComandiClie> gScMenu;
