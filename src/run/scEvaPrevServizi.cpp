// The steps of the other subsystems, reached through the engine's services.
#include "run/scEvaPrev.h"

#include "suite/values/Errore.h"

#include <utility>

namespace {

// A service the run needs and nobody plugged in.
template <typename T>
T& Servizio(const std::shared_ptr<T>& servizio, const char* operazione) {
    if (!servizio) {
        throw Errore(
            ErrMembroMancante,
            QStringLiteral("Operazione non disponibile: %1").arg(QLatin1String(operazione)),
            QStringLiteral("scEvaPrev"));
    }
    return *servizio;
}

}  // namespace

// Replaces the whole set of services at once; a step below whose service is still unset throws an
// Errore with ErrMembroMancante naming that step, instead of dereferencing a null pointer.
void scEvaPrev::ImpostaServizi(ServiziEvasione servizi) {
    mgServizi = std::move(servizi);
}

bool scEvaPrev::LetCtrFatDocOrdErr(QString& psErrore) {
    // Each step passes *this to its service, so the service reads and writes the run's own state
    // directly; this one hands back its answer and fills psErrore.
    return Servizio(mgServizi.dettagli, "LetCtrFatDocOrdErr").LetCtrFatDocOrdErr(*this, psErrore);
}

void scEvaPrev::EvadoPreDett(bool& pbEsci, int16_t& piRigheCreate, bool pbRipri) {
    Servizio(mgServizi.dettagli, "EvadoPreDett")
        .EvadoPreDett(*this, pbEsci, piRigheCreate, pbRipri);
}

void scEvaPrev::ControllaQuantitaCorrisp(bool& pbEsci, bool pbRipri) {
    Servizio(mgServizi.dettagli, "ControllaQuantitaCorrisp")
        .ControllaQuantitaCorrisp(*this, pbEsci, pbRipri);
}

void scEvaPrev::EvadeDettCorrisp(bool& pbEsci, bool pbRipri) {
    // The lock key returned by the detail service overwrites msKeyLockDoc, including any key that
    // EvadoPreTest set before.
    msKeyLockDoc =
        Servizio(mgServizi.dettagli, "EvadeDettCorrisp").EvadeDettCorrisp(*this, pbEsci, pbRipri);
}

void scEvaPrev::EvadeDettSoloASaldo(bool& pbEsci) {
    Servizio(mgServizi.dettagli, "EvadeDettSoloASaldo").EvadeDettSoloASaldo(*this, pbEsci);
}

void scEvaPrev::EvadeSpese(bool& pbEsci) {
    Servizio(mgServizi.dettagli, "EvadeSpese").EvadeSpese(*this, pbEsci);
}

void scEvaPrev::EvadoPreTest(bool& pbEsci) {
    // The header step returns both keys together; they are moved into the run's fields, replacing
    // the previous document and lock keys.
    EsitoTestata esito = Servizio(mgServizi.testata, "EvadoPreTest").EvadoPreTest(*this, pbEsci);
    msKeyTesDoc = std::move(esito.msKeyTesDoc);
    msKeyLockDoc = std::move(esito.msKeyLockDoc);
}

void scEvaPrev::ChiudiDocumenti(QString& psKeyDocDaElab, bool& pbEsci) {
    // Closing goes through a third service of its own, so it can be missing while the detail and
    // header services are present.
    Servizio(mgServizi.chiusura, "ChiudiDocumenti").ChiudiDocumenti(*this, psKeyDocDaElab, pbEsci);
}
