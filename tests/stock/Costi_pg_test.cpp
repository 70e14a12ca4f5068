/*
 * Instantiates the shared CostiArticolo cases once, running them on the PostgreSQL engine only.
 */
#include "CasiCosti.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, CostiArticolo, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
