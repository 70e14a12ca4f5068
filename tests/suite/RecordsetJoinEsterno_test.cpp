/*
 * Runs the shared outer-join recordset cases on SQLite, named by engine.
 */
#include "CasiJoinEsterno.h"

INSTANTIATE_TEST_SUITE_P(Sqlite, RecordsetJoinEsterno, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);
