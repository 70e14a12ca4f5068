/*
 * Runs the grouping-field cases against a PostgreSQL database.
 */
#include "CasiCampiRottura.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, CampiRotturaTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
