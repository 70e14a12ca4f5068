/*
 * Instantiates the shared ListiniDaCosto cases once, running them on the SQLite engine only.
 */
#include "CasiListini.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, ListiniDaCosto, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
