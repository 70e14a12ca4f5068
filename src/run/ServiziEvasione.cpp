// What the steps of the other subsystems reach of the engine, and the program's services.
#include "run/ServiziEvasione.h"

#include "run/ChiusuraDocumenti.h"
#include "run/scEvaPrev.h"

#include "headers/TestataEvasione.h"

StatoEvaPrev& PassoEvasione::Stato(scEvaPrev& e) {
    return e;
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
    e.msDomandaRiprova = psDomanda;
}

ServiziEvasione ServiziEvasione::Predefiniti() {
    // Each subsystem plugs its implementation in here as it lands; until then a run that
    // needs a missing one logs error 438 for it.
    ServiziEvasione s;
    s.testata = std::make_shared<TestataEvasione>();
    s.chiusura = std::make_shared<ChiusuraDocumenti>();
    return s;
}
