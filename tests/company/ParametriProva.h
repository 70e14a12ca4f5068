#pragma once
// Company parameters for a test: the lira/euro defaults of an Italian company that keeps its
// books in euro (lire with 0 decimals, euro with 2, quantities with 3).

#include "common/ContestoProva.h"
#include "company/ArrotondaTabelle.h"
#include "company/ContestoAzienda.h"

#include <QString>

// Puts the lira/euro defaults into a context's parameters.
inline void ParametriLireEuro(ParametriAzienda& p) {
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

// The rounding brackets' caches, kept for the whole process: empty while the object lives,
// as they were when it goes.
class TabelleArrotProva {
public:
    TabelleArrotProva() : m_lire(gTabArrotLire), m_euro(gTabArrotEuro) {
        gTabArrotLire = {};
        gTabArrotEuro = {};
    }
    ~TabelleArrotProva() {
        gTabArrotLire = m_lire;
        gTabArrotEuro = m_euro;
    }
    TabelleArrotProva(const TabelleArrotProva&) = delete;
    TabelleArrotProva& operator=(const TabelleArrotProva&) = delete;

private:
    TabellaArrot m_lire, m_euro;
};

// A test context of its own (ContestoProva: the database the program sees when it is made)
// with the lira/euro parameters, and empty bracket caches:
//
//     DbProva db({"Monete"});
//     ContestoLireEuro ctx;
//     ConvEuroLire(ctx.az, 1, false, true);
class ContestoLireEuro : public ContestoProva {
public:
    ContestoLireEuro() { ParametriLireEuro(az); }

private:
    TabelleArrotProva m_tabelle;
};

// For tests whose code still reaches the context in force (AziendaPrg) rather than being
// handed one: the lira/euro parameters set on that context and its parameters put back as
// they were when the object goes; the bracket caches empty meanwhile.
class ParametriProva {
public:
    ParametriProva() : m_prima(AziendaPrg()) { ParametriLireEuro(AziendaPrg()); }
    ~ParametriProva() { static_cast<ParametriAzienda&>(AziendaPrg()) = m_prima; }
    ParametriProva(const ParametriProva&) = delete;
    ParametriProva& operator=(const ParametriProva&) = delete;

private:
    ParametriAzienda m_prima;
    TabelleArrotProva m_tabelle;
};
