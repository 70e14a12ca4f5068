/*
 * Gives the company services the primary connection and the host link, raising an error when gConn
 * or gMenuClient is null instead of dereferencing it.
 */
#include "company/DbAzienda.h"

#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/host/MenuClient.h"
#include "suite/values/Errore.h"

GestConnessione& ConnAzienda() {
    if (!gConn) {
        throw Errore(ErrDriver, QStringLiteral("Database dell'azienda non aperto"),
                     QStringLiteral("ConnAzienda"));
    }
    return *gConn;
}

MenuClient& HostAzienda() {
    if (!gMenuClient) {
        SollevaErrore(ErrHostNonAttivo, QStringLiteral("HostAzienda"));
    }
    return *gMenuClient;
}
