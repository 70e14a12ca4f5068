#include "CasiArticoliFor.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, DatiFornitore, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);

}  // namespace
