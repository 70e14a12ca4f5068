#pragma once
// Company parameters for a test: the lira/euro defaults of an Italian company that keeps its
// books in euro (lire with 0 decimals, euro with 2, quantities with 3).

#include "common/ContestoProva.h"
#include "common/GlobaleProva.h"
#include "company/ArrotondaTabelle.h"
#include "company/ContestoAzienda.h"

// The rounding brackets' caches, kept for the whole process: empty while the object lives,
// as they were when it goes.
class TabelleArrotProva {
    GlobaleProva<TabellaArrot> m_lire{gTabArrotLire, {}};
    GlobaleProva<TabellaArrot> m_euro{gTabArrotEuro, {}};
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
