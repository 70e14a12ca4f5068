// The program's end of the host link against a scripted host in this process (raw JSON lines)
// and against a host process that never answers.
#include "suite/host/MenuClientSocket.h"
#include "common/NumeroErrore.h"
#include "suite/host/SocketHost.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Polls the condition and pumps the event loop in 5 ms steps through QTest::qWait, so sockets and
// timers keep working, until the condition holds or ms runs out. The condition is checked first,
// so one that is already true returns at once.
bool AttendiFinche(const std::function<bool()>& condizione, int ms = 5000) {
    const QDeadlineTimer scadenza(ms);
    while (!condizione()) {
        if (scadenza.hasExpired()) {
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

// A host that reads and writes lines exactly as given; `alRicevere` scripts its answers.
class HostFinto {
public:
    // Listens on a fresh path from CreaPercorsoSocketHost. Each new connection replaces socket, so
    // only the latest client is scripted.
    HostFinto() : percorso(CreaPercorsoSocketHost()) {
        server.listen(percorso);
        QObject::connect(&server, &QLocalServer::newConnection, [this] {
            socket = server.nextPendingConnection();
            QObject::connect(socket, &QLocalSocket::readyRead, [this] {
                // Handles every whole line that is buffered, since one readyRead can bring
                // several. Each line is recorded, trimmed of its newline, before alRicevere sees
                // it, so a script that answers from inside this handler already finds the line in
                // righe.
                while (socket->canReadLine()) {
                    const QByteArray riga = socket->readLine().trimmed();
                    righe << riga;
                    if (alRicevere) {
                        alRicevere(riga);
                    }
                }
            });
            // Set when the client disconnects; tests that reuse the host reset it by hand.
            QObject::connect(socket, &QLocalSocket::disconnected, [this] { scollegato = true; });
        });
    }
    // Closing the listener first stops new connections on a path that is about to be removed.
    ~HostFinto() {
        server.close();
        RimuoviPercorsoSocketHost(percorso);
    }

    // Requires a connection, because socket is null until one arrives. Flushing sends the bytes at
    // once instead of waiting for the event loop.
    void scrivi(const QByteArray& testo) {
        socket->write(testo);
        socket->flush();
    }
    bool attendiConnessione() {
        return AttendiFinche([this] { return socket != nullptr; });
    }

    QString percorso;
    QLocalServer server;
    QLocalSocket* socket = nullptr;
    QList<QByteArray> righe;
    std::function<void(const QByteArray&)> alRicevere;
    bool scollegato = false;
};

// The host writes the event and the result of call id 1 in one chunk. The client must run the
// command handler before LeggiParametro returns, so ordine lists the command first.
TEST(MenuClientSocket, UnComandoArrivatoPrimaDellaRispostaEServitoPrima) {
    HostFinto host;
    // The command and the answer leave together, the command first.
    host.alRicevere = [&](const QByteArray& riga) {
        if (riga.contains("\"call\"")) {
            host.scrivi(R"({"id":1,"event":"EseguiComando","args":["MENU1","3","prima"]})"
                        "\n"
                        R"({"id":1,"result":"Euro"})"
                        "\n");
        }
    };
    MenuClientSocket client(host.percorso);
    QStringList ordine;
    client.ImpostaGestoreComando([&](const QString& idMenu, const QString& keySec,
                                     const QString& comando, const Variant& p) {
        ordine << idMenu + u'|' + keySec + u'|' + comando + u'|' + (p.isEmpty() ? "-" : "?");
        return Variant("fatto");
    });
    // Blocks until the result for id 1 arrives; the command handled while waiting is answered on
    // its own event id.
    const Variant valore = client.LeggiParametro("Ditta.Moneta");
    ordine << "risultato " + valore.testo();
    EXPECT_EQ(ordine, QStringList({"MENU1|3|prima|-", "risultato Euro"}));
    // The call goes out with two args, the name and an empty string, and the command's reply
    // follows it on the event's id.
    ASSERT_TRUE(AttendiFinche([&] { return host.righe.size() == 2; }));
    EXPECT_EQ(host.righe[0], R"({"id":1,"call":"LeggiParametro","args":["Ditta.Moneta",""]})");
    EXPECT_EQ(host.righe[1], R"({"id":1,"reply":"fatto"})");
}

// The host holds back the call's result until the command's reply comes, so DataLavoro must keep
// serving events while it waits. The args array [1,2.5] reaches the handler as p, its size 2 goes
// back as the reply, and Data::testo shows the ISO result in day/month/year order.
TEST(MenuClientSocket, IlHostRispondeSoloDopoLaReplicaDelComando) {
    HostFinto host;
    QStringList ordine;
    host.alRicevere = [&](const QByteArray& riga) {
        if (riga.contains("\"call\"")) {
            ordine << "chiamata";
            host.scrivi(R"({"id":1,"event":"EseguiComando","args":["M","","conta",[1,2.5]]})"
                        "\n");
        } else if (riga.contains("\"reply\"")) {
            ordine << "replica " + QString::fromUtf8(riga);
            host.scrivi(R"({"id":1,"result":"2026-12-14"})"
                        "\n");
        }
    };
    MenuClientSocket client(host.percorso);
    client.ImpostaGestoreComando(
        [&](const QString&, const QString&, const QString& comando, const Variant& p) {
            ordine << "comando " + comando;
            return Variant(static_cast<int>(p.array().size()));
        });
    const Data data = client.DataLavoro();
    ordine << "risultato " + data.testo();
    EXPECT_EQ(ordine, QStringList({"chiamata", "comando conta", R"(replica {"id":1,"reply":2})",
                                   "risultato 14/12/2026"}));
}

// The command arrives while QDialog::exec runs its own nested loop. The handler finds the dialog
// as the active modal widget and accepts it, so exec returns Accepted only if the command was
// delivered inside that modal loop.
TEST(MenuClientSocket, IComandiArrivanoAncheConUnaFinestraModaleAperta) {
    HostFinto host;
    MenuClientSocket client(host.percorso);
    ASSERT_TRUE(host.attendiConnessione());
    bool modaleAperta = false;
    client.ImpostaGestoreComando(
        [&](const QString&, const QString&, const QString&, const Variant&) {
            auto* finestra = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            modaleAperta = finestra != nullptr;
            if (finestra) {
                finestra->accept();
            }
            return Variant("chiusa");
        });
    QDialog finestra;
    finestra.setModal(true);
    // Queued with zero delay so the write happens only after exec has started its loop.
    QTimer::singleShot(0, [&] {
        host.scrivi(R"({"id":1,"event":"EseguiComando","args":["M","","chiudi"]})"
                    "\n");
    });
    QTimer::singleShot(5000, &finestra, &QDialog::reject);  // bounds the test if nothing comes
    EXPECT_EQ(finestra.exec(), QDialog::Accepted);
    EXPECT_TRUE(modaleAperta);
    ASSERT_TRUE(AttendiFinche([&] { return !host.righe.isEmpty(); }));
    EXPECT_EQ(host.righe.front(), R"({"id":1,"reply":"chiusa"})");
}

// Three events and what goes back for each: an error raised through SollevaErrore travels with its
// own number and text, and a std::runtime_error goes back as 440 with the exception's message. An
// event name the client does not know is answered with 438; the handler would have thrown, so it
// was not called.
TEST(MenuClientSocket, GliErroriDelGestoreTornanoAlHostComeErrori) {
    HostFinto host;
    MenuClientSocket client(host.percorso);
    ASSERT_TRUE(host.attendiConnessione());
    client.ImpostaGestoreComando(
        [](const QString&, const QString&, const QString& c, const Variant&) -> Variant {
            if (c == u"doppio") {
                SollevaErrore(ErrChiaveDuplicata);
            }
            throw std::runtime_error("guasto");
        });
    host.scrivi(R"({"id":1,"event":"EseguiComando","args":["M","","doppio"]})"
                "\n"
                R"({"id":2,"event":"EseguiComando","args":["M","","altro"]})"
                "\n"
                R"({"id":3,"event":"Sconosciuto","args":[]})"
                "\n");
    ASSERT_TRUE(AttendiFinche([&] { return host.righe.size() == 3; }));
    EXPECT_EQ(
        host.righe[0],
        R"({"id":1,"error":{"number":3022,"text":"Valore duplicato nella chiave primaria"}})");
    EXPECT_EQ(host.righe[1], R"({"id":2,"error":{"number":440,"text":"guasto"}})");
    EXPECT_EQ(host.righe[2],
              R"({"id":3,"error":{"number":438,"text":"Proprietà o metodo non supportati"}})");
}

// The handler destroys the client that is running it. The reply must still be written and the link
// then closed, which the host sees as a disconnect.
TEST(MenuClientSocket, IlClientRilasciatoNelGestoreScriveComunqueLaReplica) {
    HostFinto host;
    auto client = std::make_unique<MenuClientSocket>(host.percorso);
    ASSERT_TRUE(host.attendiConnessione());
    client->ImpostaGestoreComando(
        [&](const QString&, const QString&, const QString&, const Variant&) {
            client.reset();  // "fine" closes the links from inside its own handler
            return Variant(QString());
        });
    host.scrivi(R"({"id":1,"event":"EseguiComando","args":["M","","fine"]})"
                "\n");
    ASSERT_TRUE(AttendiFinche([&] { return host.scollegato; }));
    EXPECT_EQ(host.righe, QList<QByteArray>({R"({"id":1,"reply":""})"}));
}

// Injects LettoreUidPeer functions, one reporting a different uid and one reporting none. Either
// way the constructor must throw ErrHostNonAttivo and drop the connection. The second half checks
// the real uid reader on a real socket.
TEST(MenuClientSocket, UnHostDiUnAltroUtenteERifiutato) {
    HostFinto host;
    const uint32_t io = static_cast<uint32_t>(::geteuid());
    const LettoreUidPeer altroUtente = [io](qintptr) { return std::optional<uint32_t>(io + 1); };
    const LettoreUidPeer nessunaRisposta = [](qintptr) { return std::optional<uint32_t>(); };
    for (const LettoreUidPeer& lettore : {altroUtente, nessunaRisposta}) {
        host.scollegato = false;
        EXPECT_EQ(NumeroErrore([&] { MenuClientSocket client(host.percorso, lettore); }),
                  ErrHostNonAttivo);
        EXPECT_TRUE(AttendiFinche([&] { return host.scollegato; }));
    }
    // The real reader on a real link sees this same user.
    host.socket = nullptr;
    MenuClientSocket client(host.percorso);
    EXPECT_TRUE(client.Connesso());
    ASSERT_TRUE(host.attendiConnessione());
    EXPECT_EQ(UidPeer(host.socket->socketDescriptor()), io);
    EXPECT_TRUE(PeerStessoUtente(host.socket->socketDescriptor()));
    EXPECT_FALSE(PeerStessoUtente(host.socket->socketDescriptor(), altroUtente));
    // An invalid descriptor is never reported as the same user.
    EXPECT_FALSE(PeerStessoUtente(-1));
}

// CreaMenuClient takes the socket path from kVariabileSocketHost. An empty value, a missing path,
// a plain file and an unset variable must each throw ErrHostNonAttivo, all four together within
// two seconds, rather than wait out a timeout.
TEST(MenuClientSocket, SenzaHostOgniViaDaErrore5) {
    QTemporaryDir cartella;
    QFile file(cartella.filePath("nonsocket"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray prima = qgetenv(kVariabileSocketHost);
    QElapsedTimer tempo;
    tempo.start();
    for (const QString& valore : {QString(), cartella.filePath("manca"), file.fileName()}) {
        qputenv(kVariabileSocketHost, valore.toUtf8());
        EXPECT_EQ(NumeroErrore([] { CreaMenuClient(); }), ErrHostNonAttivo) << valore.toStdString();
    }
    qunsetenv(kVariabileSocketHost);
    EXPECT_EQ(NumeroErrore([] { CreaMenuClient(); }), ErrHostNonAttivo);
    EXPECT_LT(tempo.elapsed(), 2000);
    // Puts back the value read at the start, for the tests that follow.
    qputenv(kVariabileSocketHost, prima);
}

// After the host drops the link, every call fails with ErrHostNonAttivo, and the AllaChiusuraHost
// callback fires once rather than once per failed call.
TEST(MenuClientSocket, UnHostCheChiudeDaErrore5AllaChiamataSuccessiva) {
    HostFinto host;
    MenuClientSocket client(host.percorso);
    ASSERT_TRUE(host.attendiConnessione());
    int chiusure = 0;
    client.AllaChiusuraHost([&] { ++chiusure; });
    host.socket->disconnectFromServer();
    ASSERT_TRUE(AttendiFinche([&] { return !client.Connesso(); }));
    EXPECT_EQ(NumeroErrore([&] { client.Utente(); }), ErrHostNonAttivo);
    EXPECT_EQ(NumeroErrore([&] { client.InviaComando("TastiCtrl", "Tutti", int16_t(3)); }),
              ErrHostNonAttivo);
    EXPECT_EQ(chiusure, 1);
}

// Runs the helper in --host-muto mode: it prints SOCKET| with its path and RICEVUTO| once a call
// reaches it. Killing it at that point must end the pending call with ErrHostNonAttivo in under
// five seconds.
TEST(MenuClientSocket, UnHostCheMuoreDuranteLaChiamataDaErrore5SenzaBlocchi) {
    QProcess muto;
    muto.start(EVASPRE_HELPER_DIR "/programmaprova", {"--host-muto"});
    ASSERT_TRUE(muto.waitForStarted(5000));
    QString percorso;
    ASSERT_TRUE(AttendiFinche([&] {
        muto.waitForReadyRead(10);
        while (muto.canReadLine()) {
            const QString riga = QString::fromUtf8(muto.readLine()).trimmed();
            if (riga.startsWith("SOCKET|")) {
                // Skips the seven characters of the SOCKET| prefix.
                percorso = riga.mid(7);
            }
        }
        return !percorso.isEmpty();
    }));
    MenuClientSocket client(percorso);
    // Killed once it has the call in hand, so the call is waiting when the host dies.
    QObject::connect(&muto, &QProcess::readyReadStandardOutput, [&] {
        if (muto.readAllStandardOutput().contains("RICEVUTO|")) {
            muto.kill();
        }
    });
    QTimer::singleShot(10000, &muto, &QProcess::kill);  // bounds the test
    QElapsedTimer tempo;
    tempo.start();
    EXPECT_EQ(NumeroErrore([&] { client.LeggiParametro("SqlLogin"); }), ErrHostNonAttivo);
    EXPECT_LT(tempo.elapsed(), 5000);
    EXPECT_FALSE(client.Connesso());
    muto.waitForFinished(5000);
    // The killed process cannot remove its own socket path, so the test removes it.
    RimuoviPercorsoSocketHost(percorso);
}

}  // namespace
