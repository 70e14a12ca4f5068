/*
 * Runs the shared schema and makedb parameterized suites against the Postgres engine only.
 */
#include "CasiSchema.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Postgres, SchemaSuMotore, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);
INSTANTIATE_TEST_SUITE_P(Postgres, Makedb, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
