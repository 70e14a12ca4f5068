/*
 * Instantiates the SelezioneMemorizzataTest cases on the SQLite engine only, named by NomeMotore.
 */
#include "CasiSelezioneMemorizzata.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, SelezioneMemorizzataTest,
                         ::testing::Values(DbProva::Motore::Sqlite), NomeMotore);

}  // namespace
