#include "company/ContestoAzienda.h"

#include "suite/host/MenuClient.h"
#include "suite/values/Errore.h"

#include <utility>

namespace {
ContestoAzienda* g_installato = nullptr;
}  // namespace

MenuClient& ContestoAzienda::Host() const {
    if (!host) {
        SollevaErrore(ErrHostNonAttivo, QStringLiteral("ContestoAzienda"));
    }
    return *host;
}

ContestoAzienda& AziendaPrg() {
    return g_installato ? *g_installato : AziendaProgramma();
}

ContestoAzienda& AziendaProgramma() {
    static ContestoAzienda programma;
    return programma;
}

ContestoAzienda* InstallaAziendaPrg(ContestoAzienda* az) {
    return std::exchange(g_installato, az);
}
