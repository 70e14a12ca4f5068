#pragma once

#include "suite/host/ProtocolloHost.h"

#include <QByteArray>
#include <QObject>
#include <functional>
#include <map>

class QLocalSocket;

// One end of the host link over a connected local socket, the same for the program and the
// host: it numbers what it sends, matches answers by id, and serves the other side's requests
// in the order they arrive, also while it waits for an answer of its own.
//
// A request is served outside the socket's readyRead signal (Qt does not emit it again while a
// slot of it runs), so a handler may itself ask and wait, or open a modal window.
class CanaleHost : public QObject {
    Q_OBJECT

public:
    enum class Direzione { Ricevuto, Inviato };
    // Serves a call or an event and returns its answer (built with MessaggioHost::RispostaA or
    // ErroreA). An exception becomes an error answer.
    using Gestore = std::function<MessaggioHost(const MessaggioHost& richiesta)>;
    // Sees every message; `richiesta` is the request an answer answers, when known.
    using Osservatore =
        std::function<void(Direzione, const MessaggioHost& m, const MessaggioHost* richiesta)>;

    // Takes the socket over.
    explicit CanaleHost(QLocalSocket* socket, QObject* parent = nullptr);
    ~CanaleHost() override;

    void ImpostaGestore(Gestore gestore) { m_gestore = std::move(gestore); }
    void ImpostaOsservatore(Osservatore osservatore) { m_osservatore = std::move(osservatore); }

    bool Connesso() const;

    // Sends a call or an event and waits for its answer in a local event loop that serves the
    // other side's requests but no user input. Raises 5 when the link is down or drops before
    // the answer comes.
    MessaggioHost Chiedi(MessaggioHost richiesta);

    // Serves at once what the other side has already sent (for a peer that has ended).
    void Svuota();

    // Closes the link and deletes the object, once no request of the other side and no wait
    // of this side is running any more: an answer in preparation is still written first.
    void Rilascia();

signals:
    void Scollegato();
    // Data arrived, an answer was stored or the link dropped: waits look again.
    void Progresso();

private:
    void datiPronti();
    void pompa();
    bool elaboraRiga();
    void servi(const MessaggioHost& richiesta);
    void scrivi(const MessaggioHost& m, const MessaggioHost* richiesta);
    void entra() { ++m_occupato; }
    void esci();

    QLocalSocket* m_socket;
    QByteArray m_buffer;
    qint64 m_ultimoId = 0;
    std::map<qint64, MessaggioHost> m_inAttesa;  // requests sent, by id
    std::map<qint64, MessaggioHost> m_risposte;  // answers come, by id
    Gestore m_gestore;
    Osservatore m_osservatore;
    bool m_pompaPrevista = false;
    int m_occupato = 0;  // requests being served and waits running
    bool m_rilasciato = false;
};
