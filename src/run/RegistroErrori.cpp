/*
 * Formats run-log lines and appends them to a capped text log whose counter the caller passes in
 * by reference.
 */
#include "run/RegistroErrori.h"

#include "suite/db/UtilDbase.h"

#include <limits>

namespace {

// Lines written before the log only counts.
constexpr int16_t kRigheRegistro = 30;

}  // namespace

QString RigaErrore(int32_t plNumErr, const QString& psTesto, const QString& psDove) {
    return QStringLiteral("Errore n°") + QString::number(UtilDbase::CodiceErrore(plNumErr)) +
           QStringLiteral(" : ") + psTesto + QStringLiteral(" in ") + psDove;
}

void AggiungiRigaRegistro(QString& psErrori, int16_t& piNumErrori, const QString& psRiga) {
    // Counts 0 to 29 write their line, count 30 writes the dots once, and later counts write
    // nothing: the 31st error adds the dots and the 32nd only counts.
    if (piNumErrori < kRigheRegistro) {
        psErrori += psRiga + QStringLiteral("\r\n");
    } else if (piNumErrori == kRigheRegistro) {
        psErrori += QStringLiteral("..............");
    }
    if (piNumErrori < std::numeric_limits<int16_t>::max()) {
        ++piNumErrori;
    }
}
