/*
 * Runs each CasiUnione case of UnioneTestata on the Postgres engine, named by NomeUnione.
 */
#include "CasiUnione.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Casi, UnioneTestata,
                         ::testing::Combine(::testing::Values(DbProva::Motore::Postgres),
                                            ::testing::ValuesIn(CasiUnione())),
                         NomeUnione);

}  // namespace
