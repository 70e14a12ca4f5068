#include "CasiRecordset.h"

INSTANTIATE_TEST_SUITE_P(Sqlite, RecordsetTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);
