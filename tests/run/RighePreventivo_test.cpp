/*
 * Runs both RigheTest and RigheManualiTest on the SQLite engine, each instance named by
 * NomeMotore.
 */
#include "CasiRighe.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, RigheTest, ::testing::Values(DbProva::Motore::Sqlite), NomeMotore);
// Same SQLite engine and naming as RigheTest.
INSTANTIATE_TEST_SUITE_P(Motori, RigheManualiTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
