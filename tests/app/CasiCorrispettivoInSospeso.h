// A retail-receipt run that cannot stage a row, then the next one. mario converts quotes 11
// and 12 into retail receipts; row 2 of quote 11 (its table) cannot be staged, since a stale
// staging row holds its key. The run stops at quote 11: its chairs stay staged in movement 1
// under the movement's lock for the recovery, the quote's own lock row goes. Once the stale
// row is removed, the next run takes quote 11 again and posts only its table, as movement 2;
// quote 12 follows as movement 3. No quote row is staged or posted twice.
//
// Run once per engine: SQLite in CorrispettivoInSospeso_test.cpp, PostgreSQL in
// CorrispettivoInSospeso_pg_test.cpp.
#pragma once

#include "PostazioneProva.h"

#include <gtest/gtest.h>

namespace {

class CorrispettivoInSospesoTest : public ProvaMotore {};

// The movement rows of a table, "NumReg|RigLiv|Articolo|Qta|NumRifProv|RigaRifProv".
QStringList RigheMovimento(DbProva& db, const char* tabella) {
    return Righe(db,
                 QStringLiteral("select * from %1 order by Anno, NumReg, RigLiv")
                     .arg(QLatin1String(tabella)),
                 {"NumReg", "RigLiv", "Articolo", "Qta", "NumRifProv", "RigaRifProv"});
}

// The unloaded quantity of an article from warehouse 01.
double ScaricoDa01(DbProva& db, const char* articolo) {
    return db
        .Valore(QStringLiteral("select coalesce(sum(QtaScarico), 0) from ArticoliProg where "
                               "Articolo = '%1' and Magazzino = '01'")
                    .arg(QLatin1String(articolo)))
        .numero();
}

TEST_P(CorrispettivoInSospesoTest, LaCorsaSeguenteRiprendeIlPreventivo) {
    DbProva db(Opzioni({}, true));
    AggiungiPreventivi(db);
    const double sediePrima = ScaricoDa01(db, "SEDIA01");
    const double tavoliPrima = ScaricoDa01(db, "TAVOLO01");
    OpzioniCorsa corrispettivi;
    corrispettivi.evasione = Evasione::Corrispettivi;
    const auto statoPrev = [&db](int n) {
        return db
            .Valore(QStringLiteral("select Stato from PreVenTest where Anno = 2026 and NumRif = "
                                   "%1")
                        .arg(n))
            .testo();
    };
    const auto evasa = [&db](int n, int riga) {
        return db
            .Valore(QStringLiteral("select QtaEvasa from PreVenDett where Anno = 2026 and NumRif "
                                   "= %1 and RigLiv = %2")
                        .arg(n)
                        .arg(riga))
            .numero();
    };
    const auto lock = [&db] {
        return Righe(db, "select * from LockGest order by Tipo, Anno, NumReg",
                     {"Tipo", "Anno", "NumReg", "Utente"});
    };
    // Quote 11's movement is the company's first: the stale row holds the key of its row 2.
    RigaStadiataVecchia(db);

    {
        const ConnessioneProgramma connessione(db.Nome());
        const QStringList testi = CorsaPostazione(QStringLiteral("mario"), 11, 12, corrispettivi);
        EXPECT_FALSE(testi.contains(QStringLiteral("Elaborazione terminata")))
            << testi.join(u'\n').toStdString();
    }
    // Quote 11's chairs are staged and booked on the quote, its table is not; nothing is
    // posted; quote 12 is not reached. Only the movement's lock is left.
    EXPECT_EQ(RigheMovimento(db, "MovMagDettApp"),
              (QStringList{"1|1|SEDIA01|11|11|1", "1|2|-|99|-|-"}));
    EXPECT_EQ(RigheMovimento(db, "MovMagDett"), QStringList{});
    EXPECT_EQ(Righe(db, "select * from MovMagTes order by Anno, NumReg", {"NumReg"}),
              QStringList{"1"});
    EXPECT_EQ(lock(), QStringList{"M|2026|1|mario"});
    EXPECT_EQ(statoPrev(11), QString());
    EXPECT_EQ(statoPrev(12), QString());
    EXPECT_EQ(evasa(11, 1), 11);
    EXPECT_EQ(evasa(11, 2), 0);
    EXPECT_EQ(evasa(12, 1), 0);
    EXPECT_EQ(ScaricoDa01(db, "SEDIA01"), sediePrima);
    EXPECT_EQ(ScaricoDa01(db, "TAVOLO01"), tavoliPrima);

    db.Esegui("delete from MovMagDettApp where Anno = 2026 and NumReg = 1 and RigLiv = 2");
    {
        const ConnessioneProgramma connessione(db.Nome());
        EXPECT_EQ(CorsaPostazione(QStringLiteral("mario"), 11, 12, corrispettivi),
                  QStringList{"Elaborazione terminata"});
    }
    // Movement 1 is as the first run left it, staged and locked; quote 11's table is movement
    // 2, quote 12's chairs and table movement 3.
    EXPECT_EQ(RigheMovimento(db, "MovMagDettApp"), QStringList{"1|1|SEDIA01|11|11|1"});
    EXPECT_EQ(RigheMovimento(db, "MovMagDett"),
              (QStringList{"2|2|TAVOLO01|1|11|2", "3|1|SEDIA01|12|12|1", "3|2|TAVOLO01|1|12|2"}));
    EXPECT_EQ(Righe(db, "select * from MovMagTes order by Anno, NumReg", {"NumReg"}),
              (QStringList{"1", "2", "3"}));
    EXPECT_EQ(lock(), QStringList{"M|2026|1|mario"});
    EXPECT_EQ(statoPrev(11), u"E");
    EXPECT_EQ(statoPrev(12), u"E");
    for (const auto& [n, riga, qta] : {std::tuple{11, 1, 11}, std::tuple{11, 2, 1},
                                       std::tuple{12, 1, 12}, std::tuple{12, 2, 1}}) {
        EXPECT_EQ(evasa(n, riga), qta) << n << "/" << riga;
    }
    // Unloaded: the posted 12 chairs and 2 tables; quote 11's 11 chairs wait in movement 1.
    EXPECT_EQ(ScaricoDa01(db, "SEDIA01") - sediePrima, 12);
    EXPECT_EQ(ScaricoDa01(db, "TAVOLO01") - tavoliPrima, 2);
    EXPECT_EQ(db.Conta("DocDaElab"), 0);
}

}  // namespace
