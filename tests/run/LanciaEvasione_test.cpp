#include "CasiLancio.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Motori, LanciaEvasioneTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

// The database refuses the lock row of quote 2 (another workstation's row wins the race; the
// trigger is SQLite's): the lock pass asks as for a lock in use instead of stopping the run.
// "Esci" stops it with nothing converted and no error; "Riprova", once the race is over,
// takes the lock and converts every quote.
TEST_P(LanciaEvasioneTest, LockRifiutatoDalDatabaseChiedeComeInUso) {
    const QString gara = QStringLiteral(
        "CREATE TRIGGER gara BEFORE INSERT ON LockGest WHEN NEW.NumReg = 2 AND NEW.Utente <> "
        "'luigi' BEGIN INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato) VALUES "
        "(NEW.Tipo, NEW.Anno, NEW.NumReg, 'luigi', '0'); END");
    const QString domanda = QStringLiteral("Preventivi n.rif 2 anno 2026 in uso da ");
    for (const int risposta : {2, 1}) {
        SCOPED_TRACE(risposta);
        a.emplace(GetParam());
        a->db.Esegui(gara);
        a->box->risposta = [this, risposta](const ArgomentiMsgCom& arg) {
            if (arg.psLabel.contains(QStringLiteral("in uso")) && risposta == 1) {
                a->db.Esegui(QStringLiteral("DROP TRIGGER gara"));
            }
            return arg.psLabel.contains(QStringLiteral("in uso")) ? risposta : 1;
        };
        const QStringList prima{a->Stato(1), a->Stato(2), a->Stato(3)};
        a->e.LanciaEvasionePrev();
        ASSERT_FALSE(a->box->boxes.empty());
        EXPECT_EQ(a->box->boxes[0].testo, domanda);
        EXPECT_EQ(a->box->boxes[0].pulsanti, (QStringList{"Riprova", "Esci"}));
        EXPECT_EQ(a->e.osErrori, QString());
        EXPECT_EQ(a->Lock(), QStringList{});
        const QStringList dopo{a->Stato(1), a->Stato(2), a->Stato(3)};
        EXPECT_EQ(dopo, risposta == 1 ? (QStringList{"E", "E", "E"}) : prima);
    }
}

}  // namespace
