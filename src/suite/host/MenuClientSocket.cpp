/*
 * Implements the menu client over a local socket wrapped in a CanaleHost. The constructor
 * connects, checks that the peer runs as this user and hands the socket to the channel. Every host
 * operation then goes through chiama, which sends a named call with its arguments and turns an
 * error reply into a thrown Errore. Some go through valore instead, which does the same and also
 * refuses an object result. In the other direction, servi answers the channel's incoming requests
 * and passes EseguiComando events to the handler set on MenuClient.
 */
#include "suite/host/MenuClientSocket.h"

#include "suite/host/CanaleHost.h"
#include "suite/values/Errore.h"

#include <QLocalSocket>

namespace {

// A local socket either answers at once or not at all; this only bounds a full backlog.
constexpr int kAttesaConnessione = 5000;

// The only event name servi accepts; any other name gets an error reply.
const QString kEventoComando = QStringLiteral("EseguiComando");

// A missing argument reads as empty text, so a short event still reaches the handler.
QString Testo(const Variant::Array& args, size_t i) {
    return i < args.size() ? args[i].testo() : QString();
}

}  // namespace

MenuClientSocket::MenuClientSocket(const QString& percorsoSocket,
                                   const LettoreUidPeer& lettoreUid) {
    const QString origine = QStringLiteral("MenuClient");
    if (percorsoSocket.isEmpty()) {
        SollevaErrore(ErrHostNonAttivo, origine);
    }
    // Owned here until the checks pass, so a throw before the release destroys the socket and its
    // connection with it.
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(percorsoSocket);
    if (!socket->waitForConnected(kAttesaConnessione)) {
        SollevaErrore(ErrHostNonAttivo, origine);
    }
    // The host hands out passwords and commands: only a host of this same user is one.
    if (!PeerStessoUtente(socket->socketDescriptor(), lettoreUid)) {
        socket->abort();
        throw Errore(ErrHostNonAttivo,
                     QStringLiteral("Il collegamento col menu appartiene a un altro utente"),
                     origine);
    }
    // The channel takes over the socket. m_canale is a QPointer, so it reads as null once the
    // channel object is gone, and chiama then raises ErrHostNonAttivo instead of using it.
    m_canale = new CanaleHost(socket.release());
    // Requests from the host reach servi through this handler, which captures this client.
    m_canale->ImpostaGestore([this](const MessaggioHost& r) { return servi(r); });
}

MenuClientSocket::~MenuClientSocket() {
    if (m_canale) {
        m_canale->Rilascia();
    }
}

bool MenuClientSocket::Connesso() const {
    return m_canale && m_canale->Connesso();
}

// With no channel the action is dropped. The channel is the connection's context, so the
// connection goes away with it, and SingleShotConnection runs the action at most once.
void MenuClientSocket::AllaChiusuraHost(std::function<void()> azione) {
    if (m_canale) {
        QObject::connect(m_canale, &CanaleHost::Scollegato, m_canale, std::move(azione),
                         Qt::SingleShotConnection);
    }
}

MessaggioHost MenuClientSocket::chiama(const QString& operazione, Variant::Array args) {
    if (!m_canale) {
        SollevaErrore(ErrHostNonAttivo, operazione);
    }
    MessaggioHost risposta = m_canale->Chiedi(MessaggioHost::Chiamata(operazione, std::move(args)));
    // The host's own error text is used when it sends one; an empty text is replaced by the
    // standard description of the number.
    if (risposta.tipo == MessaggioHost::Tipo::Errore) {
        throw Errore(risposta.numero,
                     risposta.testo.isEmpty() ? DescrizioneErrore(risposta.numero) : risposta.testo,
                     operazione);
    }
    return risposta;
}

Variant MenuClientSocket::valore(const QString& operazione, Variant::Array args) {
    MessaggioHost r = chiama(operazione, std::move(args));
    if (r.oggetto) {
        SollevaErrore(ErrTipo, operazione);
    }
    return std::move(r.valore);
}

// Any request other than an EseguiComando event is answered with a missing-member error instead of
// being ignored. The arguments are idMenu, keySec and the command, then an optional parameter that
// stays Empty when the host sent only three.
MessaggioHost MenuClientSocket::servi(const MessaggioHost& richiesta) {
    if (richiesta.tipo != MessaggioHost::Tipo::Evento || richiesta.nome != kEventoComando) {
        return MessaggioHost::ErroreA(richiesta, ErrMembroMancante,
                                      DescrizioneErrore(ErrMembroMancante));
    }
    const Variant::Array& a = richiesta.args;
    const Variant param = a.size() > 3 ? a[3] : Variant();
    // Nothing of this object is used once the handler returns: "fine" may have released it.
    return MessaggioHost::RispostaA(richiesta,
                                    EseguiComando(Testo(a, 0), Testo(a, 1), Testo(a, 2), param));
}

