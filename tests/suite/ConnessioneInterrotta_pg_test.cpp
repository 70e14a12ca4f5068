// A session that the server ends under a statement (a trigger that terminates its own
// backend, so that nothing depends on timing): the statement fails with 3151, every later
// call on the connection fails the same way naming the first cause (never "pipeline mode"),
// and a recordset that the rollback could not read again never passes for an empty one.
// The same for a connection cut under the program with no word from the server (a relay on
// loopback between the two that resets both ends).
#include "common/DbProva.h"
#include "common/VariabileProva.h"
#include "suite/db/BackendPg.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// After the loss every call raises the same error, naming its first cause, never the pipeline.
void ControllaDopo(const Errore& prima, const std::function<void()>& chiamata, const char* cosa) {
    try {
        chiamata();
        ADD_FAILURE() << cosa << ": no error on a lost connection";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErrConnessionePersa) << cosa;
        EXPECT_TRUE(e.descrizione().contains(prima.descrizione()))
            << cosa << ": " << e.descrizione().toStdString();
        EXPECT_FALSE(e.descrizione().contains(QStringLiteral("pipeline"))) << cosa;
    }
}

TEST(NumeroDaSqlstatePg, LaConnessionePersaHaIlSuoNumero) {
    const struct {
        const char* sqlstate;
        int numero;
    } casi[] = {
        // Class 08, whatever its code.
        {"08000", ErrConnessionePersa},  // connection exception
        {"08003", ErrConnessionePersa},  // connection does not exist
        {"08006", ErrConnessionePersa},  // connection failure
        {"08P01", ErrConnessionePersa},  // protocol violation
        // The server ending the session.
        {"57P01", ErrConnessionePersa},  // terminated by an administrator
        {"57P02", ErrConnessionePersa},  // server crash
        {"57P03", ErrConnessionePersa},  // the server cannot take connections now
        {"57014", ErrDriver},            // a statement cancelled: the session goes on
        {"23505", ErrChiaveDuplicata},
        {"40001", ErrDatiCambiati},
        {"55P03", ErrDatiBloccati},
        {"40P01", ErrDatiBloccati},  // deadlock
        {"28P01", ErrLoginSql},
        {"28000", ErrLoginSql},
        {"P0001", ErrDriver},  // a trigger's own exception
        {"", ErrDriver},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(NumeroDaSqlstate(QString::fromLatin1(c.sqlstate)), c.numero) << c.sqlstate;
    }
}

class SessioneTerminataPg : public ::testing::Test {
protected:
    void SetUp() override {
        SALTA_SENZA_MOTORE(DbProva::Motore::Postgres);
        db = std::make_unique<DbProva>(DbProva::SoloLockGestPg());
        // A lock row of year 1999 ends the session that inserts it.
        db->Esegui(
            "create function termina_sessione() returns trigger language plpgsql as $$ begin "
            "perform pg_terminate_backend(pg_backend_pid()); return new; end $$");
        db->Esegui(
            "create trigger Termina before insert on LockGest for each row when (new.Anno = "
            "1999) execute function termina_sessione()");
        conn = db->NuovaConnessione();
        // The insert prepared once, so that the one that ends the session is only run (with
        // the savepoints held back for it, inside a transaction).
        conn->EseguiSql(db->Nome(),
                        "insert into LockGest (Tipo, Anno, NumReg, Utente) values ('P', 1998, 1, "
                        "'mario')");
        conn->EseguiSql(db->Nome(), "delete from LockGest");
    }

    // Runs the statement that ends the session; the error it raised.
    Errore Termina() {
        try {
            conn->EseguiSql(db->Nome(),
                            "insert into LockGest (Tipo, Anno, NumReg, Utente) values ('P', "
                            "1999, 1, 'mario')");
        } catch (const Errore& e) {
            return e;
        }
        ADD_FAILURE() << "the statement that ends the session went through";
        return Errore(0, QString());
    }

    std::unique_ptr<DbProva> db;
    std::unique_ptr<GestConnessione> conn;
};

