/*
 * Runs LivelliTest on SQLite, tests named by NomeMotore.
 */
#include "CasiLivelli.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, LivelliTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
