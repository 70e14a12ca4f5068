/*
 * Runs CorsaDemoTest and CorsaContestoProprioTest on PostgreSQL, tests named by NomeMotore.
 */
#include "CasiCorsaDemo.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, CorsaDemoTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);
INSTANTIATE_TEST_SUITE_P(Motori, CorsaContestoProprioTest,
                         ::testing::Values(DbProva::Motore::Postgres), NomeMotore);

}  // namespace
