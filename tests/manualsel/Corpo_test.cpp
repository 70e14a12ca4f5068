/*
 * Runs the CorpoTest cases from CasiCorpo.h on SQLite only.
 */
#include "CasiCorpo.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, CorpoTest, ::testing::Values(DbProva::Motore::Sqlite), NomeMotore);

}  // namespace
