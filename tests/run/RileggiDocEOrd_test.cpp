/*
 * Instantiates the RileggiDocEOrdTest cases on the SQLite engine only, named by NomeMotore.
 */
#include "CasiRileggiDocEOrd.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, RileggiDocEOrdTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
