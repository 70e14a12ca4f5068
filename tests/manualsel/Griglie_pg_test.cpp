/*
 * Runs the GriglieTest cases from CasiGriglie.h on PostgreSQL only.
 */
#include "CasiGriglie.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, GriglieTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
