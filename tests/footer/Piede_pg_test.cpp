/*
 * Instantiates the Piede suite on PostgreSQL, each instance named by NomeMotore.
 */
#include "CasiPiede.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, Piede, ::testing::Values(DbProva::Motore::Postgres), NomeMotore);

}  // namespace
