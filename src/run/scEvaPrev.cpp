/*
 * Constructs the conversion engine with the default services and an empty rate collection of its
 * own. The recordset set and progress display are built on first use, and without a company the
 * program's is used.
 */
#include "run/scEvaPrev.h"

#include "company/ContestoAzienda.h"
#include "suite/db/GestRecordset.h"
#include "suite/ui/IndicatoreAvanz.h"
#include "suite/values/Dravek.h"

scEvaPrev::scEvaPrev() : mgServizi(ServiziEvasione::Predefiniti()) {
    ogCambi = std::make_shared<Dravek>();
}

scEvaPrev::scEvaPrev(const ContestoAzienda& az) : scEvaPrev() {
    m_az = &az;
}

scEvaPrev::~scEvaPrev() = default;

void scEvaPrev::CopiaCampi(const scEvaPrev& pgDa) {
    // Assigns only the CampiEvaPrev part. The shared rate pointer it copies is replaced on the
    // next line, and the private state, company and services stay as they were.
    static_cast<CampiEvaPrev&>(*this) = pgDa;
    ogCambi = pgDa.ogCambi ? std::make_shared<Dravek>(*pgDa.ogCambi) : std::make_shared<Dravek>();
}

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
