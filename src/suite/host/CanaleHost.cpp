/*
 * Runs a newline-delimited message link over a QLocalSocket. Incoming bytes collect in m_buffer;
 * each complete line is decoded and either served through the handler as a request, or stored in
 * m_risposte as an answer matched by id against m_inAttesa. Requests are served from a queued
 * pompa call rather than inside readyRead, and Chiedi runs a local event loop, woken by Progresso,
 * that also processes lines as they arrive. m_occupato counts running serves and waits; Rilascia
 * only marks the link released, and the esci that brings the count to zero closes the socket and
 * schedules deletion.
 */
#include "suite/host/CanaleHost.h"

#include "suite/values/Errore.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLocalSocket>
#include <QMetaObject>
#include <new>

namespace {

// A line longer than this is no message of ours: the link is dropped rather than grown.
constexpr qsizetype kRigaMassima = 64 * 1024 * 1024;
// How long an answer may take to leave, when the other side does not read.
constexpr int kAttesaScrittura = 10000;
// What an unexpected failure inside a handler answers ("errore di automazione").
constexpr int kErroreAutomazione = 440;

Errore ErroreHostAssente(const QString& operazione) {
    return Errore(ErrHostNonAttivo, DescrizioneErrore(ErrHostNonAttivo), operazione);
}

}  // namespace

// The socket gets this object as its parent. Bytes already buffered before the connection would
// not raise readyRead again, so a queued datiPronti reads them.
CanaleHost::CanaleHost(QLocalSocket* socket, QObject* parent) : QObject(parent), m_socket(socket) {
    m_socket->setParent(this);
    connect(m_socket, &QLocalSocket::readyRead, this, &CanaleHost::datiPronti);
    connect(m_socket, &QLocalSocket::disconnected, this, [this] {
        emit Progresso();
        emit Scollegato();
    });
    if (m_socket->bytesAvailable() > 0) {
        QMetaObject::invokeMethod(this, &CanaleHost::datiPronti, Qt::QueuedConnection);
    }
}

CanaleHost::~CanaleHost() = default;

bool CanaleHost::Connesso() const {
    return m_socket->state() == QLocalSocket::ConnectedState;
}

void CanaleHost::datiPronti() {
    m_buffer += m_socket->readAll();
    // The link is dropped only when the buffer has no newline at all past the limit. A large
    // buffer that holds complete lines is kept.
    if (m_buffer.size() > kRigaMassima && !m_buffer.contains('\n')) {
        qWarning("host link: a line of more than %lld bytes, link dropped",
                 static_cast<long long>(kRigaMassima));
        m_buffer.clear();
        m_socket->abort();
    }
    // m_pompaPrevista keeps at most one queued pompa pending, however many readyRead signals
    // arrive.
    if (!m_pompaPrevista && m_buffer.contains('\n')) {
        m_pompaPrevista = true;
        QMetaObject::invokeMethod(this, &CanaleHost::pompa, Qt::QueuedConnection);
    }
    emit Progresso();
}

void CanaleHost::pompa() {
    m_pompaPrevista = false;
    entra();
    // Stops once the link is released, so no further requests are served on a closing link. The
    // entra/esci pair defers the close until this turn ends.
    while (!m_rilasciato && elaboraRiga()) {
    }
    esci();
}

bool CanaleHost::elaboraRiga() {
    // Reads the socket directly, because inside a nested wait this is called without going through
    // readyRead.
    if (m_socket->bytesAvailable() > 0) {
        m_buffer += m_socket->readAll();
    }
    const qsizetype fine = m_buffer.indexOf('\n');
    if (fine < 0) {
        return false;
    }
    // The line is taken without its newline, and a trailing '\r' is also removed. Blank lines are
    // skipped but still count as processed.
    QByteArray riga = m_buffer.left(fine);
    m_buffer.remove(0, fine + 1);
    if (riga.endsWith('\r')) {
        riga.chop(1);
    }
    if (riga.trimmed().isEmpty()) {
        return true;
    }
    auto m = DecodificaMessaggio(riga);
    if (!m) {
        // Not echoed: the line may carry a password.
        qWarning("host link: a message of %lld bytes not understood, ignored",
                 static_cast<long long>(riga.size()));
        return true;
    }
    if (m->richiesta()) {
        if (m_osservatore) {
            m_osservatore(Direzione::Ricevuto, *m, nullptr);
        }
        servi(*m);
        return true;
    }
    const auto it = m_inAttesa.find(m->id);
    if (m_osservatore) {
        m_osservatore(Direzione::Ricevuto, *m, it != m_inAttesa.end() ? &it->second : nullptr);
    }
    if (it == m_inAttesa.end()) {
        qWarning("host link: an answer to id %lld, never asked, ignored",
                 static_cast<long long>(m->id));
        return true;
    }
    m_inAttesa.erase(it);
    // The answer is stored, not returned. The Chiedi waiting for this id, possibly an outer one
    // with nested waits inside it, picks it up after Progresso wakes its loop.
    m_risposte[m->id] = std::move(*m);
    emit Progresso();
    return true;
}

