/*
 * Runs CorsaDemoTest and CorsaContestoProprioTest on SQLite, tests named by NomeMotore.
 */
#include "CasiCorsaDemo.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, CorsaDemoTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);
INSTANTIATE_TEST_SUITE_P(Motori, CorsaContestoProprioTest,
                         ::testing::Values(DbProva::Motore::Sqlite), NomeMotore);

}  // namespace
