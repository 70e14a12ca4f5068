/*
 * Runs ValoriRigaTest on SQLite, tests named by NomeMotore.
 */
#include "CasiValoriRiga.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, ValoriRigaTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
