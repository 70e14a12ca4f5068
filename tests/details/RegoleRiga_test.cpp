// The rules of one quote row apart from the database: how much is delivered now and whether
// the row is copied, the packages of the new row, where it prints the long description.
#include "details/DettagliEvasione.h"

#include <gtest/gtest.h>
#include <ostream>

#include <optional>
#include <string>
#include <vector>

namespace {

Currency Q(double v) {
    return Currency::daDouble(v);
}

// ---- Quantity to deliver and the copy decision ----

struct CasoQuantita {
    const char* nome;
    bool manuale;
    double qta, qtaEvasa;
    Variant qtaDaEva, aSaldo;  // Empty in an automatic run
    const char* tipoRiga;
    double evadere, entroResiduo;
    bool crea;
};

// Names the case in the test listing and in a failure.
[[maybe_unused]] void PrintTo(const CasoQuantita& c, std::ostream* os) {
    *os << c.nome;
}

class QuantitaRigaTest : public ::testing::TestWithParam<CasoQuantita> {};

TEST_P(QuantitaRigaTest, QuantitaEDecisione) {
    const CasoQuantita& c = GetParam();
    const QuantitaRiga q =
        CalcolaQuantitaRiga(c.manuale, Variant(c.qta), Variant(c.qtaEvasa), c.qtaDaEva, c.aSaldo,
                            QString::fromLatin1(c.tipoRiga));
    EXPECT_EQ(q.uQtaRiga, Q(c.qta));
    EXPECT_EQ(q.uQtaEvadere, Q(c.evadere));
    EXPECT_EQ(q.uQtaEntroResiduo, Q(c.entroResiduo));
    EXPECT_EQ(q.crea, c.crea);
}

const Variant kNessuno;

INSTANTIATE_TEST_SUITE_P(
    Casi, QuantitaRigaTest,
    ::testing::Values(
        // Automatic runs deliver the residual and always copy, whatever is left.
        CasoQuantita{"AutoResiduo", false, 10, 4, kNessuno, kNessuno, "A", 6, 6, true},
        CasoQuantita{"AutoGiaEvasa", false, 5, 5, kNessuno, kNessuno, "A", 0, 0, true},
        CasoQuantita{"AutoOltreEvasa", false, 5, 7, kNessuno, kNessuno, "A", -2, -2, true},
        CasoQuantita{"AutoDescrittiva", false, 0, 0, kNessuno, kNessuno, "D", 0, 0, true},
        // Manual: the user's quantity, even past the residual; within it only the residual.
        CasoQuantita{"ManualeOltreResiduo", true, 10, 5, Variant(8.0), Variant("N"), "A", 8, 5,
                     true},
        CasoQuantita{"ManualeParziale", true, 10, 5, Variant(2.0), Variant("N"), "A", 2, 2, true},
        CasoQuantita{"ManualeSaldoConQta", true, 10, 5, Variant(3.0), Variant("S"), "A", 3, 3,
                     true},
        // Closed without delivering: no row, unless it is a description (any case).
        CasoQuantita{"ManualeSaldoZero", true, 10, 5, Variant(0.0), Variant("S"), "A", 0, 0, false},
        CasoQuantita{"ManualeSaldoMinuscolo", true, 10, 5, Variant(0.0), Variant("s"), "M", 0, 0,
                     false},
        CasoQuantita{"ManualeSaldoDescrittiva", true, 0, 0, Variant(0.0), Variant("S"), "D", 0, 0,
                     true},
        CasoQuantita{"ManualeSaldoDescrMinuscola", true, 0, 0, Variant(0.0), Variant("S"), "d", 0,
                     0, true},
        // Not closed: copied with whatever quantity; an empty choice closes nothing but does not
        // make the row pass by itself either.
        CasoQuantita{"ManualeNonSaldoZero", true, 10, 5, Variant(0.0), Variant("N"), "A", 0, 0,
                     true},
        CasoQuantita{"ManualeSceltaVuotaZero", true, 10, 5, Variant(0.0), Variant(""), "A", 0, 0,
                     false},
        CasoQuantita{"ManualeSceltaVuotaConQta", true, 10, 5, Variant(4.0), Variant(""), "A", 4, 4,
                     true}),
    [](const ::testing::TestParamInfo<CasoQuantita>& info) {
        return std::string(info.param.nome);
    });

// ---- Packages ----

struct CasoColli {
    const char* nome;
    int16_t colli;
    int32_t pezziPerConf;
    double divPezziConf;
    double evadere, riga;
    int32_t atteso;
};

// Names the case in the test listing and in a failure.
[[maybe_unused]] void PrintTo(const CasoColli& c, std::ostream* os) {
    *os << c.nome;
}

class ColliRigaTest : public ::testing::TestWithParam<CasoColli> {};

TEST_P(ColliRigaTest, Colli) {
    const CasoColli& c = GetParam();
    EXPECT_EQ(ColliRiga(c.colli, c.pezziPerConf, c.divPezziConf, Q(c.evadere), Q(c.riga)),
              c.atteso);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ColliRigaTest,
    ::testing::Values(
        // No pack size: the row's packages in proportion, rounded up (3 x 4 / 10 = 1.2).
        CasoColli{"ProporzioneParziale", 3, 0, 1, 4, 10, 2},
        CasoColli{"ProporzioneIntera", 3, 0, 1, 10, 10, 3},
        // Pack size 6: 13 / 6 = 2.17 -> 3; halved packs 13 / 3 = 4.33 -> 5; 12 / 6 exactly 2.
        CasoColli{"Confezioni", 1, 6, 1, 13, 13, 3},
        CasoColli{"ConfezioniDivise", 1, 6, 2, 13, 13, 5},
        CasoColli{"ConfezioniEsatte", 1, 6, 1, 12, 12, 2},
        // Nothing counted when the quote row has no packages.
        CasoColli{"SenzaColli", 0, 6, 1, 13, 13, 0}, CasoColli{"ColliNegativi", -2, 0, 1, 4, 10, 0},
        // Never a division by zero: a row of quantity 0 has no packages to share, and a
        // "DivPezziConf" of 0 counts as its default 1.
        CasoColli{"RigaDiQuantitaZero", 3, 0, 1, 0, 0, 0},
        CasoColli{"DivisoreZero", 1, 6, 0, 13, 13, 3}),
    [](const ::testing::TestParamInfo<CasoColli>& info) { return std::string(info.param.nome); });

// ---- Placement of the long description ----

TEST(DoveStampoDesLungRiga, DallaRigaODalTipoDocumento) {
    // Without "StDesLunDaDoc" the row's own, whatever the document type says.
    EXPECT_EQ(DoveStampoDesLungRiga(false, Variant(3), Variant("1")), Variant(3));
    // With it: the type's placement when it is 0, 1 or 2, else the row's.
    EXPECT_EQ(DoveStampoDesLungRiga(true, Variant(3), Variant("1")), Variant(int16_t{1}));
    EXPECT_EQ(DoveStampoDesLungRiga(true, Variant(0), Variant("2")), Variant(int16_t{2}));
    EXPECT_EQ(DoveStampoDesLungRiga(true, Variant(2), Variant("3")), Variant(2));
    EXPECT_EQ(DoveStampoDesLungRiga(true, Variant::Null(), Variant("5")), Variant::Null());
}

// ---- The value of a partly delivered row ----

struct CasoValore {
    const char* nome;
    double prezzo;
    const char* sconto;
    double qta;
    bool arrUnit;
    int16_t decGest, dec;
    double valore;
    bool scontoErrato;
};

[[maybe_unused]] void PrintTo(const CasoValore& c, std::ostream* os) {
    *os << c.nome;
}

class ValoreParzialeTest : public ::testing::TestWithParam<CasoValore> {};

TEST_P(ValoreParzialeTest, Valore) {
    const CasoValore& c = GetParam();
    bool errato = !c.scontoErrato;
    EXPECT_EQ(ValoreRigaParziale(Variant(c.prezzo), QString::fromLatin1(c.sconto), Q(c.qta),
                                 c.arrUnit, c.decGest, c.dec, &errato),
              Q(c.valore));
    EXPECT_EQ(errato, c.scontoErrato);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ValoreParzialeTest,
    ::testing::Values(
        // 10+5 is 14.5: 10.00 less 14.5% = 8.55, x 3 = 25.65.
        CasoValore{"Catena", 10, "10+5", 3, false, 4, 2, 25.65, false},
        // 9.99 less 15% = 8.4915: rounded to 8.49 first, x 7 = 59.43; else 59.4405 -> 59.44.
        CasoValore{"ArrotondaUnitario", 9.99, "15", 7, true, 2, 2, 59.43, false},
        CasoValore{"SenzaArrotondaUnitario", 9.99, "15", 7, false, 2, 2, 59.44, false},
        // No chain, and a chain the discount service rejects: the bare price x 3.
        CasoValore{"SenzaSconto", 3.335, "", 3, false, 4, 2, 10.01, false},
        CasoValore{"ScontoNonValido", 3.335, "10++5", 3, false, 4, 2, 10.01, true},
        // Lire: no decimals; 1234 less 10% = 1110.6 x 2 = 2221.2 -> 2221.
        CasoValore{"Lire", 1234, "10", 2, false, 0, 0, 2221, false}),
    [](const ::testing::TestParamInfo<CasoValore>& i) { return std::string(i.param.nome); });

// ---- Print flags of the notes ----

TEST(FlagNotaStampaTest, DalPreventivo) {
    struct Caso {
        const char *pre, *impostazione;
        std::optional<QString> atteso;
    };
    const Caso casi[] = {
        {"N", "", QStringLiteral("N")},  {"a", "S", QStringLiteral("N")},
        {"S", "", QStringLiteral("A")},  {"e", "", QStringLiteral("A")},
        {"E", "s", QStringLiteral("S")}, {"S", "N", QStringLiteral("A")},
        {"X", "S", std::nullopt},        {"", "S", std::nullopt},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(FlagNotaStampa(QString::fromLatin1(c.pre), QString::fromLatin1(c.impostazione)),
                  c.atteso)
            << c.pre << "/" << c.impostazione;
    }
}

// ---- Article rows waiting for their RAEE row ----

// Two article rows (target 11, 12) wait for RAEE row 5, both before it: only the first is
// linked when it comes; the freed slot serves the next waiting row before the list grows.
TEST(CollegamentiRaeeTest, AttesaERiuso) {
    CollegamentiRaee c;
    std::vector<int32_t> mappa{0};
    EXPECT_EQ(c.Articolo(11, 5, mappa), -5);
    EXPECT_EQ(c.Articolo(12, 5, mappa), -5);
    EXPECT_EQ(c.Raee(5), 11);
    EXPECT_EQ(c.Raee(5), 12);
    EXPECT_EQ(c.Raee(5), 0);
    EXPECT_EQ(c.Articolo(13, 7, mappa), -7);
    EXPECT_EQ(c.Articolo(14, 8, mappa), -8);
    EXPECT_EQ(c.Raee(7), 13);
    // Slot of 13 free again: 15 takes it, ahead of 14 in the scan.
    EXPECT_EQ(c.Articolo(15, 8, mappa), -8);
    EXPECT_EQ(c.Raee(8), 15);
    EXPECT_EQ(c.Raee(8), 14);
}

// A RAEE row already in the document is linked at once, and nothing waits.
TEST(CollegamentiRaeeTest, RaeeGiaEvaso) {
    CollegamentiRaee c;
    const std::vector<int32_t> mappa{0, 0, 0, 21};
    EXPECT_EQ(c.Articolo(22, 3, mappa), 21);
    EXPECT_EQ(c.Raee(3), 0);
    // Past the map, or an entry not evaded: waits.
    EXPECT_EQ(c.Articolo(23, 9, mappa), -9);
    EXPECT_EQ(c.Articolo(24, 2, mappa), -2);
}

}  // namespace
