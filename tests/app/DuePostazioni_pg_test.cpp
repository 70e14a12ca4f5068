/*
 * Runs the parameterized cases of CasiDuePostazioni.h once, on the PostgreSQL engine only.
 */
#include "CasiDuePostazioni.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, DuePostazioniTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
