/*
 * Instantiates the LockInTransazione cases on PostgreSQL alone, naming the instance Postgres.
 */
#include "CasiLockInTransazione.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, LockInTransazione, ::testing::Values(DbProva::Motore::Postgres),
                         [](const auto&) { return std::string("Postgres"); });

}  // namespace
