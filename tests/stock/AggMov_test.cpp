/*
 * Runs the posting cases AggMov, TentativiMov, ValoriScaricoMov and InstradamentoRiga from
 * CasiAggMov.h on SQLite only, with NomeMotore naming each instance.
 */
#include "CasiAggMov.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, AggMov, ::testing::Values(DbProva::Motore::Sqlite), NomeMotore);
INSTANTIATE_TEST_SUITE_P(Motori, TentativiMov, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);
INSTANTIATE_TEST_SUITE_P(Motori, ValoriScaricoMov, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

INSTANTIATE_TEST_SUITE_P(Motori, InstradamentoRiga, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
