// The stamp data of the electronic invoice.
#include "headers/AggSpeBan.h"

#include "common/ContestoProva.h"
#include "common/DbProva.h"
#include "common/RiquadriFinti.h"

#include <gtest/gtest.h>

namespace {

// The company's database is not the program's primary connection: the row is written only in
// the context's.
class DatiBollo : public ::testing::Test {
protected:
    // The database is opened as a non-primary connection holding only FatTestFe and handed to the
    // company context, so AggBolloFatTestFe writes through ctx.az.db.
    DatiBollo() : db(Opzioni()) { ctx.az.db = db.Base(); }

    static DbProva::Opzioni Opzioni() {
        DbProva::Opzioni o;
        o.tabelle = {QStringLiteral("FatTestFe")};
        o.primaria = false;
        return o;
    }

    // "Anno|NumRif|FENumeroBollo|FEImportoBollo" of every row ("-" for Null).
    QStringList Righe() {
        return db.Righe(QStringLiteral("select * from FatTestFe order by NumRif"),
                        {"Anno", "NumRif", "FENumeroBollo", "FEImportoBollo"});
    }

    // numErr and desc are preset to -1 and a text so the checks prove both are overwritten: the
    // result equals numErr, and desc is empty exactly when the result is 0.
    int32_t Scrivi(int32_t numRif, const char* bollo, double importo) {
        int32_t numErr = -1;
        QString desc = QStringLiteral("vecchio");
        const int32_t esito = AggBolloFatTestFe(ctx.az, 2026, numRif, QString::fromUtf8(bollo),
                                                importo, numErr, desc);
        EXPECT_EQ(esito, numErr);
        EXPECT_EQ(desc.isEmpty(), esito == 0);
        return esito;
    }

    DbProva db;
    ContestoProva ctx;
    RiquadriRegistrati box;
};

TEST_F(DatiBollo, RigaInseritaPoiAggiornata) {
    EXPECT_EQ(Scrivi(5, "S", 2.0), 0);
    EXPECT_EQ(Righe(), QStringList{QStringLiteral("2026|5|SI|2")});
    // A lowercase flag also gives SI, and the second call updates the same row rather than adding
    // one; the amount prints with a decimal comma.
    EXPECT_EQ(Scrivi(5, "s", 4.5), 0);
    EXPECT_EQ(Righe(), QStringList{QStringLiteral("2026|5|SI|4,5")});
}

TEST_F(DatiBollo, QuandoIlBolloSiApplica) {
    struct Caso {
        const char* nome;
        const char* bollo;
        double importo;
        const char* atteso;
    };
    // A negative amount is stored as its absolute value; an amount that is zero at 8 decimals, a
    // flag other than S, or an empty flag clears both fields to Null.
    const Caso casi[] = {
        {"negativo", "S", -2.5, "2026|5|SI|2,5"},
        {"zero", "S", 0.0, "2026|5|-|-"},
        {"zero a 8 decimali", "S", 0.000000004, "2026|5|-|-"},
        {"sopra lo zero a 8 decimali", "S", 0.00000001, "2026|5|SI|1e-08"},
        {"flag diverso", "N", 2.0, "2026|5|-|-"},
        {"flag vuoto", "", 2.0, "2026|5|-|-"},
    };
    for (const Caso& c : casi) {
        // Each on a row that held the stamp duty before.
        db.Esegui(QStringLiteral("delete from FatTestFe"));
        // Starting each case from a row holding SI and 9 shows that a case which does not apply
        // empties the fields instead of leaving the old values.
        db.Inserisci(QStringLiteral("FatTestFe"),
                     QStringLiteral("Anno | NumRif | FENumeroBollo | FEImportoBollo\n"
                                    "2026 | 5      | SI            | 9"));
        EXPECT_EQ(Scrivi(5, c.bollo, c.importo), 0) << c.nome;
        EXPECT_EQ(Righe(), QStringList{QString::fromUtf8(c.atteso)}) << c.nome;
    }
}

TEST_F(DatiBollo, ErroreNelRisultatoSenzaMessaggi) {
    // Without the table the call returns a nonzero code and opens no message box.
    db.Esegui(QStringLiteral("drop table FatTestFe"));
    EXPECT_NE(Scrivi(5, "S", 2.0), 0);
    EXPECT_EQ(box.righe, QStringList{});
}

}  // namespace
