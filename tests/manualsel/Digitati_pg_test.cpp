/*
 * Runs the DigitatiTest cases from CasiDigitati.h on PostgreSQL only.
 */
#include "CasiDigitati.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, DigitatiTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
