/*
 * Runs the GruppiTest cases from CasiGruppi.h on SQLite only.
 */
#include "CasiGruppi.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, GruppiTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
