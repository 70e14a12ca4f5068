/*
 * Encodes and decodes the one-line JSON messages of the host link. MessaggioHost values are built
 * by the factory functions. Codifica turns them into an object with "id" plus one of call, event,
 * result, reply or error, and DecodificaMessaggio reads them back. The log form uses the same
 * encoder but hides password values; for a reply it looks at the request being answered to decide
 * whether the reply is secret.
 */
#include "suite/host/ProtocolloHost.h"

#include "suite/host/JsonHost.h"
#include "suite/values/Errore.h"

namespace {

// Already a JSON string with its quotes, so it replaces a whole value.
const QByteArray kAsterischi = QByteArrayLiteral("\"***\"");

// Whether the request is about a password, and from which argument on its values are secret.
// A call names its parameter or command first; an event carries its command third.
bool RichiestaSegreta(const MessaggioHost& r, qsizetype& primoSegreto) {
    // A password-like operation or event name makes every argument secret.
    if (NomeDiPassword(r.nome)) {
        primoSegreto = 0;
        return true;
    }
    // For example, a call named "LeggiParametro" with args {"DbPwd", ""} fails the test above but
    // matches on args[0], giving primoSegreto 2. Both of its arguments stay visible, and only the
    // reply to it is hidden.
    const qsizetype posNome = r.tipo == MessaggioHost::Tipo::Evento ? 2 : 0;
    if (posNome < static_cast<qsizetype>(r.args.size()) && r.args[posNome].isTesto() &&
        NomeDiPassword(r.args[posNome].testo())) {
        primoSegreto = r.tipo == MessaggioHost::Tipo::Evento ? 3 : 2;
        return true;
    }
    return false;
}

QByteArray Codifica(const MessaggioHost& m, bool perLog, const MessaggioHost* richiesta) {
    qsizetype primoSegreto = 0;
    const bool segreto =
        perLog && RichiestaSegreta(m.richiesta() || !richiesta ? m : *richiesta, primoSegreto);
    QByteArray out = "{\"id\":" + QByteArray::number(m.id);
    switch (m.tipo) {
        case MessaggioHost::Tipo::Chiamata:
        case MessaggioHost::Tipo::Evento: {
            out += m.tipo == MessaggioHost::Tipo::Chiamata ? ",\"call\":" : ",\"event\":";
            out += ScriviTestoJson(m.nome);
            out += ",\"args\":[";
            for (qsizetype i = 0; i < static_cast<qsizetype>(m.args.size()); ++i) {
                if (i > 0) {
                    out += ',';
                }
                // Empty, Null and empty texts are logged as they are, so only values that hold
                // something become "***".
                const bool nascosto = segreto && i >= primoSegreto && !m.args[i].isVuotoONull() &&
                                      !(m.args[i].isTesto() && m.args[i].testo().isEmpty());
                out += nascosto ? kAsterischi : ScriviJson(m.args[i], perLog);
            }
            out += ']';
            break;
        }
        case MessaggioHost::Tipo::Risultato:
        case MessaggioHost::Tipo::Risposta: {
            const QByteArray chiave =
                m.tipo == MessaggioHost::Tipo::Risultato ? ",\"result\":" : ",\"reply\":";
            // In an object result each member is judged by its own name, whatever the request was,
            // so {"DbPwd":"x"} is logged as {"DbPwd":"***"}.
            if (m.oggetto) {
                out += chiave + '{';
                bool primo = true;
                for (const auto& [nome, v] : *m.oggetto) {
                    out += primo ? "" : ",";
                    primo = false;
                    out += ScriviTestoJson(nome) + ':';
                    out += perLog && NomeDiPassword(nome) ? kAsterischi : ScriviJson(v, perLog);
                }
                out += '}';
            } else if (!m.valore.isEmpty()) {
                out += chiave + (segreto ? kAsterischi : ScriviJson(m.valore, perLog));
            }
            break;
        }
        case MessaggioHost::Tipo::Errore:
            // For the log, the error text also goes through connect-text masking.
            out += ",\"error\":{\"number\":" + QByteArray::number(m.numero) +
                   ",\"text\":" + ScriviJson(Variant(m.testo), perLog) + '}';
            break;
    }
    out += '}';
    return out;
}

}  // namespace

MessaggioHost MessaggioHost::Chiamata(const QString& operazione, Variant::Array args) {
    MessaggioHost m;
    m.tipo = Tipo::Chiamata;
    m.nome = operazione;
    m.args = std::move(args);
    return m;
}

