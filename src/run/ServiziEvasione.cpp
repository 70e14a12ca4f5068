// What the steps of the other subsystems reach of the engine, and the program's services.
#include "run/ServiziEvasione.h"

#include "company/ContestoAzienda.h"
#include "run/ChiusuraDocumenti.h"
#include "run/scEvaPrev.h"
#include "suite/ui/IndicatoreAvanz.h"

#include <utility>

namespace {
// Installed once at start-up by the program (and by the test programs).
std::function<ServiziEvasione()> mfPredefiniti;
}  // namespace

// Each static accessor forwards to the engine, so a step reaches its state only through these
// protected members of the base.
const ContestoAzienda& PassoEvasione::Azienda(scEvaPrev& e) {
    return e.Azienda();
}

const ContestoAzienda& CalcolatorePiede::Azienda() const {
    // With no company set, the calculator falls back to the program's company.
    return az ? *az : AziendaPrg();
}

const ContestoAzienda& CreatoreAcquisti::Azienda() const {
    return az ? *az : AziendaPrg();
}

const PreventivoInCorso& PassoEvasione::Preventivo(scEvaPrev& e) {
    // scEvaPrev converts to its PreventivoInCorso base, so the step gets a const view of the live
    // values rather than a copy.
    return e;
}

void PassoEvasione::Passo(scEvaPrev& e, const QString& psPasso) {
    e.msPasso = psPasso;
}

QString PassoEvasione::LockDocTenuto(scEvaPrev& e, const QString& tipo, int16_t anno,
                                     int32_t numero) {
    return e.LockDocTenuto(tipo, anno, numero);
}

GestRecordset& PassoEvasione::Recs(scEvaPrev& e) {
    return e.Recs();
}

IndicatoreAvanz& PassoEvasione::Avanz(scEvaPrev& e) {
    return e.Avanz();
}

void PassoEvasione::AggiungiErrore(scEvaPrev& e, int32_t plNumErr, const QString& psTesto) {
    e.AggiungiErrore(plNumErr, psTesto);
}

void PassoEvasione::AccodaRegistro(scEvaPrev& e, int16_t piNumErrori, const QString& psErrori) {
    e.AccodaRegistro(piNumErrori, psErrori);
}

void PassoEvasione::RiprovaDopoAnnullo(scEvaPrev& e, const QString& psDomanda) {
    // This only stores the question; the engine asks it after the rollback, so nothing is shown
    // while the transaction is open.
    e.msDomandaRiprova = psDomanda;
}

void ServizioChiusura::AvanzaProgresso(scEvaPrev& e) {
    // The pre-increment makes the indicator show the new value, one unit for each closed document.
    e.Avanz().Valore(++e.mlProgresso);
}

void ServizioChiusura::LasciaLockDoc(scEvaPrev& e, const QString& tipo, int16_t anno,
                                     int32_t numero) {
    e.LasciaLockDoc(tipo, anno, numero);
}

ServiziEvasione ServiziEvasione::Predefiniti() {
    // An installed factory decides everything; without one only the closing is provided, and the
    // other services stay null until a run needs them.
    if (mfPredefiniti) {
        return mfPredefiniti();
    }
    ServiziEvasione s;
    s.chiusura = std::make_shared<ChiusuraDocumenti>();
    return s;
}

std::function<ServiziEvasione()> ServiziEvasione::InstallaPredefiniti(
    std::function<ServiziEvasione()> fabbrica) {
    return std::exchange(mfPredefiniti, std::move(fabbrica));
}
