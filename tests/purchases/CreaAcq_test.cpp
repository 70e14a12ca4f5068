/*
 * Runs the CreaAcq cases of CasiCreaAcq.h once, on the Sqlite engine.
 */
#include "CasiCreaAcq.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, CreaAcq, ::testing::Values(DbProva::Motore::Sqlite), NomeMotore);

}  // namespace
