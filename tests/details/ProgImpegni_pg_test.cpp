/*
 * Runs ProgImpegniTest on PostgreSQL, tests named by NomeMotore.
 */
#include "CasiProgImpegni.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, ProgImpegniTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
