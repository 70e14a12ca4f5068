/*
 * Runs the TestataDueProcessi cases on the SQLite engine, each instance named "Sqlite".
 */
#include "CasiTestataProcessi.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, TestataDueProcessi, ::testing::Values(DbProva::Motore::Sqlite),
                         [](const auto&) { return std::string("Sqlite"); });

}  // namespace
