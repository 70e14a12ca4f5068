/*
 * Runs the shared recordset cases on PostgreSQL, each named by engine.
 */
#include "CasiRecordset.h"

INSTANTIATE_TEST_SUITE_P(Postgres, RecordsetTest, ::testing::Values(DbProva::Motore::Postgres),
                         NomeMotore);
