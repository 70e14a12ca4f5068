/*
 * Runs the parameterized cases of CasiCorseInFila.h once, on the SQLite engine only.
 */
#include "CasiCorseInFila.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, CorseInFilaTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
