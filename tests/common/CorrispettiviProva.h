// What a run on the retail road needs of its host and lookups in the tests that run the
// program's services on the demo company.
#pragma once

#include "common/MenuClientFinto.h"
#include "common/TeskAiutoFinto.h"

// The quote type's counter-sale reason (VBA, unloading toward the customer) from the lookup
// component, and the counter-sale customer from the host.
inline void PreparaCorrispettivi(MenuClientFinto& host, AiutoProva& aiuto) {
    aiuto.finto.Aggiungi(QStringLiteral("FattDocumento"), QStringLiteral("PRE"), QString(),
                         {{QStringLiteral("MagCausale"), QString()},
                          {QStringLiteral("MagCausaleRientro"), QStringLiteral("VBA")}});
    aiuto.finto.Aggiungi(QStringLiteral("MagCausale"), QStringLiteral("VBA"), QString(),
                         {{QStringLiteral("Dest"), QStringLiteral("C")}});
    host.parametri.insert("CauCon.ContoCliCorr", QStringLiteral("999999"));
}
