/*
 * Instantiates the PipelineTest cases on the SQLite engine only, with NomeMotore naming each
 * instance.
 */
#include "CasiPipeline.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, PipelineTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
