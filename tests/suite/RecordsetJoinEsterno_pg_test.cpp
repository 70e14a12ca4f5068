/*
 * Runs the shared outer-join recordset cases on PostgreSQL, named by engine.
 */
#include "CasiJoinEsterno.h"

INSTANTIATE_TEST_SUITE_P(Postgres, RecordsetJoinEsterno,
                         ::testing::Values(DbProva::Motore::Postgres), NomeMotore);
