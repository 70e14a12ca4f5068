/*
 * Instantiates the shared CicloMovimenti cases once, running them on the PostgreSQL engine only.
 */
#include "CasiCicloMovimenti.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, CicloMovimenti, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
