#include "run/scEvaPrev.h"

#include "suite/db/GestRecordset.h"
#include "suite/ui/IndicatoreAvanz.h"
#include "suite/values/Dravek.h"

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
