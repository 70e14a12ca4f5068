/*
 * Instantiates the shared CostiArticolo cases once, running them on the SQLite engine only.
 */
#include "CasiCosti.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, CostiArticolo, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
