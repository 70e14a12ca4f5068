// The company parameters read once at start-up: values, defaults, odd values and failures.
#include "company/ParametriDitta.h"
#include "common/NumeroErrore.h"

#include "common/DbProva.h"
#include "common/MenuClientFinto.h"
#include "company/ContestoAzienda.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

namespace {

// Every variable the reading writes, given back when the test ends.
struct StatoParametri {
    StatoParametri()
        : data(AziendaPrg().gtDataLavoro),
          testi{AziendaPrg().gsDescAzie,
                AziendaPrg().gsMoneta,
                AziendaPrg().gsCodLira,
                AziendaPrg().gsCodEuro,
                AziendaPrg().gsOperCambio,
                AziendaPrg().gsCambioLiraEuro,
                gsStatoFinestra,
                AziendaPrg().gsArrotIvaEuro,
                AziendaPrg().gsTastierinoVirgola,
                AziendaPrg().gsDecodHelpAbil,
                gsFormatoData,
                gsNomeDbPar,
                gsFileIni,
                gsFileIniDb},
          interi{AziendaPrg().giNumDecQtaMasc, AziendaPrg().giNumDecQta,
                 AziendaPrg().giNumDecLire,    AziendaPrg().giNumDecGestLire,
                 AziendaPrg().giNumDecEuro,    AziendaPrg().giNumDecGestEuro,
                 AziendaPrg().giStatoAiuto},
          colori{glColErrore, glColFinestra, glColGotFocus, glColLostFocus, glColForm},
          flag{AziendaPrg().gbDecodHelpPersKey, AziendaPrg().gbArrUnitIntermedio, gbInChiusura} {}
    ~StatoParametri() {
        AziendaPrg().gtDataLavoro = data;
        QString* t[] = {&AziendaPrg().gsDescAzie,
                        &AziendaPrg().gsMoneta,
                        &AziendaPrg().gsCodLira,
                        &AziendaPrg().gsCodEuro,
                        &AziendaPrg().gsOperCambio,
                        &AziendaPrg().gsCambioLiraEuro,
                        &gsStatoFinestra,
                        &AziendaPrg().gsArrotIvaEuro,
                        &AziendaPrg().gsTastierinoVirgola,
                        &AziendaPrg().gsDecodHelpAbil,
                        &gsFormatoData,
                        &gsNomeDbPar,
                        &gsFileIni,
                        &gsFileIniDb};
        for (size_t i = 0; i < std::size(t); ++i) {
            *t[i] = testi[i];
        }
        int16_t* n[] = {&AziendaPrg().giNumDecQtaMasc, &AziendaPrg().giNumDecQta,
                        &AziendaPrg().giNumDecLire,    &AziendaPrg().giNumDecGestLire,
                        &AziendaPrg().giNumDecEuro,    &AziendaPrg().giNumDecGestEuro,
                        &AziendaPrg().giStatoAiuto};
        for (size_t i = 0; i < std::size(n); ++i) {
            *n[i] = interi[i];
        }
        int32_t* c[] = {&glColErrore, &glColFinestra, &glColGotFocus, &glColLostFocus, &glColForm};
        for (size_t i = 0; i < std::size(c); ++i) {
            *c[i] = colori[i];
        }
        AziendaPrg().gbDecodHelpPersKey = flag[0];
        AziendaPrg().gbArrUnitIntermedio = flag[1];
        gbInChiusura = flag[2];
        gDbDao.reset();
        gOggettoComune.reset();
    }
    ::Data data;
    std::vector<QString> testi;
    std::vector<int16_t> interi;
    std::vector<int32_t> colori;
    std::vector<bool> flag;
};

class ParametriDittaTest : public ::testing::Test {
protected:
    void SetUp() override {
        gMenuClient = &host;
        db.CreaTabelle(R"(
table Monete
    Moneta      text(10)
    NumDec      integer
    NumDecGest  integer
    primary key Moneta
)");
        db.Inserisci("Monete", R"(
            Moneta | NumDec | NumDecGest
            L.     | 0      | 0
            Euro   | 2      | 4
            LIT    | 1      | 3
        )");
        gsNomeDbPar = db.Nome();
        gsFileIni = db.Cartella() + "/brevix.ini";
        gsFileIniDb.clear();
        host.parametri["Mag.NumDecQta"] = "3";
    }
    void TearDown() override {
        gDbDao.reset();
        gMenuClient = nullptr;
    }