void MenuClientSocket::PortaInPrimoPiano(const QString& destinatario) {
    chiama(QStringLiteral("PortaInPrimoPiano"), {destinatario});
}

void MenuClientSocket::Disconnetti() {
    chiama(QStringLiteral("Disconnetti"), {});
}

void MenuClientSocket::Registra(const QString& idMenu, const QString& keyPrg,
                                const QString& keySec) {
    chiama(QStringLiteral("Registra"), {idMenu, keyPrg, keySec});
}

void MenuClientSocket::LanciaProgramma(const QString& key, const QString& keySec,
                                       const QString& param) {
    chiama(QStringLiteral("LanciaProgramma"), {key, keySec, param});
}

Variant MenuClientSocket::InviaComando(const QString& comando, const QString& destinatario,
                                       const std::optional<Variant>& param) {
    Variant::Array args{comando, destinatario};
    // An Empty parameter is sent like no parameter, and the call then has just two arguments.
    if (param && !param->isEmpty()) {
        args.push_back(*param);
    }
    return valore(QStringLiteral("InviaComando"), std::move(args));
}

void MenuClientSocket::InviaPassaA(const QString& caption, const QString& nome,
                                   const QString& keySec) {
    chiama(QStringLiteral("InviaPassaA"), {caption, nome, keySec});
}

Data MenuClientSocket::DataLavoro() {
    const QString operazione = QStringLiteral("DataLavoro");
    const Variant v = valore(operazione, {});
    // The host may answer with a date or with a text. A text that Data::daTesto cannot read, or a
    // value of any other type, raises ErrTipo.
    if (v.tipo() == Variant::Tipo::Data) {
        return v.data();
    }
    const auto d = v.isTesto() ? Data::daTesto(v.testo()) : std::nullopt;
    if (!d) {
        SollevaErrore(ErrTipo, operazione);
    }
    return *d;
}

QString MenuClientSocket::FileIni() {
    return valore(QStringLiteral("FileIni"), {}).testo();
}

ParametriLancio MenuClientSocket::ParametriLancio() {
    const QString operazione = QStringLiteral("ParametriLancio");
    const MessaggioHost r = chiama(operazione, {});
    // This call must return an object; a plain value raises ErrTipo.
    if (!r.oggetto) {
        SollevaErrore(ErrTipo, operazione);
    }
    ::ParametriLancio p;
    const std::pair<QString, QString*> membri[] = {
        {QStringLiteral("osParam"), &p.osParam},
        {QStringLiteral("osChiLancia"), &p.osChiLancia},
        {QStringLiteral("osKeySecLancia"), &p.osKeySecLancia},
        {QStringLiteral("osParamLancia"), &p.osParamLancia},
        {QStringLiteral("osTipoForm"), &p.osTipoForm},
    };
    // Members are matched by exact name. Unknown names are ignored, missing ones stay empty, and
    // with a repeated name the last one written wins.
    for (const auto& [nome, v] : *r.oggetto) {
        for (const auto& [membro, destinazione] : membri) {
            if (nome == membro) {
                *destinazione = v.testo();
            }
        }
    }
    return p;
}

QString MenuClientSocket::NomeTerminale() {
    return valore(QStringLiteral("NomeTerminale"), {}).testo();
}

QString MenuClientSocket::Utente() {
    return valore(QStringLiteral("Utente"), {}).testo();
}

void MenuClientSocket::Attiva(const QString& keySec) {
    chiama(QStringLiteral("Attiva"), {keySec});
}

void MenuClientSocket::RilasciaChiaveSec(const QString& keySec) {
    chiama(QStringLiteral("RilasciaChiaveSec"), {keySec});
}

Variant MenuClientSocket::LeggiParametro(const QString& nome) {
    // An empty text is sent as a second argument after the name.
    return valore(QStringLiteral("LeggiParametro"), {nome, QString()});
}

std::unique_ptr<MenuClient> CreaMenuClient() {
    // An unset variable yields an empty path, which the constructor rejects with ErrHostNonAttivo.
    return std::make_unique<MenuClientSocket>(qEnvironmentVariable(kVariabileSocketHost));
}
