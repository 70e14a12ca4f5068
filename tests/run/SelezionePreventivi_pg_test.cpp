/*
 * Instantiates the SelezioneTest cases on the Postgres engine, with NomeMotore naming each
 * instance.
 */
#include "CasiSelezione.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, SelezioneTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