    void Personal(const QString& chiave, const Variant& valore) {
        host.parametri["Personal.Tutti.§" + chiave] = valore;
    }
    // Reads the parameters again after the test changed the host.
    void Leggi() {
        host.chiamate.clear();
        ImpostaParametriPrg();
    }

    StatoParametri stato;
    MenuClientFinto host;
    DbProva db{DbProva::Opzioni{{"LibriIva"}, false, true, DbProva::Motore::Sqlite}};
};

TEST_F(ParametriDittaTest, IValoriDelHostNellOrdineDelleLetture) {
    host.dataLavoro = Data::daGma(2026, 3, 31);
    host.parametri["DescAzie"] = "Rossi S.r.l.";
    host.parametri["Ditta.Moneta"] = "L.";
    host.parametri["Ditta.CodLira"] = "LIT";
    host.parametri["Ditta.CodEuro"] = "Euro";
    host.parametri["Ditta.OperCambio"] = "*";
    host.parametri["Ditta.CambioLiraEuro"] = "0,000516";
    host.parametri["ColBackGotFocus"] = "65280";
    host.parametri["ColBacklostFocus"] = "16777215";
    host.parametri["SqlLogin"] = "mario";
    host.parametri["SqlPwd"] = "segreta";
    host.terminale = "PC2";
    Personal("ColBackForm", "12632256");
    Personal("Massimizzato", "PC1,PC2");
    Personal("ArrotIvaEuro", "S");
    Personal("TastierinoVirgola", "S");
    Personal("DecodHelpAbil", "S");
    Personal("DecodHelpPersKey", "S");
    Personal("ArrUnitIntermedio", "S");
    QFile ini(gsFileIni);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Configurazioni]\nFormatData=yyyy-mm-dd\n");
    ini.close();
    gbInChiusura = true;
    AziendaPrg().giStatoAiuto = 1;

