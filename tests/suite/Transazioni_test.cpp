/*
 * Runs the shared transaction cases on the Sqlite engine, named by NomeMotore.
 */
#include "CasiTransazioni.h"

INSTANTIATE_TEST_SUITE_P(Sqlite, TransazioniTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);
