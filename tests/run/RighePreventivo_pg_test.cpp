/*
 * Runs both RigheTest and RigheManualiTest on the Postgres engine, each instance named by
 * NomeMotore.
 */
#include "CasiRighe.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, RigheTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);
// Same Postgres engine and naming as RigheTest.
INSTANTIATE_TEST_SUITE_P(Motori, RigheManualiTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
