#pragma once
// A test on the quotes' company, once per engine (see ProvaMotore in common/DbProva.h): the
// database, the host of user mario and an engine with the tests' evasion date are ready when
// the test body starts. A derived SetUp calls this one first and stops when the test is
// already over (Finita()).

#include "AziendaPreventivi.h"
#include "common/DbProva.h"
#include "common/MenuClientFinto.h"
#include "common/ProvaAmbiente.h"
#include "run/scEvaPrev.h"
#include "suite/host/MenuClient.h"

#include <optional>

class ProvaPreventivi : public ProvaAmbiente<DbProva> {
protected:
    void Prepara() override {
        CreaAziendaPreventivi(*db);
        host.utente = QStringLiteral("mario");
        gMenuClient = &host;
        e.otDataEvasione = kDataEvasioneProva;
    }
    void TearDown() override { gMenuClient = nullptr; }

    MenuClientFinto host;
    scEvaPrev e;
};