    Leggi();
    EXPECT_EQ(AziendaPrg().gtDataLavoro, Data::daGma(2026, 3, 31));
    EXPECT_EQ(AziendaPrg().gsDescAzie, "Rossi S.r.l.");
    EXPECT_EQ(AziendaPrg().giNumDecQtaMasc, 3);
    EXPECT_EQ(AziendaPrg().giNumDecQta, 3);
    EXPECT_EQ(AziendaPrg().gsMoneta, "L.");
    EXPECT_EQ(AziendaPrg().gsCodLira, "LIT");
    EXPECT_EQ(AziendaPrg().gsCodEuro, "Euro");
    EXPECT_EQ(AziendaPrg().gsOperCambio, "*");
    EXPECT_EQ(AziendaPrg().gsCambioLiraEuro, "0,000516");
    EXPECT_EQ(AziendaPrg().giNumDecLire, 1);
    EXPECT_EQ(AziendaPrg().giNumDecGestLire, 3);
    EXPECT_EQ(AziendaPrg().giNumDecEuro, 2);
    EXPECT_EQ(AziendaPrg().giNumDecGestEuro, 4);
    EXPECT_EQ(glColErrore, 0xFF);
    EXPECT_EQ(glColFinestra, static_cast<int32_t>(0x80000005u));
    EXPECT_EQ(glColGotFocus, 65280);
    EXPECT_EQ(glColLostFocus, 16777215);
    EXPECT_EQ(glColForm, 12632256);
    EXPECT_EQ(gsStatoFinestra, "2");
    EXPECT_EQ(AziendaPrg().gsArrotIvaEuro, "S");
    EXPECT_EQ(AziendaPrg().gsTastierinoVirgola, "S");
    EXPECT_EQ(AziendaPrg().gsDecodHelpAbil, "S");
    EXPECT_TRUE(AziendaPrg().gbDecodHelpPersKey);
    EXPECT_TRUE(AziendaPrg().gbArrUnitIntermedio);
    EXPECT_EQ(AziendaPrg().giStatoAiuto, 0);
    EXPECT_FALSE(gbInChiusura);
    EXPECT_EQ(gsFormatoData, "yyyy-mm-dd");
    EXPECT_EQ(host.chiamate, QStringList({"DataLavoro",
                                          "LeggiParametro|DescAzie",
                                          "LeggiParametro|Mag.NumDecQta",
                                          "LeggiParametro|Ditta.Moneta",
                                          "LeggiParametro|Ditta.CodLira",
                                          "LeggiParametro|Ditta.CodEuro",
                                          "LeggiParametro|Ditta.OperCambio",
                                          "LeggiParametro|Ditta.CambioLiraEuro",
                                          "LeggiParametro|Mag.NumDecQta",
                                          "LeggiParametro|ColBackGotFocus",
                                          "LeggiParametro|ColBacklostFocus",
                                          "LeggiParametro|Personal.Tutti.§ColBackForm",
                                          "LeggiParametro|Personal.Tutti.§Massimizzato",
                                          "NomeTerminale",
                                          "LeggiParametro|Personal.Tutti.§ArrotIvaEuro",
                                          "LeggiParametro|Personal.Tutti.§TastierinoVirgola",
                                          "LeggiParametro|Personal.Tutti.§DecodHelpAbil",
                                          "LeggiParametro|Personal.Tutti.§DecodHelpPersKey",
                                          "LeggiParametro|SqlLogin",
                                          "LeggiParametro|SqlPwd",
                                          "LeggiParametro|Personal.Tutti.§ArrUnitIntermedio"}));
}

TEST_F(ParametriDittaTest, IPredefinitiQuandoIlHostNonHaNulla) {
    AziendaPrg().gsMoneta = AziendaPrg().gsCodLira = AziendaPrg().gsCodEuro =
        AziendaPrg().gsOperCambio = AziendaPrg().gsCambioLiraEuro = "x";
    AziendaPrg().gsArrotIvaEuro = AziendaPrg().gsTastierinoVirgola = AziendaPrg().gsDecodHelpAbil =
        gsFormatoData = "x";
    gsStatoFinestra = "2";
    glColGotFocus = glColLostFocus = glColForm = 7;
    AziendaPrg().gbDecodHelpPersKey = AziendaPrg().gbArrUnitIntermedio = true;
    // The currency codes are empty: the defaults "L." and "Euro" find their records.
    host.parametri["Ditta.CodLira"] = "";
    Leggi();
    EXPECT_EQ(AziendaPrg().gsMoneta, "Euro");
    EXPECT_EQ(AziendaPrg().gsCodLira, "L.");
    EXPECT_EQ(AziendaPrg().gsCodEuro, "Euro");
    EXPECT_EQ(AziendaPrg().gsOperCambio, "/");
    EXPECT_EQ(AziendaPrg().gsCambioLiraEuro, "1936,27");
    EXPECT_EQ(AziendaPrg().giNumDecLire, 0);
    EXPECT_EQ(AziendaPrg().giNumDecGestLire, 0);
    EXPECT_EQ(AziendaPrg().giNumDecEuro, 2);
    EXPECT_EQ(AziendaPrg().giNumDecGestEuro, 4);
    EXPECT_EQ(glColGotFocus, 0xFFFF80);
    EXPECT_EQ(glColLostFocus, static_cast<int32_t>(0x80000005u));
    EXPECT_EQ(glColForm, 0);
    EXPECT_EQ(gsStatoFinestra, "");
    EXPECT_EQ(AziendaPrg().gsArrotIvaEuro, "A");
    EXPECT_EQ(AziendaPrg().gsTastierinoVirgola, "");
    EXPECT_EQ(AziendaPrg().gsDecodHelpAbil, "N");
    EXPECT_FALSE(AziendaPrg().gbDecodHelpPersKey);
    EXPECT_FALSE(AziendaPrg().gbArrUnitIntermedio);
    EXPECT_EQ(gsFormatoData, "dd/mm/yyyy");
}

