#include "run/scEvaPrev.h"

#include "company/ContestoAzienda.h"
#include "suite/db/GestRecordset.h"
#include "suite/ui/IndicatoreAvanz.h"
#include "suite/values/Dravek.h"

scEvaPrev::scEvaPrev()
    : ogCambi(std::make_shared<Dravek>()), mgServizi(ServiziEvasione::Predefiniti()) {}

scEvaPrev::scEvaPrev(const ContestoAzienda& az) : scEvaPrev() {
    m_az = &az;
}

scEvaPrev::~scEvaPrev() = default;

const ContestoAzienda& scEvaPrev::Azienda() const {
    return m_az ? *m_az : AziendaPrg();
}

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
