/*
 * Runs the QtaAcquisto cases of CasiQtaAcquisto.h once, on the Postgres engine.
 */
#include "CasiQtaAcquisto.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, QtaAcquisto, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
