/*
 * Runs the shared same-engine test cases on the Sqlite engine only.
 */
#include "CasiStessoMotore.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, StessoMotoreTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
