/*
 * Runs the shared footer-totals cases on the SQLite engine alone.
 */
#include "CasiTotali.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, PiedeTotali, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
