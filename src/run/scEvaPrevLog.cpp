// The run log: the errors of a run, shown in one message at its end.
#include "run/scEvaPrev.h"

#include "suite/db/UtilDbase.h"

#include <algorithm>
#include <limits>

namespace {

// Lines written before the log only counts.
constexpr int16_t kRigheRegistro = 30;

}  // namespace

void scEvaPrev::AggiungiErrore(int32_t plNumErr, const QString& psTesto) {
    const int16_t n = oiNumErrori;
    if (n < kRigheRegistro) {
        osErrori += QStringLiteral("Errore n°") +
                    QString::number(UtilDbase::CodiceErrore(plNumErr)) + QStringLiteral(" : ") +
                    psTesto + QStringLiteral(" in ") + msPasso +
                    QStringLiteral(" di Evasione Preventivi\r\n");
    } else if (n == kRigheRegistro) {
        osErrori += QStringLiteral("..............");
    }
    // The count goes on past the cap; it stops at its largest value rather than wrap to a
    // negative count, which would hide the log.
    if (n < std::numeric_limits<int16_t>::max()) {
        oiNumErrori = static_cast<int16_t>(n + 1);
    }
}

void scEvaPrev::AccodaRegistro(int16_t piNumErrori, const QString& psErrori) {
    oiNumErrori = static_cast<int16_t>(
        std::min<int>(oiNumErrori + piNumErrori, std::numeric_limits<int16_t>::max()));
    osErrori += psErrori;
}
