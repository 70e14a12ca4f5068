/*
 * Instantiates the DueProcessiRunTest cases on the Postgres engine, with NomeMotore naming each
 * instance.
 */
#include "CasiProcessiRun.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, DueProcessiRunTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
