/*
 * Instantiates the shared LettureMov cases once, running them on the PostgreSQL engine only.
 */
#include "CasiLettureMov.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, LettureMov, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
