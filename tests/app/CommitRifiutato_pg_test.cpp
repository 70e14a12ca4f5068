/*
 * Runs the parameterized cases of CasiCommitRifiutato.h once, on the PostgreSQL engine only.
 */
#include "CasiCommitRifiutato.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, CommitRifiutatoTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
