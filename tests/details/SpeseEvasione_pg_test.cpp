/*
 * Runs SpeseTest on PostgreSQL, tests named by NomeMotore.
 */
#include "CasiSpese.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, SpeseTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
