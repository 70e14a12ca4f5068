/*
 * Runs the PrezzoAcquisto cases of CasiPrezzoAcquisto.h once, on the Sqlite engine.
 */
#include "CasiPrezzoAcquisto.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, PrezzoAcquisto, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
