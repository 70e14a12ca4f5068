/*
 * Runs RiferimentoTest on PostgreSQL, tests named by NomeMotore.
 */
#include "CasiRigheRiferimento.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, RiferimentoTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
