#include "CasiLancio.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, LanciaEvasioneTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
