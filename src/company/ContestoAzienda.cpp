#include "company/ContestoAzienda.h"

#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/host/MenuClient.h"
#include "suite/values/Errore.h"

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
    if (g_installato) {
        return *g_installato;
    }
    // The program's own: the database and the host link are the frame's, as start-up left
    // them (the primary connection and the host link may be opened again later).
    static ContestoAzienda programma;
    programma.db = gConn ? BaseDati(*gConn, gsNomeDb) : BaseDati();
    programma.host = gMenuClient;
    return programma;
}

ContestoAzienda* InstallaAziendaPrg(ContestoAzienda* az) {
    return std::exchange(g_installato, az);
}