void ControllaCausa(const Errore& e) {
    EXPECT_EQ(e.numero(), ErrConnessionePersa) << e.descrizione().toStdString();
    EXPECT_TRUE(e.descrizione().startsWith(
        QStringLiteral("Connessione al server del database interrotta (")))
        << e.descrizione().toStdString();
    EXPECT_TRUE(e.descrizione().contains(
        QStringLiteral("terminating connection due to administrator command")))
        << e.descrizione().toStdString();
}

TEST_F(SessioneTerminataPg, FuoriTransazioneOgniChiamataDopoNominaLaCausa) {
    const Errore e = Termina();
    ControllaCausa(e);
    ControllaDopo(
        e, [&] { conn->EseguiSql(db->Nome(), "delete from LockGest"); }, "statement");
    ControllaDopo(
        e, [&] { AmbitoTrans t = conn->IniziaTrans(db->Nome()); }, "begin");
}

// Inside a transaction the savepoint held back goes with the statement, in libpq's pipeline:
// the connection must not be left in pipeline mode.
TEST_F(SessioneTerminataPg, NellaPipelineOgniChiamataDopoNominaLaCausa) {
    AmbitoTrans trans = conn->IniziaTrans(db->Nome());
    AmbitoTrans punto = conn->IniziaTrans(db->Nome());
    const Errore e = Termina();
    ControllaCausa(e);
    ControllaDopo(
        e, [&] { conn->EseguiSql(db->Nome(), "delete from LockGest"); }, "statement");
    ControllaDopo(
        e, [&] { punto.Annulla(); }, "rollback to savepoint");
    ControllaDopo(
        e, [&] { trans.Conferma(); }, "commit");
}

// A recordset that wrote inside the transaction is read again after the rollback; when that
// fails it raises the loss instead of showing no rows.
TEST_F(SessioneTerminataPg, UnRecordsetNonRilettoNonSembraVuoto) {
    db->Esegui("insert into LockGest (Tipo, Anno, NumReg, Utente) values ('F', 2026, 1, 'luigi')");
    GestRecordset rs;
    AmbitoTrans trans = conn->IniziaTrans(db->Nome());
    const QString k = rs.ApriRs(*conn, db->Nome(), QString(),
                                "select * from LockGest where Anno = 2026", false, kRsModificabile);
    rs.Modifica(k);
    rs.ScriviCampo(k, u"Stato", QStringLiteral("2"));
    rs.Aggiorna(k);
    const Errore e = Termina();
    ControllaCausa(e);
    trans.AnnullaSilenzioso();
    ControllaDopo(
        e, [&] { rs.NessunRecord(k); }, "NessunRecord");
    ControllaDopo(
        e, [&] { rs.Eof(k); }, "Eof");
    ControllaDopo(
        e, [&] { rs.LeggiCampo(k, u"Utente"); }, "LeggiCampo");
    // The row is there, as the rollback left it.
    EXPECT_EQ(db->Righe("select * from LockGest", {"Anno", "Utente", "Stato"}),
              QStringList{"2026|luigi|-"});
}

// A new query on a session the server ended fails, and the recordset it was to fill raises
// that failure from then on instead of reading as empty.
TEST_F(SessioneTerminataPg, UnaNuovaQuerySullaSessioneFinitaNonSembraVuota) {
    db->Esegui("insert into LockGest (Tipo, Anno, NumReg, Utente) values ('F', 2026, 1, 'luigi')");
    GestRecordset rs;
    const QString k = rs.ApriRs(*conn, db->Nome(), QString(), "select pg_backend_pid() as Pid",
                                false, kRsSoloLettura);
    const int pid = rs.LeggiCampo(k, u"Pid").intero();
    // Ended from another session; the server waits until it has gone.
    ASSERT_TRUE(
        db->Valore(QStringLiteral("select pg_terminate_backend(%1, 10000)").arg(pid)).flag());
    Errore e(0, QString());
    try {
        rs.ImpostaRs(k, "select * from LockGest", kRsSoloLettura);
        ADD_FAILURE() << "a query on the ended session went through";
    } catch (const Errore& x) {
        e = x;
    }
    EXPECT_EQ(e.numero(), ErrConnessionePersa) << e.descrizione().toStdString();
    ControllaDopo(
        e, [&] { rs.Eof(k); }, "Eof");
    ControllaDopo(
        e, [&] { rs.NumRecord(k); }, "NumRecord");
    ControllaDopo(
        e, [&] { rs.LeggiCampo(k, u"Utente"); }, "LeggiCampo");
}

