/*
 * Runs the LeggiComuniTest cases from CasiLeggiComuni.h on the Postgres engine alone.
 */
#include "CasiLeggiComuni.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, LeggiComuniTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
