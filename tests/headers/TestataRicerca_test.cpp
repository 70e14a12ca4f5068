// Joining an open header on SQLite, and the rate of a foreign currency.
#include "CasiUnione.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Casi, UnioneTestata,
                         ::testing::Combine(::testing::Values(DbProva::Motore::Sqlite),
                                            ::testing::ValuesIn(CasiUnione())),
                         NomeUnione);

// A foreign currency joins only headers at the run's rate for it; member currencies keep their
// own rate.
TEST(UnioneTestataCambio, ValutaEstera) {
    struct Caso {
        const char* nome;
        double cambioSecondaRun;
        bool unisce;
    };
    for (const Caso& c : {Caso{"stessoCambio", 1.25, true}, Caso{"altroCambio", 1.3, false}}) {
        AmbienteTestata a;
        a.db.Esegui(QStringLiteral("update PreVenTest set Moneta = 'USD' where NumRif = 21"));
        CopiaPreventivo(a.db, 21, 22);
        a.e.ogCambi->Funzione22(QStringLiteral("USD"), true, 1.25);
        a.Evadi(21, 21);
        a.e.ogCambi->Funzione22(QStringLiteral("USD"), true, c.cambioSecondaRun);
        a.Evadi(22, 22);
        EXPECT_EQ(a.DocumentiDi(22),
                  QStringList{c.unisce ? QStringLiteral("1") : QStringLiteral("2")})
            << c.nome;
    }
}

}  // namespace
