/*
 * Runs the LeggiComuniTest cases from CasiLeggiComuni.h on the SQLite engine alone.
 */
#include "CasiLeggiComuni.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, LeggiComuniTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
