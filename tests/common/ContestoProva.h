#pragma once

#include "company/ContestoAzienda.h"

// A company context of a test's own, in the program's place (AziendaPrg) for as long as the
// object lives; the one it replaced comes back when it goes, so no test leaks its parameters
// into the next. It starts with the default parameters and the database and host link the
// program sees at that moment (the primary connection and gMenuClient); a
// test changes what it needs:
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
