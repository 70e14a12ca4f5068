/*
 * Runs the same SpuntaTest cases from CasiSpunta.h on the Sqlite engine only.
 */
#include "CasiSpunta.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, SpuntaTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
