/*
 * Runs the OrdineAcquisto cases of CasiOrdineAcquisto.h once, on the Sqlite engine.
 */
#include "CasiOrdineAcquisto.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, OrdineAcquisto, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
