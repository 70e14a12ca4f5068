#pragma once

#include "suite/host/MenuClient.h"
#include "suite/host/ProtocolloHost.h"
#include "suite/host/SocketHost.h"

#include <QPointer>
#include <functional>
#include <memory>

class CanaleHost;

// The menu host's client over the host's local socket. Calls wait for their answer in a local
// event loop that serves the host's commands but no user input; the host's EseguiComando
// events reach the handler on the Qt event loop, also while a modal window is open, and the
// reply is written out before the handler's turn ends.
class MenuClientSocket : public MenuClient {
public:
    // Connects to the host's socket. Raises 5 when nothing answers there, or when the process
    // at the other end runs under another user (`lettoreUid` tells who it is).
    explicit MenuClientSocket(const QString& percorsoSocket,
                              const LettoreUidPeer& lettoreUid = UidPeer);
    // Closes the link; when this happens inside a command's handler, the reply is still
    // written first.
    ~MenuClientSocket() override;

    void PortaInPrimoPiano(const QString& destinatario) override;
    void Disconnetti() override;
    void Registra(const QString& idMenu, const QString& keyPrg, const QString& keySec) override;
    void LanciaProgramma(const QString& key, const QString& keySec, const QString& param) override;
    Variant InviaComando(const QString& comando, const QString& destinatario,
                         const std::optional<Variant>& param = std::nullopt) override;
    void InviaPassaA(const QString& caption, const QString& nome, const QString& keySec) override;
    Data DataLavoro() override;
    QString FileIni() override;
    ::ParametriLancio ParametriLancio() override;
    QString NomeTerminale() override;
    QString Utente() override;
    void Attiva(const QString& keySec) override;
    void RilasciaChiaveSec(const QString& keySec) override;
    Variant LeggiParametro(const QString& nome) override;

    // True while the host is at the other end.
    bool Connesso() const;
    // Called once when the host closes the link or its process ends.
    void AllaChiusuraHost(std::function<void()> azione);

private:
    MessaggioHost chiama(const QString& operazione, Variant::Array args);
    Variant valore(const QString& operazione, Variant::Array args);
    MessaggioHost servi(const MessaggioHost& richiesta);

    QPointer<CanaleHost> m_canale;
};

// The variable that names the host's socket in the program's environment.
inline constexpr char kVariabileSocketHost[] = "MENUHOST_SOCKET";

// The program's client of the host named by MENUHOST_SOCKET. Raises 5 when the variable is
// missing or empty, or when no host of this user answers there.
std::unique_ptr<MenuClient> CreaMenuClient();
