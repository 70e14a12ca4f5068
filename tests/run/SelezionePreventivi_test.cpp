/*
 * Instantiates the SelezioneTest cases on the SQLite engine, with NomeMotore naming each instance.
 */
#include "CasiSelezione.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, SelezioneTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
