#include "CasiArticoliFor.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, DatiFornitore, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
