// Committed and ordered quantities of the articles' progressives, on a small table built in
// the test; values worked by hand (euro 2 decimals, lire 0). SQLite in ProgImpegni_test.cpp,
// PostgreSQL in ProgImpegni_pg_test.cpp; the other workstation of the two-process case is
// AiutoImpegni.Esegui.
#pragma once

#include "common/AltraPostazione.h"
#include "common/ContestoProva.h"
#include "common/DbProva.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "common/ProvaAmbiente.h"
#include "company/ContestoAzienda.h"
#include "details/ProgImpegni.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/db/AmbitoTrans.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"

#include <gtest/gtest.h>

#include <QThread>

#include <optional>

namespace {

// A sales-order booking of ART1 in warehouse M1 from 2026: 10 units worth 100.00 (193627
// lire), VAT 22 of type "0", prices without VAT, a stock article, a reason that unloads.
ArgProgImpegni Impegno(double qta, double qtaRiga = 10) {
    ArgProgImpegni a;
    a.piAnno = 2026;
    a.psMagazzino = QStringLiteral("M1");
    a.psArticolo = QStringLiteral("ART1");
    a.pvQtaRiga = qtaRiga;
    a.pvQta = qta;
    a.pvValEuro = 100.0;
    a.pvValLire = 193627.0;
    a.psTipoIva = QStringLiteral("0");
    a.pvAliquota = 22.0;
    a.psPrezziIvati = QStringLiteral("N");
    a.psArtMag = QStringLiteral("S");
    a.psCarScar = QStringLiteral("S");
    return a;
}

void Decimali(ContestoAzienda& az) {
    az.giNumDecEuro = 2;
    az.giNumDecLire = 0;
    az.gsArrotIvaEuro = QStringLiteral("N");
}

// ---- On the table ----

class ProgImpegniTest : public ProvaAmbiente<DbProva> {
protected:
    void Crea() override { db.emplace(Opzioni({QStringLiteral("ArticoliProg")})); }
    void Prepara() override {
        ctx.emplace();
        ctx->az.db = db->Base();
        ctx->az.host = &host;
        Decimali(ctx->az);
    }

    // "Anno|Magazzino|Articolo|Livello1|Livello2|qty|value|lire value" of every row, by key.
    QStringList Righe(bool fornitore = false) {
        const QStringList campi = fornitore
                                      ? QStringList{"QtaOrdFor", "ValOrdFor", "ValOrdForLire"}
                                      : QStringList{"QtaImpCli", "ValImpCli", "ValImpCliLire"};
        return db->Righe(
            QStringLiteral("select * from ArticoliProg order by Articolo, "
                           "Livello1, Livello2, Anno, Magazzino"),
            QStringList{"Anno", "Magazzino", "Articolo", "Livello1", "Livello2"} + campi);
    }

