/*
 * Runs the parameterized SpuntaTest cases from CasiSpunta.h on the Postgres engine only.
 */
#include "CasiSpunta.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, SpuntaTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
