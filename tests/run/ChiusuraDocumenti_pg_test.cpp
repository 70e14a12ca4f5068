// The closing of produced documents on the PostgreSQL server.
#include "AmbienteChiusura.h"

#include <gtest/gtest.h>

namespace {

// Runs the shared closing cases on PostgreSQL, the same ones the SQLite file runs; SetUp skips the
// test when that engine is not available.
class ChiusuraDocumentiPg : public ::testing::Test {
protected:
    void SetUp() override { SALTA_SENZA_MOTORE(DbProva::Motore::Postgres); }
};

TEST_F(ChiusuraDocumentiPg, LockAltruiSopravvive) {
    CasoLockAltrui(DbProva::Motore::Postgres);
}

TEST_F(ChiusuraDocumentiPg, DuePreventiviUnaFattura) {
    CasoDuePreventiviUnaFattura(DbProva::Motore::Postgres);
}

TEST_F(ChiusuraDocumentiPg, PiedeFallitoRifiutaAncheSenzaPreventivi) {
    CasoPiedeFallitoRifiutaAncheSenzaPreventivi(DbProva::Motore::Postgres);
}

}  // namespace
