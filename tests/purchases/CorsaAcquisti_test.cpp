/*
 * Runs the CorsaAcquisti and CorsaAcquistiOrdineInUso cases of CasiCorsaAcquisti.h on the Sqlite
 * engine only, with NomeMotore naming each instance.
 */
#include "CasiCorsaAcquisti.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, CorsaAcquisti, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);
INSTANTIATE_TEST_SUITE_P(Motori, CorsaAcquistiOrdineInUso,
                         ::testing::Values(DbProva::Motore::Sqlite), NomeMotore);

}  // namespace
