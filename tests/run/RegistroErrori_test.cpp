#include "AccessoEvaPrev.h"

#include <gtest/gtest.h>

namespace {

const QString kPuntini = QStringLiteral("..............");

// n errors logged through the engine, numbered 1..n in their texts.
void Registra(scEvaPrev& e, int n) {
    for (int i = 1; i <= n; ++i) {
        AccessoEvaPrev::AggiungiErrore(e, 3022, QStringLiteral("errore %1").arg(i));
    }
}

TEST(RegistroErrori, LaRigaDelRegistro) {
    scEvaPrev e;
    AccessoEvaPrev::ImpostaPasso(e, QStringLiteral("Evasione Preventivi: Lock testate Preventivi"));
    AccessoEvaPrev::AggiungiErrore(e, 3260,
                                   QStringLiteral("Preventivi n.rif 7 anno 2026 bloccato"));
    EXPECT_EQ(e.osErrori,
              "Errore n°3260 : Preventivi n.rif 7 anno 2026 bloccato in Evasione Preventivi: Lock "
              "testate Preventivi di Evasione Preventivi\r\n");
    EXPECT_EQ(e.oiNumErrori, 1);
}

struct CasoTetto {
    int errori;
    int righe;  // full lines in the log
    bool puntini;
};

void PrintTo(const CasoTetto& c, std::ostream* os) {
    *os << c.errori << " errori";
}

class TettoTest : public ::testing::TestWithParam<CasoTetto> {};

// At most 30 lines, then one line of 14 dots, then the errors are only counted.
TEST_P(TettoTest, TrentaRigheEPoiSoloIlConteggio) {
    const CasoTetto c = GetParam();
    scEvaPrev e;
    AccessoEvaPrev::ImpostaPasso(e, QStringLiteral("Evasione dettagli"));
    Registra(e, c.errori);
    EXPECT_EQ(e.oiNumErrori, c.errori);
    EXPECT_EQ(e.osErrori.count(QStringLiteral("\r\n")), c.righe);
    EXPECT_EQ(e.osErrori.count(QStringLiteral("Errore n°3022 : errore ")), c.righe);
    EXPECT_EQ(e.osErrori.endsWith(kPuntini), c.puntini);
    EXPECT_EQ(e.osErrori.count(kPuntini), c.puntini ? 1 : 0);
    if (c.righe > 0) {
        EXPECT_TRUE(e.osErrori.contains(QStringLiteral("errore %1 in").arg(c.righe)));
    }
    EXPECT_FALSE(e.osErrori.contains(QStringLiteral("errore %1 in").arg(c.righe + 1)));
}

INSTANTIATE_TEST_SUITE_P(Registro, TettoTest,
                         ::testing::Values(CasoTetto{0, 0, false}, CasoTetto{29, 29, false},
                                           CasoTetto{30, 30, false}, CasoTetto{31, 30, true},
                                           CasoTetto{32, 30, true}, CasoTetto{40, 30, true}));

// The purchase-order creator's log is appended whole and adds its count: after the cap it
// stands after the dots; before it, its count brings the cap nearer.
TEST(RegistroErrori, IlRegistroDegliAcquistiDopoIlTetto) {
    const QString acquisti = QStringLiteral(
        "Errore n°3022 : ordine fornitore in Creazione acquisti di Evasione Preventivi\r\n"
        "Errore n°3022 : ordine fornitore in Creazione acquisti di Evasione Preventivi\r\n");
    scEvaPrev e;
    Registra(e, 31);
    e.osErrori += acquisti;
    e.oiNumErrori = static_cast<int16_t>(e.oiNumErrori + 2);
    Registra(e, 1);
    EXPECT_TRUE(e.osErrori.endsWith(kPuntini + acquisti));
    EXPECT_EQ(e.oiNumErrori, 34);

    scEvaPrev prima;
    Registra(prima, 29);
    prima.osErrori += acquisti;
    prima.oiNumErrori = static_cast<int16_t>(prima.oiNumErrori + 2);
    Registra(prima, 1);  // the 32nd error: only counted, and no dots ever
    EXPECT_TRUE(prima.osErrori.endsWith(acquisti));
    EXPECT_FALSE(prima.osErrori.contains(kPuntini));
    EXPECT_EQ(prima.oiNumErrori, 32);
}

TEST(RegistroErrori, IlConteggioNonTornaNegativo) {
    scEvaPrev e;
    e.oiNumErrori = 32766;
    Registra(e, 3);
    EXPECT_EQ(e.oiNumErrori, 32767);
    EXPECT_TRUE(e.osErrori.isEmpty());
}

}  // namespace
