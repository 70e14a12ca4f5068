#pragma once

#include "company/ParametriAzienda.h"
#include "suite/db/BaseDati.h"
#include "suite/values/Variant.h"

class MenuClient;

// What the company's code works with: the company database, the host link and the company
// parameters (under their usual names: az.giNumDecEuro, az.gsCodLira, ...). Start-up builds
// the program's own and hands it to the forms, the forms to the engine, the engine to its
// steps; a test builds one of its own over its database.
struct ContestoAzienda : ParametriAzienda {
    BaseDati db;
    MenuClient* host = nullptr;

    // The host link; raises 5 when there is none.
    MenuClient& Host() const;
    // The personal setting section/key of this context's host, or `predefinito` when the host
    // does not hold it (frame/ParametriMenu.h).
    Variant LeggiPersonal(const QString& sezione, const QString& chiave,
                          const Variant& predefinito) const;
};

// The program's context: the one installed in its place, else the program's own. Code not yet
// handed a context reaches it here; tests put one of their own in its place for their duration
// (tests/common/ContestoProva.h).
ContestoAzienda& AziendaPrg();
// The program's own context, whatever is installed in its place. Start-up links it to the
// company database and the host link as it opens them and unlinks it before it releases them
// (src/app), so its database handle never outlives the connection.
ContestoAzienda& AziendaProgramma();
// Puts a context in the program's place (null: the program's own again); returns the one it
// replaces.
ContestoAzienda* InstallaAziendaPrg(ContestoAzienda* az);