// A recordset whose query failed (its re-read after a rollback, or a new query) raises only
// until a new query succeeds: then it reads that query's rows. The session stays open here
// (a failure on the server, not the loss of the connection), so that a new query can run.
TEST_F(SessioneTerminataPg, DopoUnaLetturaFallitaUnaQueryRiuscitaLeggeLeSueRighe) {
    db->Esegui("insert into LockGest (Tipo, Anno, NumReg, Utente) values ('F', 2026, 1, 'luigi')");
    GestRecordset rs;
    QString k;
    const auto rilegge = [&](const char* quando) {
        rs.ImpostaRs(k, "select * from LockGest", kRsModificabile);
        ASSERT_EQ(rs.NumRecord(k), 1) << quando;
        EXPECT_FALSE(rs.Eof(k)) << quando;
        EXPECT_EQ(rs.LeggiCampo(k, u"Utente"), Variant("luigi")) << quando;
    };
    // The table the recordset reads goes with the rollback: its re-read fails.
    {
        AmbitoTrans trans = conn->IniziaTrans(db->Nome());
        conn->EseguiSql(db->Nome(), "create table Provvisoria (Codice integer primary key)");
        k = rs.ApriRs(*conn, db->Nome(), QString(), "select * from Provvisoria", false,
                      kRsModificabile);
        rs.Aggiungi(k);
        rs.ScriviCampo(k, u"Codice", 1);
        rs.Aggiorna(k);
        trans.Annulla();
    }
    try {
        rs.Eof(k);
        ADD_FAILURE() << "a recordset not read again passed for an empty one";
    } catch (const Errore& e) {
        EXPECT_TRUE(e.descrizione().contains(QStringLiteral("non riletto")))
            << e.descrizione().toStdString();
    }
    rilegge("after the failed re-read");
    // A new query that fails on the server.
    EXPECT_THROW(rs.ImpostaRs(k, "select Utente, 1 / (Anno - 2026) as Quota from LockGest"),
                 Errore);
    EXPECT_THROW(rs.Eof(k), Errore);
    rilegge("after the failed query");
}