TEST_F(ParametriDittaTest, UnaMonetaSenzaRecordHaDueDecimali) {
    host.parametri["Ditta.CodLira"] = "ITL";
    host.parametri["Ditta.CodEuro"] = "EUR";
    Leggi();
    EXPECT_EQ(AziendaPrg().giNumDecLire, 2);
    EXPECT_EQ(AziendaPrg().giNumDecGestLire, 2);
    EXPECT_EQ(AziendaPrg().giNumDecEuro, 2);
    EXPECT_EQ(AziendaPrg().giNumDecGestEuro, 2);
}

TEST_F(ParametriDittaTest, IColoriScrittiInOgniForma) {
    const struct {
        Variant valore;
        int32_t atteso;
    } focus[] = {
        {Variant(""), 0xFFFF80},
        {Variant::Null(), 0xFFFF80},
        {Variant("&HFF"), 0xFF},
        {Variant("&hff00"), 0xFF00},
        {Variant("&H80000005"), static_cast<int32_t>(0x80000005u)},
        {Variant(" 65280 "), 65280},
        {Variant(255), 255},
    };
    for (const auto& c : focus) {
        host.parametri["ColBackGotFocus"] = c.valore;
        Leggi();
        EXPECT_EQ(glColGotFocus, c.atteso) << c.valore.testo().toStdString();
    }
    const struct {
        std::optional<Variant> valore;
        int32_t atteso;
    } forma[] = {
        {std::nullopt, 0},  // not held: the default "0"
        {Variant(""), 0},   // empty is a value: no leading number
        {Variant("12abc"), 12},
        {Variant("&HFF"), 255},
        {Variant("&H80000005"), static_cast<int32_t>(0x80000005u)},
        {Variant("&HFFzz"), 255},
        {Variant("abc"), 0},
        {Variant(" 7"), 7},
        {Variant("-3 gradi"), -3},
        {Variant("2,6"), 3},
        {Variant("12632256"), 12632256},
    };
    for (const auto& c : forma) {
        host.parametri.remove("Personal.Tutti.§ColBackForm");
        if (c.valore) {
            Personal("ColBackForm", *c.valore);
        }
        Leggi();
        EXPECT_EQ(glColForm, c.atteso) << (c.valore ? c.valore->testo().toStdString() : "-");
    }
}

TEST_F(ParametriDittaTest, MassimizzatoPerTerminale) {
    const struct {
        std::optional<QString> elenco;
        QString terminale;
        QString atteso;
    } casi[] = {
        {"PC1,PC2", "PC2", "2"},
        {"PC1,PC2", "pc1", "2"},
        // The list is searched as text: C2 followed by "," is in "PC1,PC2,".
        {"PC1,PC2", "C2", "2"},
        {"PC1,PC2", "PC3", ""},
        {"PC1,PC2,", "PC2", "2"},
        {"Tutti", "PC9", "2"},
        {"TUTTI,", "PC9", "2"},
        {"Tutti,PC1", "PC9", ""},
        {"", "PC1", ""},
        {std::nullopt, "PC1", ""},
    };
    for (const auto& c : casi) {
        host.parametri.remove("Personal.Tutti.§Massimizzato");
        if (c.elenco) {
            Personal("Massimizzato", *c.elenco);
        }
        host.terminale = c.terminale;
        Leggi();
        EXPECT_EQ(gsStatoFinestra, c.atteso)
            << c.elenco.value_or("-").toStdString() << " " << c.terminale.toStdString();
    }
}

