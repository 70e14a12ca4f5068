/*
 * Instantiates the LockInTransazione cases on SQLite alone, naming the instance Sqlite.
 */
#include "CasiLockInTransazione.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, LockInTransazione, ::testing::Values(DbProva::Motore::Sqlite),
                         [](const auto&) { return std::string("Sqlite"); });

}  // namespace
