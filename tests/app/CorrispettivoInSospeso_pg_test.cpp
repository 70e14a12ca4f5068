/*
 * Runs the parameterized cases of CasiCorrispettivoInSospeso.h once, on the PostgreSQL engine
 * only.
 */
#include "CasiCorrispettivoInSospeso.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, CorrispettivoInSospesoTest,
                         ::testing::Values(DbProva::Motore::Postgres), NomeMotore);

}  // namespace
