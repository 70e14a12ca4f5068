#pragma once
// A test on the quotes' company, once per engine (see ProvaMotore in common/DbProva.h): the
// database, the host of user mario, a company context of the test's own on them and an engine
// on it with the tests' evasion date are ready when the test body starts. A derived SetUp calls
// this one first and stops when the test is already over (Finita()).

#include "AziendaPreventivi.h"
#include "common/ContestoProva.h"
#include "common/DbProva.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "common/ProvaAmbiente.h"
#include "frame/StatoFrame.h"
#include "run/scEvaPrev.h"

#include <optional>

class ProvaPreventivi : public ProvaAmbiente<DbProva> {
protected:
    void Prepara() override {
        CreaAziendaPreventivi(*db);
        host.utente = QStringLiteral("mario");
        ctx.az.db = db->Base();
        ctx.az.host = &host;
        e.otDataEvasione = kDataEvasioneProva;
    }

    MenuClientFinto host;
    // The frame's host link, for the steps that read host parameters through the frame.
    GlobaleProva<MenuClient*> collegamento{gMenuClient, &host};
    ContestoProva ctx;
    scEvaPrev e{ctx.az};
};