TEST_F(ParametriDittaTest, IFlagSenzaBadareAlleMaiuscole) {
    Personal("DecodHelpPersKey", "s");
    Personal("ArrUnitIntermedio", "s");
    Leggi();
    EXPECT_TRUE(AziendaPrg().gbDecodHelpPersKey);
    EXPECT_TRUE(AziendaPrg().gbArrUnitIntermedio);
    Personal("DecodHelpPersKey", "Si");
    Leggi();
    EXPECT_FALSE(AziendaPrg().gbDecodHelpPersKey);
    // LeggiParametriDitta alone leaves the intermediate-rounding flag as it was.
    AziendaPrg().gbArrUnitIntermedio = false;
    LeggiParametriDitta();
    EXPECT_FALSE(AziendaPrg().gbArrUnitIntermedio);
}

TEST_F(ParametriDittaTest, LaSecondaConnessioneEIlFormatoData) {
    host.parametri["SqlLogin"] = "mario";
    host.parametri["SqlPwd"] = "segreta";
    QFile ini(gsFileIni);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Configurazioni]\nFormatData=dd-mm-yy\n");
    ini.close();
    // The database INI answers before the main INI.
    gsFileIniDb = db.Cartella() + "/db.ini";
    QFile iniDb(gsFileIniDb);
    ASSERT_TRUE(iniDb.open(QIODevice::WriteOnly));
    iniDb.write("[Configurazioni]\nFormatData=yyyy/mm/dd\n");
    iniDb.close();
    Leggi();
    EXPECT_EQ(gsFormatoData, "yyyy/mm/dd");
    ASSERT_TRUE(gDbDao);
    EXPECT_NE(gDbDao.get(), gConn.get());
    EXPECT_TRUE(gDbDao->Aperto(db.Nome()));
    EXPECT_TRUE(gDbDao->DatabaseDao(db.Nome()).EsisteTabella("Monete"));
    EXPECT_EQ(gDbDao->LeggiProprieta("DbSqlPubUID"), Variant("mario"));
    EXPECT_EQ(gDbDao->LeggiProprieta("DbSqlPubPWD"), Variant("segreta"));
}

TEST_F(ParametriDittaTest, LOggettoComuneCreatoUnaVolta) {
    Leggi();
    ASSERT_TRUE(gOggettoComune);
    OggettoComune* primo = gOggettoComune.get();
    EXPECT_TRUE(primo->Flag());
    EXPECT_EQ(primo->Menu(), &host);
    primo->ImpostaFlag(false);
    Leggi();
    EXPECT_EQ(gOggettoComune.get(), primo);
    EXPECT_TRUE(primo->Flag());
}

TEST_F(ParametriDittaTest, GliErroriArrivanoAlChiamante) {
    const struct {
        QString nome;
        Variant valore;
        int errore;
    } valori[] = {
        {"Mag.NumDecQta", Variant("abc"), ErrTipo},
        {"Mag.NumDecQta", Variant("70000"), ErrOverflow},
        {"ColBackGotFocus", Variant("12abc"), ErrTipo},
        {"ColBacklostFocus", Variant("&HXYZ"), ErrTipo},
    };
    for (const auto& c : valori) {
        host.parametri["Mag.NumDecQta"] = "3";
        host.parametri.remove("ColBackGotFocus");
        host.parametri.remove("ColBacklostFocus");
        host.parametri[c.nome] = c.valore;
        EXPECT_EQ(NumeroErrore([&] { Leggi(); }), c.errore) << c.nome.toStdString();
    }
    host.parametri["Mag.NumDecQta"] = "3";
    host.parametri.remove("ColBacklostFocus");
    host.errori["LeggiParametro.DescAzie"] = ErrHostNonAttivo;
    EXPECT_EQ(NumeroErrore([&] { Leggi(); }), ErrHostNonAttivo);
    host.errori.clear();
    // No host link at all.
    gMenuClient = nullptr;
    EXPECT_EQ(NumeroErrore([&] { ImpostaParametriPrg(); }), ErrHostNonAttivo);
    // The currency records cannot be read.
    gMenuClient = &host;
    db.Esegui("DROP TABLE Monete");
    EXPECT_NE(NumeroErrore([&] { Leggi(); }), 0);
}

}  // namespace
