// The re-open of what the pipeline holds for one quote: the quote, its document and that
// document's lock, the in-progress rows, a retail receipt's movement lock, and the header it
// reports missing. A lock row that is missing is looked for only, never taken. Run once per
// engine: SQLite in RileggiDocEOrd_test.cpp, PostgreSQL in RileggiDocEOrd_pg_test.cpp.
#pragma once

#include "AccessoEvaPrev.h"
#include "AmbienteRun.h"

#include <gtest/gtest.h>

namespace {

class RileggiDocEOrdTest : public ProvaRun {
protected:
    void Prepara() override {
        // The target family of the run (FatTest, lock kind "F").
        bool ripri = false;
        ASSERT_TRUE(a->e.LeggiComuniOK(ripri));
        a->db.Inserisci("FatTest", "Anno | NumRif\n 2026 | 7");
        a->db.Inserisci("LockGest", R"(
            Tipo | Anno | NumReg | Utente | Stato | Gestione
            F    | 2026 | 7      | mario  | 0     | 5
            M    | 2026 | 45     | mario  | 0     | 3)");
        a->db.Inserisci("DocDaElab", R"(
            Utente | Programma  | Anno | NumReg
            mario  | EvaPreEvPr | 2026 | 7
            mario  | EvaPreEvPr | 2026 | 9
            mario  | EvaPreEvPr | 2025 | 3
            mario  | AltroPrg   | 2026 | 4
            luigi  | EvaPreEvPr | 2026 | 5)");
    }

    // A column over the rows of a recordset, "a,b" ("" when none).
    static QString Colonna(GestRecordset& rs, const QString& chiave, QStringView campo) {
        QStringList valori;
        for (rs.MuoviPrimo(chiave); !rs.Eof(chiave); rs.MuoviSucc(chiave)) {
            valori << rs.LeggiCampo(chiave, campo).testo();
        }
        return valori.join(u',');
    }
    StatoEvaPrev& S() { return AccessoEvaPrev::Stato(a->e); }
    GestRecordset& Recs() { return AccessoEvaPrev::Recs(a->e); }
};

struct CasoRilettura {
    const char* nome;
    int numRifOrd, annoDoc, numRifDoc;
    bool corrispettivo;
    int numRegMov;
    const char* errori;
    const char* preventivo;  // NumRif of the quote opened ("" none)
    const char* documento;   // NumRif of the document opened; nullptr: not opened
    const char* lockDoc;     // holder of the document's lock opened; nullptr: not opened
    const char* lockMov;     // NumReg of the movement's lock opened ("" none); nullptr: not opened
};

const CasoRilettura kCasiRilettura[] = {
    {"tutto presente", 1, 2026, 7, false, 45, "", "1", "7", "mario", nullptr},
    {"senza documento", 1, 0, 0, false, 45, "", "1", nullptr, nullptr, nullptr},
    {"preventivo mancante", 99, 2026, 7, false, 45, "Manca la testata dell'ordine n.2026/99", "",
     nullptr, nullptr, nullptr},
    {"documento mancante", 1, 2026, 8, false, 45, "Manca la testata del documento n.2026/8", "1",
     "", "", nullptr},
    {"corrispettivo", 2, 0, 0, true, 45, "", "2", nullptr, nullptr, "45"},
    // Movement 46 has no lock row: none is taken, and the re-open reports nothing.
    {"corrispettivo senza lock del movimento", 2, 0, 0, true, 46, "", "2", nullptr, nullptr, ""},
};

TEST_P(RileggiDocEOrdTest, RiapreQuelloCheLaPipelineTiene) {
    for (const CasoRilettura& c : kCasiRilettura) {
        SCOPED_TRACE(c.nome);
        a->e.obEvACorrisp = c.corrispettivo;
        QString errori = QStringLiteral("resto di prima");
        a->e.RileggiDocEOrd(2026, c.numRifOrd, static_cast<int16_t>(c.annoDoc), c.numRifDoc, errori,
                            QStringLiteral("mario"), 2026, c.numRegMov);
        EXPECT_EQ(errori, QString::fromUtf8(c.errori));
        EXPECT_EQ(Colonna(Recs(), S().msKeyPre, u"PreVenTest.NumRif"),
                  QString::fromLatin1(c.preventivo));
        if (c.documento) {
            EXPECT_EQ(Colonna(Recs(), S().msKeyTesDoc, u"NumRif"),
                      QString::fromLatin1(c.documento));
        } else {
            EXPECT_TRUE(S().msKeyTesDoc.isEmpty());
        }
        if (c.lockDoc) {
            EXPECT_EQ(Colonna(RsLock(), S().msKeyLockDoc, u"Utente"),
                      QString::fromLatin1(c.lockDoc));
        } else {
            EXPECT_TRUE(S().msKeyLockDoc.isEmpty());
        }
        // Only the user's rows of the conversion program in the quote's year.
        EXPECT_EQ(Colonna(Recs(), S().msKeyDocDaElab, u"NumReg"), u"7,9");
        if (c.lockMov) {
            EXPECT_FALSE(S().msKeyLockMov.isEmpty());
            EXPECT_EQ(Colonna(RsLock(), S().msKeyLockMov, u"NumReg"),
                      QString::fromLatin1(c.lockMov));
            EXPECT_EQ(S().mlNumRegMov, c.numRegMov);
        } else {
            EXPECT_TRUE(S().msKeyLockMov.isEmpty());
            EXPECT_EQ(S().mlNumRegMov, 0);
        }
        // Re-opened only: no lock is taken or changed.
        EXPECT_EQ(a->Lock(), (QStringList{"F|2026|7|mario|0", "M|2026|45|mario|0"}));

        // The next case starts from an engine that holds nothing.
        for (QString* chiave : {&S().msKeyPre, &S().msKeyTesDoc, &S().msKeyDocDaElab}) {
            Recs().ChiudiRs(*chiave);
            chiave->clear();
        }
        for (QString* chiave : {&S().msKeyLockDoc, &S().msKeyLockMov}) {
            RsLock().ChiudiRs(*chiave);
            chiave->clear();
        }
        S().mlNumRegMov = 0;
    }
}

// A quote rolled back after the movement's lock was re-opened keeps that lock's key: the
// recordset is still open on the row, which the rollback did not touch.
TEST_P(RileggiDocEOrdTest, IlLockDelMovimentoResisteAllAnnullo) {
    a->e.obEvACorrisp = true;
    const StatoEvaPrev salvato = AccessoEvaPrev::StatoSenzaLock(a->e);
    QString errori;
    a->e.RileggiDocEOrd(2026, 1, 0, 0, errori, QStringLiteral("mario"), 2026, 45);
    const QString chiave = S().msKeyLockMov;
    ASSERT_FALSE(chiave.isEmpty());
    AccessoEvaPrev::DopoAnnullo(a->e, salvato);
    EXPECT_EQ(S().msKeyLockMov, chiave);
    EXPECT_EQ(S().mlNumRegMov, 45);
    EXPECT_EQ(Colonna(RsLock(), chiave, u"Tipo"), u"M");
}

}  // namespace
