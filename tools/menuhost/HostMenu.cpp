/*
 * Starts one program and answers its host calls from the host file over a local socket whose path
 * the program gets in its environment. Each connection from the same user becomes a CanaleHost
 * answered by rispondi. The channel that last sent Registra receives the commands typed on
 * standard input. Typed lines queue in m_comandi, and eseguiComandi sends them one at a time,
 * holding program commands until a program has registered; "set" lines change host file values
 * instead. When the program ends, its channels are flushed, EXIT and its code are printed, and the
 * application quits with that code.
 */
#include "HostMenu.h"

#include "suite/host/JsonHost.h"
#include "suite/host/MenuClient.h"
#include "suite/host/MenuClientSocket.h"
#include "suite/host/SocketHost.h"
#include "suite/values/Errore.h"
#include "suite/values/Numeri.h"

#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

const QString kHost = QStringLiteral("Host");
const QString kParametri = QStringLiteral("Parametri");
const QString kPersonal = QStringLiteral("Personal");
const QString kChiediPwdSql = QStringLiteral("ChiediPwdSql");

void Scrivi(const QByteArray& riga, FILE* dove = stdout) {
    std::fwrite(riga.constData(), 1, static_cast<size_t>(riga.size()), dove);
    std::fflush(dove);
}

void Avviso(const QString& testo) {
    Scrivi(QByteArrayLiteral("menuhost: ") + testo.toUtf8() + '\n', stderr);
}

// Uses the password-database name of the effective user, or the USER variable when there is no
// entry or name; this is what Utente answers when [Host] Utente is absent.
QString AccountSistema() {
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) {
        return QString::fromLocal8Bit(pw->pw_name);
    }
    return qEnvironmentVariable("USER");
}

bool Uguale(const QString& a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The commands the program carries out (any other it answers with an empty reply).
const QStringList kComandiProgramma = {
    QStringLiteral("fine"),           QStringLiteral("esiste"),     QStringLiteral("ritornoa"),
    QStringLiteral("attiva"),         QStringLiteral("preppassaa"), QStringLiteral("passaa"),
    QStringLiteral("keyprgprim"),     QStringLiteral("keyprgsec"),  QStringLiteral("paramprgclie"),
    QStringLiteral("comandoprgclie"), QStringLiteral("FEInvio"),    QStringLiteral("FEAttesa")};

// Only a space separates, so a tab stays inside the first word.
QString PrimaParola(const QString& riga) {
    const qsizetype spazio = riga.indexOf(u' ');
    return spazio < 0 ? riga : riga.left(spazio);
}

// "set" in any case ("SET a.b=1" too) marks a host setting, which is never sent to the program.
bool Impostazione(const QString& riga) {
    return Uguale(PrimaParola(riga), u"set");
}

}  // namespace

HostMenu::HostMenu(const QString& fileHost, const QString& programma, bool protocollo)
    : m_file(fileHost), m_protocollo(protocollo) {
    // [Host] Programma is resolved against the host file's folder. A program given on the command
    // line replaces it and is made absolute from the current directory.
    const QString daFile = m_file.percorso(m_file.leggi(kHost, u"Programma"));
    m_programma = programma.isEmpty() ? daFile : QFileInfo(programma).absoluteFilePath();
    connect(&m_server, &QLocalServer::newConnection, this, &HostMenu::nuovaConnessione);
    connect(&m_processo, &QProcess::finished, this, &HostMenu::programmaFinito);
}

HostMenu::~HostMenu() {
    m_server.close();
    RimuoviPercorsoSocketHost(m_percorsoSocket);
}

