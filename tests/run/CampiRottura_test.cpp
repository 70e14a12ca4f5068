/*
 * Runs the grouping-field cases against an SQLite database.
 */
#include "CasiCampiRottura.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, CampiRotturaTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
