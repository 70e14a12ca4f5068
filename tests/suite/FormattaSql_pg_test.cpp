/*
 * Runs the shared TestiInsidiosi and Confronti suites from CasiFormattaSql.h against PostgreSQL,
 * named through NomeMotore.
 */
#include "CasiFormattaSql.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Postgres, TestiInsidiosi, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);
INSTANTIATE_TEST_SUITE_P(Postgres, Confronti, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