bool HostMenu::Avvia() {
    if (m_programma.isEmpty()) {
        Avviso(QStringLiteral("nessun programma da avviare ([Host] Programma o PROGRAM)"));
        return false;
    }
    try {
        m_percorsoSocket = CreaPercorsoSocketHost();
    } catch (const Errore& e) {
        Avviso(e.descrizione());
        return false;
    }
    // The socket is limited to the current user; nuovaConnessione also checks each peer.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_percorsoSocket)) {
        Avviso(QStringLiteral("impossibile aprire %1: %2")
                   .arg(m_percorsoSocket, m_server.errorString()));
        return false;
    }

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The program finds the host through this variable, so it must be in the environment before
    // start().
    ambiente.insert(QString::fromLatin1(kVariabileSocketHost), m_percorsoSocket);
    m_processo.setProcessEnvironment(ambiente);
    m_processo.setProgram(m_programma);
    // Each /NAME: field of RigaComando becomes one argument, so blanks inside a field do not split
    // it.
    m_processo.setArguments(DividiRigaComando(m_file.leggi(kHost, u"RigaComando")));
    m_processo.setWorkingDirectory(m_file.cartella());
    // The program's output and errors go straight to menuhost's own streams.
    m_processo.setProcessChannelMode(QProcess::ForwardedChannels);
    m_processo.start();
    if (!m_processo.waitForStarted()) {
        Avviso(QStringLiteral("impossibile avviare %1: %2")
                   .arg(m_programma, m_processo.errorString()));
        return false;
    }
    m_processo.closeWriteChannel();  // standard input carries the host's commands, not its

    // A notifier on standard input keeps the event loop serving the socket while it waits for
    // typed lines.
    m_ingresso = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_ingresso, &QSocketNotifier::activated, this, &HostMenu::leggiIngresso);
    return true;
}

