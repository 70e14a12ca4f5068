/*
 * Instantiates the shared Progressivi cases once, running them on the PostgreSQL engine only.
 */
#include "CasiProgressivi.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, Progressivi, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