// A TCP relay on loopback between the program's connection and the test server. It runs on a
// thread of its own (libpq holds the test's thread while it waits for the server) and for a
// bounded time, after which it closes every link by itself. `Taglia` resets both ends of
// every link at once: the program gets no answer from the server, as on a cut of the network.
class RelayTagliabile {
public:
    explicit RelayTagliabile(quint16 portaServer) : m_portaServer(portaServer) {
        m_ascolto = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = Indirizzo(0);
        socklen_t lunghezza = sizeof a;
        if (m_ascolto < 0 || bind(m_ascolto, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            listen(m_ascolto, 4) != 0 ||
            getsockname(m_ascolto, reinterpret_cast<sockaddr*>(&a), &lunghezza) != 0 ||
            pipe2(m_comandi, O_CLOEXEC) != 0 || pipe2(m_risposte, O_CLOEXEC) != 0) {
            throw std::runtime_error("relay: no loopback socket");
        }
        m_porta = ntohs(a.sin_port);
        m_filo = std::thread([this] { Servi(); });
    }
    ~RelayTagliabile() {
        Comanda('F');
        m_filo.join();
        for (int fd : {m_ascolto, m_comandi[0], m_comandi[1], m_risposte[0], m_risposte[1]}) {
            close(fd);
        }
    }
    RelayTagliabile(const RelayTagliabile&) = delete;
    RelayTagliabile& operator=(const RelayTagliabile&) = delete;

    quint16 Porta() const { return m_porta; }
    // Resets every open link; the number of links it cut (-1: the relay had already stopped).
    int Taglia() { return Comanda('T'); }

private:
    static constexpr auto Durata = std::chrono::seconds(60);

    static sockaddr_in Indirizzo(quint16 porta) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(porta);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    // Closed with a reset rather than the orderly end of the stream.
    static void Resetta(int fd) {
        const linger l{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        close(fd);
    }
    static bool InviaTutto(int fd, const char* dati, ssize_t n) {
        while (n > 0) {
            const ssize_t scritti = send(fd, dati, static_cast<size_t>(n), MSG_NOSIGNAL);
            if (scritti <= 0) {
                return false;
            }
            dati += scritti;
            n -= scritti;
        }
        return true;
    }

    // Sends a command to the relay's thread and waits (a few seconds at most) for its answer.
    int Comanda(char comando) {
        if (write(m_comandi[1], &comando, 1) != 1) {
            return -1;
        }
        pollfd p{m_risposte[0], POLLIN, 0};
        signed char risposta = -1;
        if (poll(&p, 1, 5000) != 1 || read(m_risposte[0], &risposta, 1) != 1) {
            return -1;
        }
        return risposta;
    }

    void Servi() {
        struct Collegamento {
            int programma, server;
        };
        std::vector<Collegamento> collegamenti;
        const auto chiudi = [&](bool resetta) {
            for (const Collegamento& c : collegamenti) {
                for (int fd : {c.programma, c.server}) {
                    resetta ? Resetta(fd) : static_cast<void>(close(fd));
                }
            }
            collegamenti.clear();
        };
        const auto fine = std::chrono::steady_clock::now() + Durata;
        char buffer[65536];
        while (std::chrono::steady_clock::now() < fine) {
            std::vector<pollfd> p{{m_comandi[0], POLLIN, 0}, {m_ascolto, POLLIN, 0}};
            for (const Collegamento& c : collegamenti) {
                p.push_back({c.programma, POLLIN, 0});
                p.push_back({c.server, POLLIN, 0});
            }
            if (poll(p.data(), p.size(), 200) <= 0) {
                continue;
            }
            if (p[0].revents != 0) {
                char comando = 'F';
                if (read(m_comandi[0], &comando, 1) != 1) {
                    comando = 'F';
                }
                const auto tagliati = static_cast<signed char>(collegamenti.size());
                chiudi(comando == 'T');
                if (write(m_risposte[1], &tagliati, 1) != 1 || comando != 'T') {
                    return;
                }
                continue;
            }
            std::vector<Collegamento> vivi;
            for (size_t i = 0; i < collegamenti.size(); ++i) {
                const Collegamento c = collegamenti[i];
                bool aperto = true;
                for (int lato = 0; lato < 2 && aperto; ++lato) {
                    if (p[2 + 2 * i + lato].revents == 0) {
                        continue;
                    }
                    const int da = lato == 0 ? c.programma : c.server;
                    const int a = lato == 0 ? c.server : c.programma;
                    const ssize_t n = recv(da, buffer, sizeof buffer, 0);
                    aperto = n > 0 && InviaTutto(a, buffer, n);
                }
                if (aperto) {
                    vivi.push_back(c);
                } else {
                    close(c.programma);
                    close(c.server);
                }
            }
            collegamenti = std::move(vivi);
            if (p[1].revents & POLLIN) {
                const int programma = accept4(m_ascolto, nullptr, nullptr, SOCK_CLOEXEC);
                const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const sockaddr_in a = Indirizzo(m_portaServer);
                if (programma >= 0 && server >= 0 &&
                    connect(server, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
                    collegamenti.push_back({programma, server});
                } else {
                    for (int fd : {programma, server}) {
                        if (fd >= 0) {
                            close(fd);
                        }
                    }
                }
            }
        }
        chiudi(false);
        // A command sent after the end gets its answer all the same.
        const signed char finito = -1;
        for (;;) {
            pollfd p{m_comandi[0], POLLIN, 0};
            char comando = 'F';
            if (poll(&p, 1, 10000) != 1 || read(m_comandi[0], &comando, 1) != 1 ||
                write(m_risposte[1], &finito, 1) != 1 || comando == 'F') {
                return;
            }
        }
    }

    quint16 m_portaServer;
    quint16 m_porta = 0;
    int m_ascolto = -1;
    int m_comandi[2] = {-1, -1};
    int m_risposte[2] = {-1, -1};
    std::thread m_filo;
};

// The company database opened through the relay; the test cuts it mid-run.
class ReteTagliataPg : public ::testing::Test {
protected:
    void SetUp() override {
        SALTA_SENZA_MOTORE(DbProva::Motore::Postgres);
        // The tests' server listens on loopback (PGHOST a socket folder: the same server).
        const QString host = qEnvironmentVariable("PGHOST");
        if (!host.isEmpty() && !host.startsWith(u'/') && host != QStringLiteral("127.0.0.1") &&
            host != QStringLiteral("localhost")) {
            GTEST_SKIP() << "the relay serves a server on loopback only";
        }
        const quint16 porta = static_cast<quint16>(qEnvironmentVariableIntValue("PGPORT"));
        db = std::make_unique<DbProva>(DbProva::SoloLockGestPg());
        relay = std::make_unique<RelayTagliabile>(porta != 0 ? porta : 5432);
        VariabileProva h("PGHOST", QStringLiteral("127.0.0.1"));
        VariabileProva p("PGPORT", QString::number(relay->Porta()));
        conn = db->NuovaConnessione();
    }

    // The statement after the cut raises the loss; the error it raised.
    Errore PrimaDopoIlTaglio(const std::function<void()>& chiamata) {
        EXPECT_EQ(relay->Taglia(), 1) << "the program's link through the relay";
        try {
            chiamata();
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), ErrConnessionePersa) << e.descrizione().toStdString();
            EXPECT_TRUE(e.descrizione().startsWith(
                QStringLiteral("Connessione al server del database interrotta (")))
                << e.descrizione().toStdString();
            return e;
        }
        ADD_FAILURE() << "the statement after the cut went through";
        return Errore(0, QString());
    }

    void Inserisci(int numReg) {
        conn->EseguiSql(db->Nome(), QStringLiteral("insert into LockGest (Tipo, Anno, NumReg, "
                                                   "Utente) values ('P', 2026, %1, 'mario')")
                                        .arg(numReg));
    }

    // Declared in this order so that the connection closes before the relay stops.
    std::unique_ptr<DbProva> db;
    std::unique_ptr<RelayTagliabile> relay;
    std::unique_ptr<GestConnessione> conn;
};

TEST_F(ReteTagliataPg, FuoriTransazioneLaConnessioneTagliataEPersa) {
    GestRecordset rs;
    Inserisci(1);
    const QString k =
        rs.ApriRs(*conn, db->Nome(), QString(), "select * from LockGest", false, kRsModificabile);
    ASSERT_EQ(rs.NumRecord(k), 1);
    const Errore e = PrimaDopoIlTaglio([&] { Inserisci(2); });
    ControllaDopo(
        e, [&] { Inserisci(3); }, "statement");
    ControllaDopo(
        e, [&] { rs.ImpostaRs(k, "select * from LockGest"); }, "ImpostaRs");
    ControllaDopo(
        e, [&] { rs.Eof(k); }, "Eof");
    ControllaDopo(
        e, [&] { AmbitoTrans t = conn->IniziaTrans(db->Nome()); }, "begin");
    // Nothing after the cut reached the server.
    EXPECT_EQ(db->Righe("select * from LockGest", {"NumReg"}), QStringList{"1"});
}

// Inside a transaction the write goes with its savepoint in libpq's pipeline, and no answer
// at all comes back for it.
TEST_F(ReteTagliataPg, NellaPipelineLaConnessioneTagliataEPersa) {
    AmbitoTrans trans = conn->IniziaTrans(db->Nome());
    Inserisci(1);
    AmbitoTrans punto = conn->IniziaTrans(db->Nome());
    const Errore e = PrimaDopoIlTaglio([&] { Inserisci(2); });
    ControllaDopo(
        e, [&] { Inserisci(3); }, "statement");
    ControllaDopo(
        e, [&] { punto.Annulla(); }, "rollback to savepoint");
    ControllaDopo(
        e, [&] { trans.Conferma(); }, "commit");
    // The transaction went with the session.
    EXPECT_EQ(db->Conta("LockGest"), 0);
}

}  // namespace
