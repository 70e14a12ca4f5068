// The run log: the errors of a run, shown in one message at its end.
#include "run/RegistroErrori.h"
#include "run/scEvaPrev.h"

#include <algorithm>
#include <limits>

void scEvaPrev::AggiungiErrore(int32_t plNumErr, const QString& psTesto) {
    AggiungiRigaRegistro(
        osErrori, oiNumErrori,
        RigaErrore(plNumErr, psTesto, msPasso + QStringLiteral(" di Evasione Preventivi")));
}

void scEvaPrev::AccodaRegistro(int16_t piNumErrori, const QString& psErrori) {
    oiNumErrori = static_cast<int16_t>(
        std::min<int>(oiNumErrori + piNumErrori, std::numeric_limits<int16_t>::max()));
    osErrori += psErrori;
}