void HostMenu::nuovaConnessione() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // Only a program of this same user may read the parameters, passwords included.
        if (!PeerStessoUtente(socket->socketDescriptor())) {
            Avviso(QStringLiteral("collegamento rifiutato: il processo è di un altro utente"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The channel is a child of the host. It joins m_canali only when it sends Registra.
        auto* canale = new CanaleHost(socket, this);
        canale->ImpostaGestore(
            [this, canale](const MessaggioHost& c) { return rispondi(c, canale); });
        if (m_protocollo) {
            canale->ImpostaOsservatore([this](CanaleHost::Direzione d, const MessaggioHost& m,
                                              const MessaggioHost* r) { stampa(d, m, r); });
        }
    }
}

// Searches from the latest registration back, skipping deleted (null) or disconnected channels, so
// commands fall back to an earlier program that is still connected.
CanaleHost* HostMenu::canaleAttivo() const {
    for (auto it = m_canali.crbegin(); it != m_canali.crend(); ++it) {
        if (*it && (*it)->Connesso()) {
            return *it;
        }
    }
    return nullptr;
}

void HostMenu::stampa(CanaleHost::Direzione direzione, const MessaggioHost& m,
                      const MessaggioHost* richiesta) {
    Scrivi((direzione == CanaleHost::Direzione::Ricevuto ? "<- " : "-> ") +
           CodificaMessaggioPerLog(m, richiesta) + '\n');
}

// An [Errori] entry replaces the normal reply. "Nome.PrimoArgomento" is tried before "Nome". A
// value of "5 Non trovato" gives error 5 with that text, while "5" alone takes
// DescrizioneErrore(5). A value without a leading number is warned about and skipped, so the plain
// key may still apply.
std::optional<MessaggioHost> HostMenu::erroreScritto(const MessaggioHost& c) const {
    QStringList chiavi;
    if (!c.args.empty() && c.args.front().isTesto()) {
        chiavi << c.nome + u'.' + c.args.front().testo();
    }
    chiavi << c.nome;
    for (const QString& chiave : chiavi) {
        const auto scritto = m_file.valore(u"Errori", chiave);
        if (!scritto) {
            continue;
        }
        const QString t = scritto->trimmed();
        const qsizetype spazio = t.indexOf(u' ');
        bool ok = false;
        const int numero = t.left(spazio < 0 ? t.size() : spazio).toInt(&ok);
        if (!ok) {
            Avviso(QStringLiteral("[Errori] %1: manca il numero dell'errore").arg(chiave));
            continue;
        }
        const QString testo = spazio < 0 ? QString() : t.mid(spazio + 1).trimmed();
        return MessaggioHost::ErroreA(c, numero,
                                      testo.isEmpty() ? DescrizioneErrore(numero) : testo);
    }
    return std::nullopt;
}

MessaggioHost HostMenu::rispondi(const MessaggioHost& c, CanaleHost* canale) {
    // Only calls are answered; any other message type gets the missing-member error.
    if (c.tipo != MessaggioHost::Tipo::Chiamata) {
        return MessaggioHost::ErroreA(c, ErrMembroMancante, DescrizioneErrore(ErrMembroMancante));
    }
    if (auto errore = erroreScritto(c)) {
        return *errore;
    }
    // A missing argument reads as empty text.
    auto arg = [&c](size_t i) { return i < c.args.size() ? c.args[i].testo() : QString(); };
    const QString& op = c.nome;
    if (op == u"Registra") {
        // Commands go to a program once it has registered.
        m_idMenu = arg(0);
        m_keySec = arg(2);
        // Removing first keeps a channel once and moves a re-registering one to the end. The
        // queued eseguiComandi runs after this reply and releases commands held while no program
        // was registered.
        m_canali.removeAll(canale);
        m_canali << canale;
        QMetaObject::invokeMethod(this, &HostMenu::eseguiComandi, Qt::QueuedConnection);
        return MessaggioHost::RispostaA(c, {});
    }
    // These calls are acknowledged with an empty reply and change nothing here.
    for (const char16_t* senzaRisultato : {u"PortaInPrimoPiano", u"Disconnetti", u"LanciaProgramma",
                                           u"InviaPassaA", u"Attiva", u"RilasciaChiaveSec"}) {
        if (op == senzaRisultato) {
            return MessaggioHost::RispostaA(c, {});
        }
    }
    if (op == u"InviaComando") {
        // The configured login is copied into [Parametri] first, so later parameter reads see it.
        // The reply still comes from [Risposte] like any command.
        if (Uguale(arg(0), kChiediPwdSql)) {
            chiediPwdSql();
        }
        return MessaggioHost::RispostaA(c, rispostaComando(arg(0)));
    }
    if (op == u"LeggiParametro") {
        return MessaggioHost::RispostaA(c, leggiParametro(arg(0)));
    }
    if (op == u"DataLavoro") {
        // Empty means today's date. Otherwise the written date must parse and is answered in ISO
        // form, or a type error is returned.
        const QString scritta = m_file.leggi(kHost, u"DataLavoro").trimmed();
        if (scritta.isEmpty()) {
            return MessaggioHost::RispostaA(c, QDate::currentDate().toString(Qt::ISODate));
        }
        const auto data = Data::daTesto(scritta);
        if (!data) {
            return MessaggioHost::ErroreA(c, ErrTipo, QStringLiteral("DataLavoro non valida"));
        }
        return MessaggioHost::RispostaA(c, data->testoIso());
    }
    if (op == u"FileIni") {
        // Resolved against the host file's folder; an absent FileIni stays empty.
        return MessaggioHost::RispostaA(c, m_file.percorso(m_file.leggi(kHost, u"FileIni")));
    }
    if (op == u"NomeTerminale") {
        return MessaggioHost::RispostaA(
            c, m_file.leggi(kHost, u"Terminale", QSysInfo::machineHostName()));
    }
    if (op == u"Utente") {
        return MessaggioHost::RispostaA(c, m_file.leggi(kHost, u"Utente", AccountSistema()));
    }
    if (op == u"ParametriLancio") {
        // The reply is an object with the five [Lancio] names in this order, each empty when
        // absent.
        MessaggioHost r = MessaggioHost::RispostaA(c, {});
        r.oggetto.emplace();
        for (const char16_t* nome :
             {u"osParam", u"osChiLancia", u"osKeySecLancia", u"osParamLancia", u"osTipoForm"}) {
            r.oggetto->emplace_back(QString::fromUtf16(nome), m_file.leggi(u"Lancio", nome));
        }
        return r;
    }
    return MessaggioHost::ErroreA(c, ErrMembroMancante, DescrizioneErrore(ErrMembroMancante));
}

Variant HostMenu::leggiParametro(const QString& nome) {
    if (Uguale(nome, kChiediPwdSql)) {
        chiediPwdSql();
    }
    const QString prefisso = kPersonal + u'.';
    // "Personal.Ditta.Nome" (prefix in any case) reads key "Ditta.Nome" of [Personal] and answers
    // kMarcaPersonalMancante when absent. Any other name reads [Parametri] and answers empty text
    // when absent.
    if (nome.startsWith(prefisso, Qt::CaseInsensitive)) {
        return m_file.leggi(kPersonal, QStringView(nome).mid(prefisso.size()),
                            kMarcaPersonalMancante);
    }
    return m_file.leggi(kParametri, nome);
}

// The real host asks the user for the SQL login; this one takes what the user would type from
// [Parametri] "ChiediPwdSql.SqlLogin" and "ChiediPwdSql.SqlPwd", when present.
void HostMenu::chiediPwdSql() {
    // Only present entries are copied, so one may be set without clearing the other.
    for (const QString& chiave : {QStringLiteral("SqlLogin"), QStringLiteral("SqlPwd")}) {
        if (const auto nuovo = m_file.valore(kParametri, kChiediPwdSql + u'.' + chiave)) {
            m_file.imposta(kParametri, chiave, *nuovo);
        }
    }
}

// No [Risposte] entry means an empty text. An entry that parses as a non-object JSON value is
// returned as that value (3 as a number, "\"x\"" as the text x). Objects, unparsable text and
// values whose conversion throws fall back to the raw text.
Variant HostMenu::rispostaComando(const QString& comando) const {
    const auto scritta = m_file.valore(u"Risposte", comando);
    if (!scritta) {
        return QString();
    }
    const auto json = LeggiJson(scritta->toUtf8());
    if (json && json->tipo != NodoJson::Tipo::Oggetto) {
        try {
            return json->valore();
        } catch (const Errore&) {
        }
    }
    return *scritta;  // not JSON: the text itself
}

void HostMenu::leggiIngresso() {
    char buffer[4096];
    // Reads whatever is available, which may end mid-line. Partial text stays in m_bufferIngresso
    // until its newline arrives.
    const ssize_t letti = ::read(STDIN_FILENO, buffer, sizeof(buffer));
    // Nothing was read, so the next activation simply tries again.
    if (letti < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    if (letti <= 0) {
        m_ingresso->setEnabled(false);  // end of input: the host goes on serving the program
        // Text after the last newline still counts as a final command.
        if (!m_bufferIngresso.trimmed().isEmpty()) {
            m_comandi << QString::fromUtf8(m_bufferIngresso);
        }
        m_bufferIngresso.clear();
    } else {
        m_bufferIngresso.append(buffer, letti);
        qsizetype fine = 0;
        // Each complete line is queued; a trailing "\r" is removed later by the trim in
        // eseguiComandi.
        while ((fine = m_bufferIngresso.indexOf('\n')) >= 0) {
            m_comandi << QString::fromUtf8(m_bufferIngresso.left(fine));
            m_bufferIngresso.remove(0, fine + 1);
        }
    }
    eseguiComandi();
}

void HostMenu::eseguiComandi() {
    // One command at a time: the next one leaves when the program has answered.
    if (m_inEsecuzione) {
        return;
    }
    // A nested call returns at once, so only the outer loop consumes the queue and commands keep
    // their order.
    m_inEsecuzione = true;
    // Stops once the program has ended. Empty, set and refused lines need no channel and go
    // through. With ["set a.b=1", "fine"] and no registration, the set is applied and "fine" waits
    // at the front.
    while (!m_comandi.isEmpty() && !m_finito) {
        const QString riga = m_comandi.front().trimmed();
        if (!riga.isEmpty() && !Impostazione(riga) && !rifiutato(riga) && !canaleAttivo()) {
            break;  // waits for the program to register
        }
        m_comandi.pop_front();
        eseguiComando(riga);
    }
    m_inEsecuzione = false;
}

// Without the protocol printed, a typed line that names no command of the program is
// answered here and not sent: the program would take it in silence.
bool HostMenu::rifiutato(const QString& riga) const {
    if (m_protocollo) {
        return false;
    }
    // Compared without case, so "FINE" is accepted.
    const QString comando = PrimaParola(riga);
    return std::none_of(kComandiProgramma.cbegin(), kComandiProgramma.cend(),
                        [&comando](const QString& c) { return Uguale(comando, c); });
}

void HostMenu::eseguiComando(const QString& riga) {
    if (riga.isEmpty()) {
        return;
    }
    if (Impostazione(riga)) {
        // mid(4) skips "set" and the character after it. A bare "set" leaves empty text and gets
        // the warning.
        if (!m_file.impostaDaTesto(QStringView(riga).mid(4).trimmed())) {
            Avviso(QStringLiteral("set: si scrive set Sezione.Chiave=valore"));
        }
        return;
    }
    const qsizetype spazio = riga.indexOf(u' ');
    const QString comando = PrimaParola(riga);
    if (rifiutato(riga)) {
        Avviso(QStringLiteral("%1: comando sconosciuto, non inviato; i comandi sono set, %2")
                   .arg(comando, kComandiProgramma.join(QStringLiteral(", "))));
        return;
    }
    // Every command event carries the registered menu id, the secondary key, the command word and
    // the parsed parameter if any: "passaa 5" sends [idMenu, keySec, "passaa", 5].
    Variant::Array args{m_idMenu, m_keySec, comando};
    if (spazio >= 0) {
        // The parameter must be a single JSON value other than an object. "attiva abc" is not JSON
        // and nothing is sent, while "attiva \"abc\"" sends the text abc.
        const auto json = LeggiJson(riga.mid(spazio + 1).toUtf8());
        if (!json || json->tipo == NodoJson::Tipo::Oggetto) {
            Avviso(QStringLiteral("%1: il parametro non è un valore JSON").arg(comando));
            return;
        }
        try {
            args.push_back(json->valore());
        } catch (const Errore&) {
            Avviso(QStringLiteral("%1: il parametro non è un valore JSON").arg(comando));
            return;
        }
    }
    // eseguiComandi lets a program command through only while canaleAttivo is non-null, and
    // nothing changes it before this call.
    CanaleHost* canale = canaleAttivo();
    try {
        const MessaggioHost risposta =
            canale->Chiedi(MessaggioHost::Evento(QStringLiteral("EseguiComando"), std::move(args)));
        if (!m_protocollo) {
            stampaRisposta(comando, risposta);
        }
    } catch (const Errore& e) {
        Avviso(QStringLiteral("%1: %2").arg(comando, e.descrizione()));
    }
}

// The program's reply to a typed command, when it says something ("fine: No Chiudi"): a text
// as it is, any other value as JSON; an error on standard error.
void HostMenu::stampaRisposta(const QString& comando, const MessaggioHost& risposta) {
    // Errors go to standard error with their number and text.
    if (risposta.tipo == MessaggioHost::Tipo::Errore) {
        Avviso(QStringLiteral("%1: errore %2: %3")
                   .arg(comando, QString::number(risposta.numero), risposta.testo));
        return;
    }
    const Variant& v = risposta.valore;
    // An empty, null or empty-text reply prints nothing.
    if (v.isVuotoONull() || (v.isTesto() && v.testo().isEmpty())) {
        return;
    }
    const QByteArray testo = v.isTesto() ? v.testo().toUtf8() : ScriviJson(v, true);
    Scrivi(comando.toUtf8() + ": " + testo + '\n');
}

void HostMenu::programmaFinito(int codice, QProcess::ExitStatus stato) {
    // m_finito stops eseguiComandi from sending queued commands to the ended program.
    m_finito = true;
    // What the program wrote before it ended is printed before its end.
    for (const auto& canale : std::as_const(m_canali)) {
        if (canale) {
            canale->Svuota();
        }
    }
    if (stato == QProcess::CrashExit) {
        Avviso(QStringLiteral("il programma è terminato in modo anomalo"));
        // A crash reports 255 in place of the code QProcess gives, both in EXIT and as menuhost's
        // exit code.
        codice = 255;
    }
    // Printed after the channels are flushed, so EXIT follows everything the program sent.
    Scrivi("EXIT " + QByteArray::number(codice) + '\n');
    QCoreApplication::exit(codice);
}
