/*
 * Runs the shared RunUccisoTest cases against the Postgres engine only.
 */
#include "CasiRunUcciso.h"

namespace {

// One engine value, so each case runs once; NomeMotore supplies the test-name suffix.
INSTANTIATE_TEST_SUITE_P(Motori, RunUccisoTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
