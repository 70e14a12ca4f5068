#include "run/scEvaPrev.h"

#include "suite/Dravek.h"
#include "suite/GestRecordset.h"
#include "suite/IndicatoreAvanz.h"

scEvaPrev::scEvaPrev()
    : ogCambi(std::make_shared<Dravek>()), mgServizi(ServiziEvasione::Predefiniti()) {}

scEvaPrev::~scEvaPrev() = default;

GestRecordset& scEvaPrev::Recs() {
    if (!mgRecs) {
        mgRecs = std::make_unique<GestRecordset>();
    }
    return *mgRecs;
}

IndicatoreAvanz& scEvaPrev::Avanz() {
    if (!mgAvanz) {
        mgAvanz = std::make_unique<IndicatoreAvanz>();
    }
    return *mgAvanz;
}
