#include "company/Numerazione.h"

#include "AmbienteProva.h"
#include "common/ContestoProva.h"
#include "common/DbProva.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

namespace {

class NumerazioneTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.CreaTabelle(
            QStringLiteral("table TestaProva\n    Anno integer\n    NumRif integer\n"
                           "    Processo text(100)\n"));
    }
    void Testate(const QString& righe) {
        db.Inserisci(QStringLiteral("TestaProva"), QStringLiteral("Anno | NumRif\n") + righe);
    }
    int32_t Prossimo(int16_t anno, bool azzera = false) {
        return ProssimoNumero(ctx.az, anno, QStringLiteral("TestaProva"), QStringLiteral("NumRif"),
                              azzera);
    }

    DbProva db{{"NumeriRiservati"}};
    HostProva h;
    ContestoProva ctx;
};

TEST_F(NumerazioneTest, UnoPiuIlMassimoDellAnno) {
    EXPECT_EQ(Prossimo(2026), 1);
    Testate(QStringLiteral("2026 | 1\n2026 | 2\n2026 | 7\n2025 | 40\n2027 | 50"));
    EXPECT_EQ(Prossimo(2026), 8);
    EXPECT_EQ(Prossimo(2025), 41);
    EXPECT_EQ(Prossimo(2024), 1);
}

// With the year rule, numbers run on across the years before "Coge.AnnoAzzera", and again
// from it on; 0 makes one sequence of all years.
TEST_F(NumerazioneTest, AzzeramentoDallAnnoDellaDitta) {
    Testate(QStringLiteral("2000 | 5\n2001 | 3\n2002 | 10\n2003 | 4"));
    h.host.parametri[QStringLiteral("Coge.AnnoAzzera")] = 2002;
    EXPECT_EQ(Prossimo(2001, true), 6);
    EXPECT_EQ(Prossimo(2002, true), 11);
    EXPECT_EQ(Prossimo(2003, true), 11);
    h.host.parametri[QStringLiteral("Coge.AnnoAzzera")] = 0;
    EXPECT_EQ(Prossimo(2001, true), 11);
    h.host.parametri[QStringLiteral("Coge.AnnoAzzera")] = QStringLiteral("");
    EXPECT_EQ(Prossimo(2000, true), 11);
    // Without the rule the host is not asked.
    h.host.chiamate.clear();
    EXPECT_EQ(Prossimo(2003), 5);
    EXPECT_TRUE(h.host.chiamate.isEmpty());
}

// With the year rule a reservation belongs to the sequence, not to the year it was asked for:
// another workstation's number reserved for one year is skipped for every year of the same
// sequence, and only there.
TEST_F(NumerazioneTest, LaRiservaValePerTuttiGliAnniDellaSerie) {
    Testate(QStringLiteral("2000 | 5\n2001 | 3\n2002 | 10\n2003 | 4"));
    struct Caso {
        int annoAzzera;
        int16_t riserva, chiede;
        int32_t riservato, atteso;
    };
    const Caso casi[] = {
        {2002, 2002, 2003, 11, 12},  // from the reset year on
        {2002, 2000, 2001, 6, 7},    // before it
        {0, 2000, 2003, 11, 12},     // one sequence of all years
        {2002, 2001, 2002, 6, 11},   // another sequence is apart
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.annoAzzera << " " << c.riserva << " " << c.chiede);
        db.Esegui(QStringLiteral("delete from NumeriRiservati"));
        h.host.parametri[QStringLiteral("Coge.AnnoAzzera")] = c.annoAzzera;
        ASSERT_EQ(Prossimo(c.riserva, true), c.riservato);
        db.Esegui(QStringLiteral("update NumeriRiservati set Processo = 'altro:1'"));
        EXPECT_EQ(Prossimo(c.chiede, true), c.atteso);
    }
}

// A number handed out is not handed to anyone else until the table holds it; the process
// that has it gets it again when it asks before using it.
TEST_F(NumerazioneTest, NumeroRiservato) {
    Testate(QStringLiteral("2026 | 7"));
    EXPECT_EQ(Prossimo(2026), 8);
    EXPECT_EQ(Prossimo(2026), 8);
    EXPECT_EQ(db.Conta(QStringLiteral("NumeriRiservati")), 1);
    // Another workstation holds 9 and 10.
    db.Inserisci(QStringLiteral("NumeriRiservati"),
                 QStringLiteral("Tabella | Campo | Serie | Numero | Processo\n"
                                "TestaProva | NumRif | 2026 | 9 | altro:1\n"
                                "TestaProva | NumRif | 2026 | 10 | altro:1"));
    Testate(QStringLiteral("2026 | 8"));
    EXPECT_EQ(Prossimo(2026), 11);
    // Our 8 is in the table now: its reservation is gone; the others' stay.
    EXPECT_EQ(db.Conta(QStringLiteral("NumeriRiservati"), QStringLiteral("Numero = 8")), 0);
    EXPECT_EQ(db.Conta(QStringLiteral("NumeriRiservati"), QStringLiteral("Numero in (9, 10)")), 2);
    // Another sequence is apart.
    EXPECT_EQ(Prossimo(2025), 1);
}

TEST_F(NumerazioneTest, SoloNomiSempliciDiTabellaECampo) {
    for (const auto& [tabella, campo] :
         {std::pair{"TestaProva; delete from TestaProva", "NumRif"},
          std::pair{"TestaProva", "NumRif from TestaProva --"}, std::pair{"", "NumRif"}}) {
        try {
            ProssimoNumero(ctx.az, 2026, QString::fromLatin1(tabella), QString::fromLatin1(campo),
                           false);
            ADD_FAILURE() << tabella << " " << campo;
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), ErrDriver);
        }
    }
    // A missing table is the database's error, raised to the caller.
    EXPECT_THROW(
        ProssimoNumero(ctx.az, 2026, QStringLiteral("Nessuna"), QStringLiteral("NumRif"), false),
        Errore);
}

}  // namespace
