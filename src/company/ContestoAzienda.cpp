/*
 * AziendaPrg returns the context set by InstallaAziendaPrg when there is one, else the
 * function-local static built on first use. Host raises ErrHostNonAttivo when no host is linked,
 * so LeggiPersonal raises too.
 */
#include "company/ContestoAzienda.h"

#include "frame/ParametriMenu.h"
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

Variant ContestoAzienda::LeggiPersonal(const QString& sezione, const QString& chiave,
                                       const Variant& predefinito) const {
    return ::LeggiPersonal(Host(), sezione, chiave, predefinito);
}

ContestoAzienda& AziendaPrg() {
    return g_installato ? *g_installato : AziendaProgramma();
}

ContestoAzienda& AziendaProgramma() {
    static ContestoAzienda programma;
    return programma;
}

ContestoAzienda* InstallaAziendaPrg(ContestoAzienda* az) {
    // The replaced pointer is returned so a caller can put it back later.
    return std::exchange(g_installato, az);
}
