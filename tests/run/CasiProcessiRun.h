// A run against another process on the same database: a quote locked by another workstation,
// and a run whose process is killed in the middle. The test program starts a copy of itself
// that runs one job (test AiutoRun.Esegui, skipped unless started so) and talks on its
// standard input and output.
//
// The jobs only name the database; the engine is the database's: the SQLite instance is in
// ProcessiRun_test.cpp, the PostgreSQL one in ProcessiRun_pg_test.cpp.
#pragma once

#include "AmbienteRun.h"
#include "common/AltraPostazione.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

const char* const kAzione = "EVASPRE_RUN_AZIONE";
const QString kFineProcessi = QStringLiteral("Elaborazione terminata");

// ---- The other workstation ----

// Mario's run, stopped for good inside the second quote (see TestataFinta::fermaAlla).
void AiutoEvasione(const ContestoAzienda& az) {
    scEvaPrev e(az);
    ServiziFinti finti;
    finti.testata->fermaAlla = 2;
    PreparaMotore(e, finti);
    e.LanciaEvasionePrev();
    finti::Segnala("FINITA");
}

TEST(AiutoRun, Esegui) {
    const QString azione = qEnvironmentVariable(kAzione);
    if (azione.isEmpty()) {
        GTEST_SKIP() << "only as the other process of the two-process tests";
    }
    MenuClientFinto host;
    PreparaHost(host, qEnvironmentVariable("EVASPRE_RUN_UTENTE"));
    // The frame's connection, host link and keys, as start-up leaves them: the lock services
    // and the frame read them there, and the test's context takes the same database and host.
    HostProgramma collegamento(&host);
    GlobaleProva<QString> keyPrg(gsKeyPrg, QString::fromLatin1(kKeyPrg));
    GlobaleProva<QString> keySec(gsKeySec, QString::fromLatin1(kKeySec));
    ConnessioneProgramma conn(qEnvironmentVariable("EVASPRE_RUN_DB"));
    // The lock recordsets go before the connection they stand on.
    GlobaleProva<std::unique_ptr<GestRecordset>> rsLock(gRsLock, nullptr);
    ContestoProva ctx;
    if (azione == u"blocca") {
        // Luigi takes the lock of quote 2026/2 and holds it until told "RILASCIA".
        TieniBloccoFinoARilascio(QStringLiteral("5"), QStringLiteral("P"), 2026, 2);
    } else if (azione == u"evasione") {
        AiutoEvasione(ctx.az);
    }
}

// ---- This side ----

// A workstation of user `utente` on one of the jobs above.
AltraPostazione AltroProcesso(const DbProva& db, const QString& azione, const QString& utente) {
    return AltraPostazione(QStringLiteral("AiutoRun.Esegui"),
                           {{QString::fromLatin1(kAzione), azione},
                            {QStringLiteral("EVASPRE_RUN_DB"), db.Nome()},
                            {QStringLiteral("EVASPRE_RUN_UTENTE"), utente}});
}

class DueProcessiRunTest : public ProvaMotore {};

TEST_P(DueProcessiRunTest, RiprovaDopoCheLAltroRilascia) {
    AmbienteRun a(GetParam());
    AltraPostazione luigi = AltroProcesso(a.db, QStringLiteral("blocca"), QStringLiteral("luigi"));
    ASSERT_TRUE(luigi.Attendi("PRESO"));
    a.box->risposta = [&luigi](const ArgomentiMsgCom& arg) {
        if (arg.psLabel.contains(QStringLiteral("in uso da luigi"))) {
            luigi.Scrivi("RILASCIA");
            EXPECT_TRUE(luigi.Attendi("RILASCIATO"));
        }
        return 1;
    };
    a.e.LanciaEvasionePrev();
    luigi.Termina();

    EXPECT_EQ(a.box->Testi(),
              (QStringList{QStringLiteral("Preventivi n.rif 2 anno 2026 in uso da luigi"),
                           kFineProcessi}));
    for (int n : {1, 2, 3}) {
        EXPECT_EQ(a.Stato(n), u"E") << n;
    }
    EXPECT_EQ(a.Lock(), QStringList{});
}

TEST_P(DueProcessiRunTest, EsciLasciaSoloIlLockDellAltro) {
    AmbienteRun a(GetParam());
    AltraPostazione luigi = AltroProcesso(a.db, QStringLiteral("blocca"), QStringLiteral("luigi"));
    ASSERT_TRUE(luigi.Attendi("PRESO"));
    a.box->risposta = [](const ArgomentiMsgCom&) { return 2; };
    a.e.LanciaEvasionePrev();

    EXPECT_EQ(a.box->Testi(),
              QStringList{QStringLiteral("Preventivi n.rif 2 anno 2026 in uso da luigi")});
    EXPECT_EQ(a.Lock(), QStringList{QStringLiteral("P|2026|2|luigi|5")});
    EXPECT_TRUE(a.finti.testata->chiamate.isEmpty());
    EXPECT_EQ(a.Stato(1), u"-");
    EXPECT_EQ(a.Selezione(), 28);
    luigi.Scrivi("RILASCIA");
    EXPECT_TRUE(luigi.Attendi("RILASCIATO"));
    luigi.Termina();
    EXPECT_EQ(a.Lock(), QStringList{});
}

// A run killed inside its second quote leaves the first one converted and listed, the second
// untouched, and the next run of the user refused until the recovery has dealt with it.
TEST_P(DueProcessiRunTest, ProcessoUccisoAMetaRun) {
    AmbienteRun a(GetParam());
    const QStringList prima2 = a.Preventivo(2);
    {
        AltraPostazione mario =
            AltroProcesso(a.db, QStringLiteral("evasione"), QStringLiteral("mario"));
        ASSERT_TRUE(mario.Attendi("DENTRO"));
        mario.Uccidi();
    }
    EXPECT_EQ(a.Stato(1), u"E");
    EXPECT_EQ(a.Preventivo(2), prima2);
    EXPECT_EQ(a.db.Conta(QStringLiteral("DocFinto")), 1);
    EXPECT_EQ(a.PreventiviNeiDocumenti(), QStringList{QStringLiteral("1")});
    const QStringList lock = {QStringLiteral("F|2026|1|mario|0"),
                              QStringLiteral("P|2026|2|mario|5"),
                              QStringLiteral("P|2026|3|mario|5")};
    EXPECT_EQ(a.Lock(), lock);
    EXPECT_EQ(a.db.Conta(QStringLiteral("DocDaElab"),
                         QStringLiteral("Utente = 'mario' and Programma = 'EvaPreEvPr' and Anno "
                                        "= 2026 and NumReg = 1")),
              1);

    a.e.LanciaEvasionePrev();
    EXPECT_EQ(a.box->Testi(),
              QStringList{QStringLiteral("(DocDaElab) Risultano delle elaborazioni interrotte. "
                                         "Lanciare il programma di ripristino.")});
    EXPECT_EQ(a.Lock(), lock);
    EXPECT_TRUE(a.finti.testata->chiamate.isEmpty());
    EXPECT_EQ(a.Stato(3), u"-");
}

}  // namespace
