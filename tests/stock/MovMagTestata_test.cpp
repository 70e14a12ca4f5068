/*
 * Instantiates the shared TestataMovMag cases once, running them on the SQLite engine only.
 */
#include "CasiMovMagTestata.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, TestataMovMag, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
