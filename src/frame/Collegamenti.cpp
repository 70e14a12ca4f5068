#include "frame/Collegamenti.h"

#include "frame/ImpostazioniVideo.h"
#include "frame/MenuComandiClie.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/host/MenuClient.h"

void ChiudiCollegamenti() {
    gDbDao.reset();
    gConn.reset();
    if (gMenuClient) {
        try {
            gMenuClient->Disconnetti();
        } catch (...) {
            // The host may already be gone: nothing is left to sign off from.
        }
    }
    gScMenu.reset();
}

void TerminaApplicazione(bool pbTermina) {
    if (pbTermina) {
        ChiudiCollegamenti();
    }
}
