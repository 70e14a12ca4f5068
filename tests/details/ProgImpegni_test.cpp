#include "CasiProgImpegni.h"

namespace {

// ---- What one booking adds, without the database ----

struct CasoImporti {
    const char* nome;
    ArgProgImpegni a;
    double q, v, w;
};

class ImportiImpegnoTest : public ::testing::TestWithParam<CasoImporti> {
protected:
    void SetUp() override { Decimali(ctx.az); }

    ContestoProva ctx;
};

TEST_P(ImportiImpegnoTest, QuantitaEValori) {
    const ImportiImpegno r = CalcImportiImpegno(ctx.az, GetParam().a);
    EXPECT_EQ(r.q, Currency::daDouble(GetParam().q));
    EXPECT_EQ(r.v, Currency::daDouble(GetParam().v));
    EXPECT_EQ(r.w, Currency::daDouble(GetParam().w));
}

ArgProgImpegni Con(ArgProgImpegni a, void (*cambia)(ArgProgImpegni&)) {
    cambia(a);
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ImportiImpegnoTest,
    ::testing::Values(
        // 100 x 4 / 10; lire 193627 x 0.4 = 77450.8.
        CasoImporti{"Parte", Impegno(4), 4, 40, 77450.8},
        // 100 / 3 = 33.3333 (4 decimals).
        CasoImporti{"Terzo", Impegno(1, 3), 1, 33.3333, 64542.3333},
        CasoImporti{"Intera", Impegno(10), 10, 100, 193627},
        // 8 delivered on a residual of 5: the value of 5 of the 8 only.
        CasoImporti{"OltreIlResiduo", Impegno(5, 8), 5, 62.5, 121016.875},
        // Nothing booked, nothing of the values; also when the row has no quantity.
        CasoImporti{"QuantitaZero", Impegno(0), 0, 0, 0},
        CasoImporti{"ZeroSuZero", Impegno(0, 0), 0, 0, 0},
        CasoImporti{"RigaSenzaQuantita", Impegno(2, 0), 2, 0, 0},
        // Residual mode: 10 - 4 already evaded = 6, whatever the quantity says.
        CasoImporti{"Residuo",
                    Con(Impegno(1),
                        [](ArgProgImpegni& a) {
                            a.pbResiduo = true;
                            a.pvQtaEvasa = 4.0;
                        }),
                    6, 60, 116176.2},
        // Reverse of a row closed at balance: 10 - 7 evaded before, taken back.
        CasoImporti{"StornoASaldo",
                    Con(Impegno(1),
                        [](ArgProgImpegni& a) {
                            a.pbStorno = true;
                            a.psASaldo = QStringLiteral("s");
                            a.pvQtaEvasaPrec = 7.0;
                        }),
                    -3, -30, -58088.1},
        CasoImporti{"Storno", Con(Impegno(10), [](ArgProgImpegni& a) { a.pbStorno = true; }), -10,
                    -100, -193627},
        // VAT inside the prices: 61.00 / 1.22 = 50.00; lire 122000 / 1.22 = 100000.
        CasoImporti{"PrezziIvati",
                    Con(Impegno(10),
                        [](ArgProgImpegni& a) {
                            a.psPrezziIvati = QStringLiteral("s");
                            a.pvValEuro = 61.0;
                            a.pvValLire = 122000.0;
                        }),
                    10, 50, 100000},
        // VAT type "2": the values stay gross.
        CasoImporti{"PrezziIvatiAltroTipo",
                    Con(Impegno(10),
                        [](ArgProgImpegni& a) {
                            a.psPrezziIvati = QStringLiteral("S");
                            a.psTipoIva = QStringLiteral("2");
                        }),
                    10, 100, 193627}),
    [](const ::testing::TestParamInfo<CasoImporti>& i) { return std::string(i.param.nome); });

INSTANTIATE_TEST_SUITE_P(Motori, ProgImpegniTest, ::testing::Values(DbProva::Motore::Sqlite),
                         NomeMotore);

}  // namespace