    MenuClientFinto host;
    std::optional<ContestoProva> ctx;  // the company on db
};

// No row for 2026: the year's row is created and gets the booking, as does the later year's;
// the earlier year's is untouched. Every other number of the new row is 0.
TEST_P(ProgImpegniTest, RigaCreataQuandoManca) {
    db->Inserisci("ArticoliProg", R"(
        Anno | Magazzino | Articolo | Livello1 | Livello2 | QtaImpCli | ValImpCli
        2025 | M1        | ART1     | ~ç~      | ~ç~      | 3         | 30
        2027 | M1        | ART1     | ~ç~      | ~ç~      | 1         | 5)");
    AggProgImpegni(ctx->az, Impegno(4));
    EXPECT_EQ(Righe(),
              (QStringList{"2025|M1|ART1|~ç~|~ç~|3|30|-", "2026|M1|ART1|~ç~|~ç~|4|40|77450,8",
                           "2027|M1|ART1|~ç~|~ç~|5|45|77450,8"}));
    EXPECT_EQ(db->Valore("select QtaIniziale + QtaOrdFor + ValOrdFor from ArticoliProg "
                         "where Anno = 2026")
                  .testo(),
              u"0");
}

// The year's row and two later years' all get the same booking; Null totals count as 0.
TEST_P(ProgImpegniTest, AnnoEAnniSuccessivi) {
    db->Inserisci("ArticoliProg", R"(
        Anno | Magazzino | Articolo | Livello1 | Livello2 | QtaImpCli | ValImpCli | ValImpCliLire
        2025 | M1        | ART1     | ~ç~      | ~ç~      | 1         | 10        | 19363
        2026 | M1        | ART1     | ~ç~      | ~ç~      | 2         | 20        | 38725
        2027 | M1        | ART1     | ~ç~      | ~ç~      |           |           |
        2028 | M1        | ART1     | ~ç~      | ~ç~      | 2         | 20        | 38725
        2026 | M2        | ART1     | ~ç~      | ~ç~      | 2         | 20        | 38725)");
    AggProgImpegni(ctx->az, Impegno(10));
    EXPECT_EQ(Righe(),
              (QStringList{"2025|M1|ART1|~ç~|~ç~|1|10|19363", "2026|M1|ART1|~ç~|~ç~|12|120|232352",
                           "2026|M2|ART1|~ç~|~ç~|2|20|38725", "2027|M1|ART1|~ç~|~ç~|10|100|193627",
                           "2028|M1|ART1|~ç~|~ç~|12|120|232352"}));
}

// Levels: an empty first level makes both "~ç~"; a first level alone gets "~ç~" as second.
TEST_P(ProgImpegniTest, Livelli) {
    ArgProgImpegni a = Impegno(1);
    a.psLivello2 = QStringLiteral("M");
    AggProgImpegni(ctx->az, a);
    a.psLivello1 = QStringLiteral("ROSSO");
    a.psLivello2.clear();
    AggProgImpegni(ctx->az, a);
    a.psLivello2 = QStringLiteral("XL");
    AggProgImpegni(ctx->az, a);
    EXPECT_EQ(Righe(), (QStringList{"2026|M1|ART1|ROSSO|XL|1|10|19362,7",
                                    "2026|M1|ART1|ROSSO|~ç~|1|10|19362,7",
                                    "2026|M1|ART1|~ç~|~ç~|1|10|19362,7"}));
}

// Nothing is booked for an article without stock, a reason that moves none, or without the
// create mode when the article has no row.
TEST_P(ProgImpegniTest, NienteDaPrenotare) {
    ArgProgImpegni a = Impegno(4);
    a.psArtMag = QStringLiteral("N");
    AggProgImpegni(ctx->az, a);
    a = Impegno(4);
    a.psCarScar = QStringLiteral("n");
    AggProgImpegni(ctx->az, a);
    a = Impegno(4);
    a.pbCreaMancante = false;
    AggProgImpegni(ctx->az, a);
    EXPECT_EQ(db->Conta("ArticoliProg"), 0);
}

// A total that falls to zero or below clears both values instead of adding to them; a
// booking of no quantity clears the values of rows at zero and adds nothing to the others.
TEST_P(ProgImpegniTest, TotaleAZero) {
    db->Inserisci("ArticoliProg", R"(
        Anno | Magazzino | Articolo | Livello1 | Livello2 | QtaImpCli | ValImpCli | ValImpCliLire
        2026 | M1        | ART1     | ~ç~      | ~ç~      | 4         | 40        | 77451
        2027 | M1        | ART1     | ~ç~      | ~ç~      | 3         | 35        | 67770)");
    AggProgImpegni(ctx->az, Impegno(-4));
    EXPECT_EQ(Righe(), (QStringList{"2026|M1|ART1|~ç~|~ç~|0|0|0", "2027|M1|ART1|~ç~|~ç~|-1|0|0"}));
    db->Esegui("update ArticoliProg set ValImpCli = 7 where Anno = 2026");
    db->Esegui("update ArticoliProg set QtaImpCli = 2, ValImpCli = 5 where Anno = 2027");
    AggProgImpegni(ctx->az, Impegno(0));
    EXPECT_EQ(Righe(), (QStringList{"2026|M1|ART1|~ç~|~ç~|0|0|0", "2027|M1|ART1|~ç~|~ç~|2|5|0"}));
}

// A reverse takes back from the year and skips a later year with nothing committed left.
TEST_P(ProgImpegniTest, StornoSaltaAnniVuoti) {
    db->Inserisci("ArticoliProg", R"(
        Anno | Magazzino | Articolo | Livello1 | Livello2 | QtaImpCli | ValImpCli | ValImpCliLire
        2026 | M1        | ART1     | ~ç~      | ~ç~      | 10        | 100       | 193627
        2027 | M1        | ART1     | ~ç~      | ~ç~      | 0         | 0         | 0
        2028 | M1        | ART1     | ~ç~      | ~ç~      | 12        | 130       | 250000)");
    ArgProgImpegni a = Impegno(4);
    a.pbStorno = true;
    AggProgImpegni(ctx->az, a);
    EXPECT_EQ(Righe(),
              (QStringList{"2026|M1|ART1|~ç~|~ç~|6|60|116176,2", "2027|M1|ART1|~ç~|~ç~|0|0|0",
                           "2028|M1|ART1|~ç~|~ç~|8|90|172549,2"}));
}

// The supplier side changes only the ordered totals; the purchase orders keep one recordset
// for the whole run and book one article after the other with it.
TEST_P(ProgImpegniTest, LatoFornitoreConRecordsetRiusato) {
    db->Inserisci("ArticoliProg", R"(
        Anno | Magazzino | Articolo | Livello1 | Livello2 | QtaImpCli | QtaOrdFor | ValOrdFor
        2026 | M1        | ART1     | ~ç~      | ~ç~      | 5         | 1         | 10)");
    GestRecordset recs;
    QString chiave = recs.ApriRs(db->Base(), QString(),
                                 QStringLiteral("select * from ArticoliProg where Anno = -1"),
                                 false, kRsModificabile);
    ArgProgImpegni a = Impegno(10);
    a.pbFornitore = true;
    AggProgImpegniRs(ctx->az, a, recs, chiave, true);
    a.psArticolo = QStringLiteral("ART2");
    AggProgImpegniRs(ctx->az, a, recs, chiave, true);
    EXPECT_EQ(Righe(true), (QStringList{"2026|M1|ART1|~ç~|~ç~|11|110|193627",
                                        "2026|M1|ART2|~ç~|~ç~|10|100|193627"}));
    EXPECT_EQ(db->Valore("select QtaImpCli from ArticoliProg where Articolo = 'ART1'").testo(),
              u"5");
    // Still open for the next article.
    EXPECT_NO_THROW(recs.NumRecord(chiave));
    recs.ChiudiRs(chiave);
}

// ---- Two workstations book the same article at once: both count ----

// The other workstation: books 10 of ART1 (no row yet) inside a transaction, says "DENTRO"
// and commits a moment later.
TEST(AiutoImpegni, Esegui) {
    if (qEnvironmentVariable("EVASPRE_IMP_DB").isEmpty()) {
        GTEST_SKIP() << "only as the other process of the two-process tests";
    }
    MenuClientFinto host;
    // The row a booking creates goes through the primary connection.
    GlobaleProva<std::unique_ptr<GestConnessione>> conn(gConn, std::make_unique<GestConnessione>());
    GlobaleProva<QString> nome(gsNomeDb, gConn->ApriDb(qEnvironmentVariable("EVASPRE_IMP_DB")));
    ContestoProva ctx;
    ctx.az.db = BaseDati(*gConn, gsNomeDb);
    ctx.az.host = &host;
    Decimali(ctx.az);
    {
        AmbitoTrans ambito = ctx.az.db.IniziaTrans();
        AggProgImpegni(ctx.az, Impegno(10));
        SegnalaRiga(QStringLiteral("DENTRO"));
        QThread::sleep(3);
        ambito.Conferma();
    }
    SegnalaRiga(QStringLiteral("CONFERMATO"));
}

TEST_P(ProgImpegniTest, DuePostazioniStessoArticolo) {
    AltraPostazione luigi(QStringLiteral("AiutoImpegni.Esegui"),
                          {{QStringLiteral("EVASPRE_IMP_DB"), db->Nome()}});
    ASSERT_TRUE(luigi.Attendi("DENTRO"));
    {
        AmbitoTrans ambito = UtilDbase::IniziaTrans(db->Conn());
        AggProgImpegni(ctx->az, Impegno(4));
        ambito.Conferma();
    }
    EXPECT_TRUE(luigi.Attendi("CONFERMATO"));
    luigi.Termina();
    EXPECT_EQ(Righe(), QStringList{"2026|M1|ART1|~ç~|~ç~|14|140|271077,8"});
}

}  // namespace
