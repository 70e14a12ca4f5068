/*
 * Runs the shared DueProcessiTest cases on the SQLite engine only.
 */
#include "CasiProcessi.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, DueProcessiTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
