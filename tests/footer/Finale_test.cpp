/*
 * Instantiates the PiedeFinale suite with SQLite as its only engine parameter.
 */
#include "CasiFinale.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, PiedeFinale, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
