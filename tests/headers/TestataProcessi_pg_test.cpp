/*
 * Runs the TestataDueProcessi cases on the Postgres engine, named "Postgres".
 */
#include "CasiTestataProcessi.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, TestataDueProcessi, ::testing::Values(DbProva::Motore::Postgres),
                         [](const auto&) { return std::string("Postgres"); });

}  // namespace
