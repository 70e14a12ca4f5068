// The header phase against another workstation on the same database: a number the other one
// stores while this run takes it, and a document the other one holds locked. The test program
// starts a copy of itself that runs one job (test AiutoTestata.Esegui, skipped unless started
// so) and talks on its standard input and output. The SQLite instance is in
// TestataProcessi_test.cpp, the PostgreSQL one in TestataProcessi_pg_test.cpp.
#pragma once

#include "AmbienteTestata.h"
#include "common/AltraPostazione.h"
#include "suite/db/AmbitoTrans.h"
#include "suite/db/UtilDbase.h"

#include <gtest/gtest.h>

#include <QThread>
#include <iostream>
#include <string>

namespace {

const char* const kAzioneTestata = "EVASPRE_TESTATA_AZIONE";

// ---- The other workstation (luigi) ----

// Stores invoice 2026/1 in a transaction, says "DENTRO", and commits a moment later.
void AiutoInserisci() {
    const BaseDati db = AziendaPrg().db;
    AmbitoTrans ambito = db.IniziaTrans();
    db.EseguiSql(QStringLiteral("insert into FatTest (Anno, NumRif, Stato) values (2026, 1, 'S')"));
    finti::Segnala("DENTRO");
    QThread::sleep(3);
    ambito.Conferma();
    finti::Segnala("CONFERMATO");
}

TEST(AiutoTestata, Esegui) {
    const QString azione = qEnvironmentVariable(kAzioneTestata);
    if (azione.isEmpty()) {
        GTEST_SKIP() << "only as the other process of the two-process tests";
    }
    MenuClientFinto host;
    PreparaHost(host, QStringLiteral("luigi"));
    const PostazioneAltra postazione(host, qEnvironmentVariable("EVASPRE_TESTATA_DB"));
    if (azione == u"inserisci") {
        AiutoInserisci();
    } else if (azione == u"blocca") {
        // Takes the lock of invoice 2026/1 and holds it until told "RILASCIA".
        TieniBloccoFinoARilascio(QStringLiteral("0"), QStringLiteral("F"), 2026, 1);
    }
}

// ---- This side ----

// Luigi on one of the jobs above.
AltraPostazione Luigi(const DbProva& db, const QString& azione) {
    return AltraPostazione(QStringLiteral("AiutoTestata.Esegui"),
                           {{QString::fromLatin1(kAzioneTestata), azione},
                            {QStringLiteral("EVASPRE_TESTATA_DB"), db.Nome()}});
}

class TestataDueProcessi : public ProvaMotore {};

// The number the other workstation stores while this run takes the same one: the header gets
// the next.
TEST_P(TestataDueProcessi, NumeroPresoDallAltro) {
    AmbienteTestata a(GetParam());
    AltraPostazione luigi = Luigi(a.db, QStringLiteral("inserisci"));
    ASSERT_TRUE(luigi.Attendi("DENTRO"));
    a.Evadi(21, 21);
    EXPECT_TRUE(luigi.Attendi("CONFERMATO"));
    luigi.Termina();
    EXPECT_EQ(a.e.osErrori, QString());
    EXPECT_EQ(a.Testate(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(a.DocumentiDi(21), QStringList{QStringLiteral("2")});
    EXPECT_EQ(a.chiusura->docDaElab, QStringList{QStringLiteral("mario|EvaPreEvPr|2026|2|C")});
}

// The document is locked by the other workstation: "Esci" leaves no header behind and the
// other's lock in place; "Riprova" after it let go makes the header once.
TEST_P(TestataDueProcessi, DocumentoBloccatoDallAltro) {
    for (int risposta : {2, 1}) {
        AmbienteTestata a(GetParam());
        AltraPostazione luigi = Luigi(a.db, QStringLiteral("blocca"));
        ASSERT_TRUE(luigi.Attendi("PRESO"));
        a.box->risposta = [&](const ArgomentiMsgCom& arg) {
            if (!arg.psLabel.startsWith(QStringLiteral("Doc. in uso"))) {
                return 1;
            }
            EXPECT_TRUE(a.Testate().isEmpty());
            if (risposta == 1) {
                luigi.Scrivi("RILASCIA");
                EXPECT_TRUE(luigi.Attendi("RILASCIATO"));
            }
            return risposta;
        };
        a.Evadi(21, 21);
        if (risposta == 2) {
            EXPECT_EQ(a.box->Testi(), QStringList{QStringLiteral("Doc. in uso da luigi")});
            EXPECT_TRUE(a.Testate().isEmpty());
            EXPECT_EQ(a.db.Conta(QStringLiteral("DocDaElab")), 0);
            EXPECT_EQ(a.Stato(21), u"-");
            EXPECT_EQ(a.Lock(), QStringList{QStringLiteral("F|2026|1|luigi|0")});
        } else {
            EXPECT_EQ(a.box->Testi(), (QStringList{QStringLiteral("Doc. in uso da luigi"),
                                                   QStringLiteral("Elaborazione terminata")}));
            EXPECT_EQ(a.Testate(), QStringList{QStringLiteral("1")});
            EXPECT_EQ(a.Stato(21), u"E");
            EXPECT_EQ(a.Lock(), QStringList{});
        }
        luigi.Termina();
    }
}

}  // namespace
