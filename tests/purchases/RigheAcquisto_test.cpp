/*
 * Runs the RigheAcquisto and RigheAcquistoLivelli cases of CasiRigheAcquisto.h on the Sqlite
 * engine only.
 */
#include "CasiRigheAcquisto.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, RigheAcquisto, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);
INSTANTIATE_TEST_SUITE_P(Motori, RigheAcquistoLivelli, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
