/*
 * Runs DettagliTest and RigaGuastaTest on SQLite, tests named by NomeMotore.
 */
#include "CasiDettagli.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, DettagliTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);
INSTANTIATE_TEST_SUITE_P(Motori, RigaGuastaTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
