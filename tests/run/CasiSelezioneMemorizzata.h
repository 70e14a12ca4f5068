// The selection store: the running selection of a user kept in AppoggioTemp. Run once per
// engine: SQLite in SelezioneMemorizzata_test.cpp, PostgreSQL in SelezioneMemorizzata_pg_test.cpp.
#pragma once

#include "AmbienteRun.h"
#include "suite/values/Dravek.h"

#include <gtest/gtest.h>

namespace {

// Gives the engine a selection unlike the fixture's own, so every stored value can be checked
// against a known input.
class SelezioneMemorizzataTest : public ProvaRun {
protected:
    void SetUp() override {
        ProvaRun::SetUp();
        // The base setup may already have ended the test; stop before a->e is touched.
        if (Finita()) {
            return;
        }
        scEvaPrev& e = a->e;
        e.obEvasManule = true;
        e.obSuDispon = false;
        e.osMoneta = QStringLiteral("USD");
        e.osCliDa = QStringLiteral("01-01-000001");
        e.ovDataRifA = Data::daGma(2026, 5, 31);
        e.olNumDocA = 120;
        e.oiPerIvaMese = 6;
        e.osInDesc = QStringLiteral("Sedie l'angolo");
        e.oiCreAcq = 2;
    }
    // "IdCampo=text|number|date" of a user's rows of the engine, by name.
    QStringList Valori(const QString& utente = QStringLiteral("mario")) {
        // Each row becomes "IdCampo|text|number|date", with "-" for Null. Sorting by IdCampo keeps
        // the list stable between engines.
        return a->Righe(QStringLiteral("select * from AppoggioTemp where Utente = '%1' and "
                                       "IdProgramma = 'scEvaPrev' order by IdCampo")
                            .arg(utente),
                        {QStringLiteral("IdCampo"), QStringLiteral("Valorestringa"),
                         QStringLiteral("Valorenumero"), QStringLiteral("Valoredata")});
    }
};

// Without rates the engine stores 28 rows, each value in the column of its type. Booleans go in as
// -1 or 0, and an empty text stays empty, not Null. Values not set in SetUp, such as the year, PRE
// and FAT, come from the fixture.
TEST_P(SelezioneMemorizzataTest, VentottoValoriNellaColonnaDelTipo) {
    EXPECT_EQ(a->e.CreaAppoggioTemp(), 0);
    const QStringList v = Valori();
    // Stops the test when the size is wrong, so the lookups below are not run on the wrong list.
    ASSERT_EQ(v.size(), 28);
    for (const char* atteso : {
             "oiAnno|-|2026|-",
             "obEvasManule|-|-1|-",
             "obSuDispon|-|0|-",
             "otDataEvasione|-|-|30/06/2026",
             "osFattDocPre|PRE|-|-",
             "osTipoDocEva|FAT|-|-",
             "osMoneta|USD|-|-",
             "osCliDa|01-01-000001|-|-",
             "osCliA||-|-",
             "ovDataConsDa|-|-|-",
             "ovDataRifDa|-|-|01/01/2026",
             "ovDataRifA|-|-|31/05/2026",
             "olNumRifA|-|3|-",
             "olNumDocA|-|120|-",
             "oiPerIvaMese|-|6|-",
             "osInDesc|Sedie l'angolo|-|-",
             "obSoloASaldo|-|0|-",
             "oiCreAcq|-|2|-",
         }) {
        EXPECT_TRUE(v.contains(QString::fromUtf8(atteso))) << atteso;
    }
}

TEST_P(SelezioneMemorizzataTest, DueRighePerCambio) {
    // Each rate adds a currency row and a value row numbered from 001, so three rates give 28 + 6
    // = 34.
    a->e.ogCambi->Funzione22(QStringLiteral("USD"), true, 1.08);
    a->e.ogCambi->Funzione22(QStringLiteral("CHF"), true, 0.95);
    a->e.ogCambi->Funzione22(QStringLiteral("GBP"), true, 0.86);
    EXPECT_EQ(a->e.CreaAppoggioTemp(), 0);
    const QStringList v = Valori();
    EXPECT_EQ(v.size(), 34);
    EXPECT_TRUE(v.contains(QStringLiteral("ogCambiMon001|USD|-|-")));
    // The number is read back with a decimal comma.
    EXPECT_TRUE(v.contains(QStringLiteral("ogCambiVal001|-|1,08|-")));
    EXPECT_TRUE(v.contains(QStringLiteral("ogCambiMon003|GBP|-|-")));
    EXPECT_TRUE(v.contains(QStringLiteral("ogCambiVal003|-|0,86|-")));
}

// The engine deletes and reads only its own user's set of its own program.
TEST_P(SelezioneMemorizzataTest, AltriUtentiEAltriProgrammi) {
    // Rows of another user and of another program that the engine must leave alone.
    a->db.Esegui(
        QStringLiteral("insert into AppoggioTemp (Utente, IdProgramma, IdCampo, "
                       "Valorestringa) values ('luigi', 'scEvaPrev', 'osMoneta', 'CHF'), "
                       "('mario', 'AltroPrg', 'osMoneta', 'GBP')"));
    EXPECT_EQ(a->e.CreaAppoggioTemp(), 0);
    EXPECT_EQ(a->e.CancellaAppoggioTemp(QStringLiteral("mario"), QStringLiteral("scEvaPrev")), 0);
    // Only the two rows inserted above remain: mario's scEvaPrev set is gone.
    EXPECT_EQ(a->db.Conta(QStringLiteral("AppoggioTemp")), 2);
    // Reading after the delete gives empty text, not the CHF or GBP of the other rows.
    EXPECT_EQ(a->e.LeggiAppoggioTemp(QStringLiteral("mario"), QStringLiteral("scEvaPrev"),
                                     QStringLiteral("osMoneta"), 1)
                  .testo(),
              QString());
}

TEST_P(SelezioneMemorizzataTest, UnInserimentoFallitoNonFermaGliAltri) {
    // The NUL character makes that one insert fail. The other 27 rows are stored, the call returns
    // 1, and a single message is shown.
    a->e.osInDesc = QStringLiteral("con") + QChar(0) + QStringLiteral("nul");
    EXPECT_EQ(a->e.CreaAppoggioTemp(), 1);
    EXPECT_EQ(Valori().size(), 27);
    EXPECT_EQ(a->box->Testi(),
              QStringList{QStringLiteral(
                  "Errore durante la creazione del file temporaneo delle selezioni")});
}

TEST_P(SelezioneMemorizzataTest, ValoriNonMemorizzati) {
    // Type 1 reads text, 2 a number and 3 a date; a missing field gives empty text, 0 and 1
    // January of year 100.
    const auto leggi = [&](int16_t tipo) {
        return a->e.LeggiAppoggioTemp(QStringLiteral("mario"), QStringLiteral("scEvaPrev"),
                                      QStringLiteral("nessuno"), tipo);
    };
    EXPECT_EQ(leggi(1).testo(), QString());
    EXPECT_EQ(leggi(2).numero(), 0.0);
    EXPECT_EQ(leggi(3).data(), Data::daGma(100, 1, 1));
    // A stored set still has no "nessuno" field, so the read stays empty.
    a->e.CreaAppoggioTemp();
    EXPECT_EQ(leggi(1).testo(), QString());
}

// What is stored comes back into another engine, unset date filters unset.
TEST_P(SelezioneMemorizzataTest, RipristinoDellaSelezione) {
    a->e.ogCambi->Funzione22(QStringLiteral("USD"), true, 1.08);
    a->e.ogCambi->Funzione22(QStringLiteral("CHF"), true, 0.95);
    ASSERT_EQ(a->e.CreaAppoggioTemp(), 0);
    // A gap in the numbering ends the rates.
    a->db.Esegui(
        QStringLiteral("insert into AppoggioTemp (Utente, IdProgramma, IdCampo, "
                       "Valorestringa) values ('mario', 'scEvaPrev', 'ogCambiMon004', "
                       "'GBP')"));
    // A second engine on the same company, which gets its values only from the stored rows.
    scEvaPrev r(a->ctx.az);
    bool ripri = true;
    // The setup's restore road, for the current user.
    EXPECT_TRUE(r.LeggiComuniOK(ripri));
    EXPECT_EQ(r.oiAnno, 2026);
    EXPECT_TRUE(r.obEvasManule);
    EXPECT_FALSE(r.obSuDispon);
    EXPECT_EQ(r.otDataEvasione, kDataEvasioneProva);
    EXPECT_EQ(r.osFattDocPre, u"PRE");
    EXPECT_EQ(r.osTipoDocEva, u"FAT");
    EXPECT_EQ(r.osMoneta, u"USD");
    EXPECT_EQ(r.osCliDa, u"01-01-000001");
    // An unset date filter was stored as Null and comes back unset, not as a date.
    EXPECT_TRUE(r.ovDataConsDa.isEmpty());
    EXPECT_EQ(r.ovDataRifDa.data(), Data::daGma(2026, 1, 1));
    EXPECT_EQ(r.ovDataRifA.data(), Data::daGma(2026, 5, 31));
    EXPECT_EQ(r.olNumRifDa, 1);
    EXPECT_EQ(r.olNumRifA, 3);
    EXPECT_EQ(r.olNumDocA, 120);
    EXPECT_EQ(r.oiPerIvaMese, 6);
    EXPECT_EQ(r.osInDesc, u"Sedie l'angolo");
    EXPECT_FALSE(r.obSoloASaldo);
    EXPECT_EQ(r.oiCreAcq, 2);
    // Only the two stored rates: the row after the gap is not read.
    ASSERT_EQ(r.ogCambi->Voci().size(), 2u);
    double cambio = 0;
    r.ogCambi->Funzione21(QStringLiteral("CHF"), true, cambio);
    EXPECT_DOUBLE_EQ(cambio, 0.95);
}

TEST_P(SelezioneMemorizzataTest, CancellazioneFallita) {
    a->db.Esegui(QStringLiteral("drop table AppoggioTemp"));
    // With the table dropped the delete fails; the call returns 1 and shows exactly one message.
    EXPECT_EQ(a->e.CancellaAppoggioTemp(QStringLiteral("mario"), QStringLiteral("scEvaPrev")), 1);
    ASSERT_EQ(a->box->boxes.size(), 1u);
    EXPECT_TRUE(a->box->boxes[0].testo.startsWith(QStringLiteral("Errore(3146): ")));
}

}  // namespace