void CanaleHost::servi(const MessaggioHost& richiesta) {
    entra();
    const Gestore gestore = m_gestore;  // the handler may replace it, or release this link
    MessaggioHost risposta;
    try {
        if (!gestore) {
            risposta = MessaggioHost::ErroreA(richiesta, ErrMembroMancante,
                                              DescrizioneErrore(ErrMembroMancante));
        } else {
            risposta = gestore(richiesta);
        }
    } catch (const Errore& e) {
        risposta = MessaggioHost::ErroreA(richiesta, e.numero(), e.descrizione());
    } catch (const std::bad_alloc&) {
        risposta = MessaggioHost::ErroreA(richiesta, ErrMemoria, DescrizioneErrore(ErrMemoria));
    } catch (const std::exception& e) {
        risposta =
            MessaggioHost::ErroreA(richiesta, kErroreAutomazione, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        risposta = MessaggioHost::ErroreA(richiesta, kErroreAutomazione, QString());
    }
    // A handler that returns a request instead of an answer is sent an empty answer. The id is set
    // to the request's id in every case.
    if (risposta.richiesta()) {
        risposta = MessaggioHost::RispostaA(richiesta, QString());
    }
    risposta.id = richiesta.id;
    scrivi(risposta, &richiesta);
    esci();
}

void CanaleHost::scrivi(const MessaggioHost& m, const MessaggioHost* richiesta) {
    if (m_osservatore) {
        m_osservatore(Direzione::Inviato, m, richiesta);
    }
    // The observer sees the message even when the link is down and nothing is written.
    if (!Connesso()) {
        return;
    }
    m_socket->write(CodificaMessaggio(m) + '\n');
    // Written out before the turn ends: a "fine" answered must reach the host even when the
    // process ends right after.
    m_socket->flush();
    const QDeadlineTimer scadenza(kAttesaScrittura);
    // kAttesaScrittura bounds the whole wait, not each waitForBytesWritten call.
    while (m_socket->bytesToWrite() > 0 && Connesso() && !scadenza.hasExpired()) {
        m_socket->waitForBytesWritten(static_cast<int>(scadenza.remainingTime()));
    }
}

MessaggioHost CanaleHost::Chiedi(MessaggioHost richiesta) {
    const QString operazione = richiesta.nome;
    if (m_rilasciato || !Connesso()) {
        throw ErroreHostAssente(operazione);
    }
    // Ids start at 1 and only grow for the life of the channel.
    richiesta.id = ++m_ultimoId;
    const qint64 id = richiesta.id;
    m_inAttesa[id] = richiesta;
    scrivi(richiesta, nullptr);
    entra();
    QEventLoop ciclo;
    connect(this, &CanaleHost::Progresso, &ciclo, &QEventLoop::quit);
    while (true) {
        // Checked first on each turn, because a nested elaboraRiga may already have stored this
        // answer.
        if (auto it = m_risposte.find(id); it != m_risposte.end()) {
            MessaggioHost risposta = std::move(it->second);
            m_risposte.erase(it);
            esci();
            return risposta;
        }
        if (elaboraRiga()) {
            continue;
        }
        if (!Connesso()) {
            m_inAttesa.erase(id);
            esci();
            throw ErroreHostAssente(operazione);
        }
        // The loop quits on any Progresso and then checks again. User input stays queued while it
        // runs.
        ciclo.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

void CanaleHost::Svuota() {
    // Up to 1000 non-blocking polls pull in whatever has already arrived, then every complete line
    // is processed.
    for (int i = 0; i < 1000 && Connesso() && m_socket->waitForReadyRead(0); ++i) {
    }
    entra();
    while (elaboraRiga()) {
    }
    esci();
}

void CanaleHost::Rilascia() {
    m_rilasciato = true;
    m_gestore = nullptr;
    // With nothing running, an empty entra/esci pair closes the link at once. Otherwise the last
    // running esci does it.
    if (m_occupato == 0) {
        entra();
        esci();
    }
}

void CanaleHost::esci() {
    // This is the only place the socket is closed and the object deleted. deleteLater defers the
    // deletion to the event loop, so callers further up the stack still run on a live object.
    if (--m_occupato == 0 && m_rilasciato) {
        ++m_occupato;                                           // closed once
        QObject::disconnect(m_socket, nullptr, this, nullptr);  // closed by this side, not lost
        m_socket->disconnectFromServer();
        deleteLater();
    }
}
