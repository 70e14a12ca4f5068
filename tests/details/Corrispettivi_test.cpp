/*
 * Runs CorrispettiviTest on SQLite, each test named by NomeMotore.
 */
#include "CasiCorrispettivi.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, CorrispettiviTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
