/*
 * Keeps the map of target-document locks this run holds, keyed by kind, year and number.
 */
#include "run/StatoEvaPrev.h"

namespace {

StatoEvaPrev::ChiaveDocumento Chiave(const QString& tipo, int16_t anno, int32_t numero) {
    // The kind is trimmed and upper-cased, so " fa" and "FA" find the same lock.
    return {tipo.trimmed().toUpper(), anno, numero};
}

}  // namespace

QString StatoEvaPrev::LockDocTenuto(const QString& tipo, int16_t anno, int32_t numero) const {
    const auto it = mcLockDoc.find(Chiave(tipo, anno, numero));
    return it == mcLockDoc.end() ? QString() : it->second;
}

void StatoEvaPrev::TieniLockDoc(const QString& tipo, int16_t anno, int32_t numero,
                                const QString& chiave) {
    // A key already recorded for that document is overwritten.
    mcLockDoc[Chiave(tipo, anno, numero)] = chiave;
}

void StatoEvaPrev::LasciaLockDoc(const QString& tipo, int16_t anno, int32_t numero) {
    mcLockDoc.erase(Chiave(tipo, anno, numero));
}
