/*
 * Runs QuantitaVuotaTest and CorrispettivoVuotoTest on SQLite, each test named after its engine by
 * NomeMotore.
 */
#include "CasiQuantitaVuota.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, QuantitaVuotaTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);
INSTANTIATE_TEST_SUITE_P(Motori, CorrispettivoVuotoTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
