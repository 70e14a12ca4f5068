/*
 * Runs the shared transaction cases on the Postgres engine, named by NomeMotore.
 */
#include "CasiTransazioni.h"

INSTANTIATE_TEST_SUITE_P(Postgres, TransazioniTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);