MessaggioHost MessaggioHost::Evento(const QString& nome, Variant::Array args) {
    MessaggioHost m = Chiamata(nome, std::move(args));
    m.tipo = Tipo::Evento;
    return m;
}

// The id is copied so the answer can be matched to its request. An event gets a Risposta and
// anything else a Risultato.
MessaggioHost MessaggioHost::RispostaA(const MessaggioHost& richiesta, Variant valore) {
    MessaggioHost m;
    m.tipo = richiesta.tipo == Tipo::Evento ? Tipo::Risposta : Tipo::Risultato;
    m.id = richiesta.id;
    m.valore = std::move(valore);
    return m;
}

MessaggioHost MessaggioHost::ErroreA(const MessaggioHost& richiesta, int numero,
                                     const QString& testo) {
    MessaggioHost m;
    m.tipo = Tipo::Errore;
    m.id = richiesta.id;
    m.numero = numero;
    m.testo = testo;
    return m;
}

QByteArray CodificaMessaggio(const MessaggioHost& m) {
    return Codifica(m, false, nullptr);
}

QByteArray CodificaMessaggioPerLog(const MessaggioHost& m, const MessaggioHost* richiesta) {
    return Codifica(m, true, richiesta);
}

// The id must be a whole number of at least 1; "1.0" reads as a double and fails. call is checked
// before event, then error, then reply before result. A message with none of these decodes as a
// Risultato holding Empty.
std::optional<MessaggioHost> DecodificaMessaggio(QByteArrayView riga) {
    const auto nodo = LeggiJson(riga);
    if (!nodo || nodo->tipo != NodoJson::Tipo::Oggetto) {
        return std::nullopt;
    }
    const NodoJson* id = nodo->campo(u"id");
    if (!id || id->tipo != NodoJson::Tipo::Intero || id->intero < 1) {
        return std::nullopt;
    }
    MessaggioHost m;
    m.id = id->intero;
    try {
        const NodoJson* call = nodo->campo(u"call");
        const NodoJson* event = nodo->campo(u"event");
        if (call || event) {
            const NodoJson* nome = call ? call : event;
            const NodoJson* args = nodo->campo(u"args");
            if (nome->tipo != NodoJson::Tipo::Testo ||
                (args && args->tipo != NodoJson::Tipo::Array)) {
                return std::nullopt;
            }
            m.tipo = call ? MessaggioHost::Tipo::Chiamata : MessaggioHost::Tipo::Evento;
            m.nome = nome->testo;
            // args is optional. Converting it raises when an element is an object, and the catch
            // below turns that into no message.
            if (args) {
                m.args = args->valore().array();
            }
            return m;
        }
        if (const NodoJson* errore = nodo->campo(u"error")) {
            const NodoJson* numero = errore->campo(u"number");
            const NodoJson* testo = errore->campo(u"text");
            // The number is required and must be whole. The text is optional, and anything but a
            // string reads as empty.
            if (!numero || numero->tipo != NodoJson::Tipo::Intero) {
                return std::nullopt;
            }
            m.tipo = MessaggioHost::Tipo::Errore;
            m.numero = static_cast<int>(numero->intero);
            m.testo = testo && testo->tipo == NodoJson::Tipo::Testo ? testo->testo : QString();
            return m;
        }
        const NodoJson* reply = nodo->campo(u"reply");
        const NodoJson* result = nodo->campo(u"result");
        m.tipo = reply ? MessaggioHost::Tipo::Risposta : MessaggioHost::Tipo::Risultato;
        const NodoJson* valore = reply ? reply : result;
        // An object result becomes named members, each converted on its own, so an object nested
        // inside a member still fails.
        if (valore && valore->tipo == NodoJson::Tipo::Oggetto) {
            m.oggetto.emplace();
            for (const auto& [n, v] : valore->campi) {
                m.oggetto->emplace_back(n, v.valore());
            }
        } else if (valore) {
            m.valore = valore->valore();
        }
        return m;
    } catch (const Errore&) {
        return std::nullopt;  // an object where a value belongs
    }
}

// A case-insensitive substring test, so "DbSqlPubPWD", "Password" and "pwdAdmin" all match.
bool NomeDiPassword(const QString& nome) {
    return nome.contains(u"pwd", Qt::CaseInsensitive) ||
           nome.contains(u"password", Qt::CaseInsensitive);
}
