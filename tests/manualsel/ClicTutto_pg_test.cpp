/*
 * Runs the ClicTutto cases from CasiClicTutto.h on PostgreSQL only.
 */
#include "CasiClicTutto.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, ClicTutto, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
