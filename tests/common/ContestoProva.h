#pragma once

#include "common/GlobaleProva.h"
#include "company/ContestoAzienda.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/db/GestConnessione.h"

#include <QString>
#include <memory>

// A company context of a test's own, in the program's place (AziendaPrg) for as long as the
// object lives; the one it replaced comes back when it goes, so no test leaks its parameters
// into the next. It starts with the default parameters and the database and host link of the
// context in force at that moment (the program's own: what DbProva, HostProgramma and
// ConnessioneProgramma below link it to); a test changes what it needs:
//
//     DbProva db({"Monete"});
//     ContestoProva ctx;
//     ctx.az.giNumDecEuro = 3;
//     ... code under test with ctx.az (or reaching AziendaPrg()) ...
class ContestoProva {
public:
    ContestoProva() : az(Iniziale()), m_precedente(InstallaAziendaPrg(&az)) {}
    ~ContestoProva() { InstallaAziendaPrg(m_precedente); }
    ContestoProva(const ContestoProva&) = delete;
    ContestoProva& operator=(const ContestoProva&) = delete;

    ContestoAzienda az;

private:
    static ContestoAzienda Iniziale() {
        ContestoAzienda c;
        c.db = AziendaPrg().db;
        c.host = AziendaPrg().host;
        return c;
    }
    ContestoAzienda* m_precedente;
};

// Puts the lira/euro defaults of a company that keeps its books in euro into a context's
// parameters: lire with 0 decimals at 1936,27, euro with 2, quantities with 3.
inline void ParametriLireEuro(ContestoAzienda& p) {
    p.gsMoneta = QStringLiteral("Euro");
    p.gsCodLira = QStringLiteral("L.");
    p.gsCodEuro = QStringLiteral("Euro");
    p.gsOperCambio = QStringLiteral("/");
    p.gsCambioLiraEuro = QStringLiteral("1936,27");
    p.giNumDecLire = 0;
    p.giNumDecEuro = 2;
    p.giNumDecQta = 3;
    p.gsArrotIvaEuro = QStringLiteral("A");
}

// The host link as start-up makes it, for a test: `host` becomes the frame's host link
// (gMenuClient) and the program's own context's, both put back when the object goes.
class HostProgramma {
public:
    explicit HostProgramma(MenuClient* host)
        : m_frame(gMenuClient, host), m_azienda(AziendaProgramma().host, host) {}

private:
    GlobaleProva<MenuClient*> m_frame;
    GlobaleProva<MenuClient*> m_azienda;
};

// The primary connection as start-up opens it, for a test: a connection of its own (`conn`,
// new unless given) open on the database named becomes the frame's (gConn, gsNomeDb) and the
// program's own context's database; when the object goes, all three are put back and the
// connection is closed.
class ConnessioneProgramma {
public:
    explicit ConnessioneProgramma(const QString& nomeDb, std::unique_ptr<GestConnessione> conn =
                                                             std::make_unique<GestConnessione>())
        : m_conn(gConn, std::move(conn)),
          m_nome(gsNomeDb, gConn->ApriDb(nomeDb)),
          m_db(AziendaProgramma().db, BaseDati(*gConn, gsNomeDb)) {}

private:
    GlobaleProva<std::unique_ptr<GestConnessione>> m_conn;
    GlobaleProva<QString> m_nome;
    GlobaleProva<BaseDati> m_db;
};
