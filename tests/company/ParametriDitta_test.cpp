// The company parameters read once at start-up: values, defaults, odd values and failures.
#include "company/ParametriDitta.h"
#include "common/NumeroErrore.h"

#include "AmbienteProva.h"
#include "common/ContestoProva.h"
#include "common/DbProva.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "company/ContestoAzienda.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

namespace {

// The frame's own state the reading writes (the company parameters go into the test's
// context), given back as it was when the test ends; the lookup component's connection and the
// common object the reading makes go with it.
struct StatoFrameParametri {
    // Each member takes one frame global for the whole test and gives it back at destruction. The
    // two unique_ptr globals are set to null for that time, so the connection and common object a
    // test inspects are the ones its own reading made.
    GlobaleProva<QString> statoFinestra{gsStatoFinestra};
    GlobaleProva<QString> formatoData{gsFormatoData};
    GlobaleProva<QString> nomeDbPar{gsNomeDbPar};
    GlobaleProva<QString> fileIni{gsFileIni};
    GlobaleProva<QString> fileIniDb{gsFileIniDb};
    GlobaleProva<int32_t> colErrore{glColErrore};
    GlobaleProva<int32_t> colFinestra{glColFinestra};
    GlobaleProva<int32_t> colGotFocus{glColGotFocus};
    GlobaleProva<int32_t> colLostFocus{glColLostFocus};
    GlobaleProva<int32_t> colForm{glColForm};
    GlobaleProva<bool> inChiusura{gbInChiusura};
    GlobaleProva<std::unique_ptr<GestConnessione>> dbDao{gDbDao, nullptr};
    GlobaleProva<std::unique_ptr<OggettoComune>> oggettoComune{gOggettoComune, nullptr};
};

// Each test runs ImpostaParametriPrg on a fresh SQLite database whose Monete table supplies the
// decimal counts. The host fake answers parameter reads from its parameters map and logs every
// call in chiamate.
class ParametriDittaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reading queries Monete through ctx.az.db and asks the host through ctx.az.host.
        // GliErroriArrivanoAlChiamante shows that with a null host it fails with ErrHostNonAttivo.
        ctx.az.db = db.Base();
        ctx.az.host = &host;
        db.CreaTabelle(R"(
table Monete
    Moneta      text(10)
    NumDec      integer
    NumDecGest  integer
    primary key Moneta
)");
        // Three currency records with different decimal pairs (0/0, 2/4, 1/3), so each expected
        // count shows which record a currency code found.
        db.Inserisci("Monete", R"(
            Moneta | NumDec | NumDecGest
            L.     | 0      | 0
            Euro   | 2      | 4
            LIT    | 1      | 3
        )");
        // The parameter database name and the main INI path point into the test database's folder.
        // The database INI is cleared, so only the main INI answers unless a test sets it.
        gsNomeDbPar = db.Nome();
        gsFileIni = db.Cartella() + "/brevix.ini";
        gsFileIniDb.clear();
        // Mag.NumDecQta is converted to a number on every reading, so a numeric text is needed.
        // GliErroriArrivanoAlChiamante restores this value after each bad one.
        host.parametri["Mag.NumDecQta"] = "3";
    }
    // Personal keys are held under the composed name Personal.Tutti.§ followed by the key, the
    // same name the reading asks the host for.
    void Personal(const QString& chiave, const Variant& valore) {
        host.parametri["Personal.Tutti.§" + chiave] = valore;
    }
    // Reads the parameters again after the test changed the host.
    void Leggi() {
        // Clearing the log first makes chiamate hold only this reading's calls, in their order.
        host.chiamate.clear();
        ImpostaParametriPrg(ctx.az);
    }

    // The frame's reads of host parameters go through the program's host link.
    HostProva hostProva;
    MenuClientFinto& host = hostProva.host;
    DbProva db{DbProva::Opzioni{{"LibriIva"}, false, true, DbProva::Motore::Sqlite}};
    // Goes before the database: the lookup component's connection is on it.
    StatoFrameParametri stato;
    ContestoProva ctx;
};

// Every value differs from its default, so each field proves it came from the host. The call log
// then fixes the exact sequence of reads.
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
    // Set beforehand so the test sees the reading reset them: gbInChiusura ends false and
    // giStatoAiuto ends 0.
    gbInChiusura = true;
    ctx.az.giStatoAiuto = 1;

    Leggi();
    EXPECT_EQ(ctx.az.gtDataLavoro, Data::daGma(2026, 3, 31));
    EXPECT_EQ(ctx.az.gsDescAzie, "Rossi S.r.l.");
    EXPECT_EQ(ctx.az.giNumDecQtaMasc, 3);
    EXPECT_EQ(ctx.az.giNumDecQta, 3);
    EXPECT_EQ(ctx.az.gsMoneta, "L.");
    EXPECT_EQ(ctx.az.gsCodLira, "LIT");
    EXPECT_EQ(ctx.az.gsCodEuro, "Euro");
    EXPECT_EQ(ctx.az.gsOperCambio, "*");
    EXPECT_EQ(ctx.az.gsCambioLiraEuro, "0,000516");
    // Ditta.CodLira LIT finds the LIT record, giving 1 and 3 decimals; Ditta.CodEuro Euro finds 2
    // and 4.
    EXPECT_EQ(ctx.az.giNumDecLire, 1);
    EXPECT_EQ(ctx.az.giNumDecGestLire, 3);
    EXPECT_EQ(ctx.az.giNumDecEuro, 2);
    EXPECT_EQ(ctx.az.giNumDecGestEuro, 4);
    // No call in the log asks for these two colours, so they are set by the reading itself rather
    // than read from the host.
    EXPECT_EQ(glColErrore, 0xFF);
    EXPECT_EQ(glColFinestra, static_cast<int32_t>(0x80000005u));
    EXPECT_EQ(glColGotFocus, 65280);
    EXPECT_EQ(glColLostFocus, 16777215);
    EXPECT_EQ(glColForm, 12632256);
    // The terminal PC2 appears in the Massimizzato list PC1,PC2, which gives the state "2".
    EXPECT_EQ(gsStatoFinestra, "2");
    EXPECT_EQ(ctx.az.gsArrotIvaEuro, "S");
    EXPECT_EQ(ctx.az.gsTastierinoVirgola, "S");
    EXPECT_EQ(ctx.az.gsDecodHelpAbil, "S");
    EXPECT_TRUE(ctx.az.gbDecodHelpPersKey);
    EXPECT_TRUE(ctx.az.gbArrUnitIntermedio);
    EXPECT_EQ(ctx.az.giStatoAiuto, 0);
    EXPECT_FALSE(gbInChiusura);
    // Taken from the main INI, since gsFileIniDb is empty.
    EXPECT_EQ(gsFormatoData, "yyyy-mm-dd");
    // Mag.NumDecQta is asked twice. NomeTerminale comes only after the Massimizzato list, and
    // DataLavoro is a call of its own rather than a parameter read.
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

// Every target first gets a marker value, so each expected default proves the reading overwrote
// it. The host holds only an empty Ditta.CodLira and the Mag.NumDecQta from SetUp.
TEST_F(ParametriDittaTest, IPredefinitiQuandoIlHostNonHaNulla) {
    ctx.az.gsMoneta = ctx.az.gsCodLira = ctx.az.gsCodEuro = ctx.az.gsOperCambio =
        ctx.az.gsCambioLiraEuro = "x";
    ctx.az.gsArrotIvaEuro = ctx.az.gsTastierinoVirgola = ctx.az.gsDecodHelpAbil = gsFormatoData =
        "x";
    gsStatoFinestra = "2";
    glColGotFocus = glColLostFocus = glColForm = 7;
    ctx.az.gbDecodHelpPersKey = ctx.az.gbArrUnitIntermedio = true;
    // The currency codes are empty: the defaults "L." and "Euro" find their records.
    host.parametri["Ditta.CodLira"] = "";
    Leggi();
    // With no Ditta.Moneta the currency is Euro. The codes become L. and Euro, whose records give
    // 0/0 and 2/4 decimals, and the exchange operator and rate take their fixed defaults.
    EXPECT_EQ(ctx.az.gsMoneta, "Euro");
    EXPECT_EQ(ctx.az.gsCodLira, "L.");
    EXPECT_EQ(ctx.az.gsCodEuro, "Euro");
    EXPECT_EQ(ctx.az.gsOperCambio, "/");
    EXPECT_EQ(ctx.az.gsCambioLiraEuro, "1936,27");
    EXPECT_EQ(ctx.az.giNumDecLire, 0);
    EXPECT_EQ(ctx.az.giNumDecGestLire, 0);
    EXPECT_EQ(ctx.az.giNumDecEuro, 2);
    EXPECT_EQ(ctx.az.giNumDecGestEuro, 4);
    // Missing focus colours take fixed defaults, while a missing form colour becomes 0.
    EXPECT_EQ(glColGotFocus, 0xFFFF80);
    EXPECT_EQ(glColLostFocus, static_cast<int32_t>(0x80000005u));
    EXPECT_EQ(glColForm, 0);
    // No Massimizzato list gives the empty window state.
    EXPECT_EQ(gsStatoFinestra, "");
    EXPECT_EQ(ctx.az.gsArrotIvaEuro, "A");
    EXPECT_EQ(ctx.az.gsTastierinoVirgola, "");
    EXPECT_EQ(ctx.az.gsDecodHelpAbil, "N");
    EXPECT_FALSE(ctx.az.gbDecodHelpPersKey);
    EXPECT_FALSE(ctx.az.gbArrUnitIntermedio);
    // No INI file is written in this test, so the date format falls back to its default.
    EXPECT_EQ(gsFormatoData, "dd/mm/yyyy");
}

// A code with no Monete record gets 2 decimals for both the plain and the management count, for
// lire and euro alike.
TEST_F(ParametriDittaTest, UnaMonetaSenzaRecordHaDueDecimali) {
    host.parametri["Ditta.CodLira"] = "ITL";
    host.parametri["Ditta.CodEuro"] = "EUR";
    Leggi();
    EXPECT_EQ(ctx.az.giNumDecLire, 2);
    EXPECT_EQ(ctx.az.giNumDecGestLire, 2);
    EXPECT_EQ(ctx.az.giNumDecEuro, 2);
    EXPECT_EQ(ctx.az.giNumDecGestEuro, 2);
}

// The focus colour: empty and Null give the default, &H or &h is read as hexadecimal, &H80000005
// keeps its bit pattern as a negative int32, and blanks around a decimal number are ignored.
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
    // The form colour is read more loosely. Only a missing key gives the default; otherwise the
    // leading number is taken. So empty and abc give 0, 12abc gives 12, &HFFzz gives 255, and 2,6
    // rounds to 3. The focus colour instead rejects 12abc with ErrTipo.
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
        // Removing the key each round keeps an earlier case's value from standing in for the
        // missing one.
        host.parametri.remove("Personal.Tutti.§ColBackForm");
        if (c.valore) {
            Personal("ColBackForm", *c.valore);
        }
        Leggi();
        EXPECT_EQ(glColForm, c.atteso) << (c.valore ? c.valore->testo().toStdString() : "-");
    }
}

// The state is "2" when the terminal, followed by a comma, is found in the list without regard to
// case, or when the whole list is Tutti, with or without a trailing comma. Tutti next to other
// names counts as a plain name.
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

// Only S, in either case, sets these flags; Si does not.
TEST_F(ParametriDittaTest, IFlagSenzaBadareAlleMaiuscole) {
    Personal("DecodHelpPersKey", "s");
    Personal("ArrUnitIntermedio", "s");
    Leggi();
    EXPECT_TRUE(ctx.az.gbDecodHelpPersKey);
    EXPECT_TRUE(ctx.az.gbArrUnitIntermedio);
    Personal("DecodHelpPersKey", "Si");
    Leggi();
    EXPECT_FALSE(ctx.az.gbDecodHelpPersKey);
    // LeggiParametriDitta alone leaves the intermediate-rounding flag as it was.
    ctx.az.gbArrUnitIntermedio = false;
    LeggiParametriDitta(ctx.az);
    EXPECT_FALSE(ctx.az.gbArrUnitIntermedio);
}

// The login values go to the second connection the reading opens on the parameter database. The
// date format is searched in both INI files.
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
    // The reading leaves its own connection in gDbDao, distinct from the test's connection but
    // open on the same database, with the two login values as its properties.
    ASSERT_TRUE(gDbDao);
    EXPECT_NE(gDbDao.get(), &db.Conn());
    EXPECT_TRUE(gDbDao->Aperto(db.Nome()));
    EXPECT_TRUE(gDbDao->DatabaseDao(db.Nome()).EsisteTabella("Monete"));
    EXPECT_EQ(gDbDao->LeggiProprieta("DbSqlPubUID"), Variant("mario"));
    EXPECT_EQ(gDbDao->LeggiProprieta("DbSqlPubPWD"), Variant("segreta"));
}

// A second reading reuses the existing object but sets its flag back to true. Clearing the flag in
// between makes that visible.
TEST_F(ParametriDittaTest, LOggettoComuneCreatoUnaVolta) {
    Leggi();
    ASSERT_TRUE(gOggettoComune);
    OggettoComune* primo = gOggettoComune.get();
    EXPECT_TRUE(primo->Flag());
    // The object's menu is the host link the reading used.
    EXPECT_EQ(primo->Menu(), &host);
    primo->ImpostaFlag(false);
    Leggi();
    EXPECT_EQ(gOggettoComune.get(), primo);
    EXPECT_TRUE(primo->Flag());
}

// Conversion failures of numeric parameters and host failures both reach the caller as Errore
// numbers, which NumeroErrore catches and returns.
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
    // Each round resets the decimal count and the colour keys so that only the one bad value can
    // fail. 70000 is out of range for the count and gives ErrOverflow, while non-numeric text
    // gives ErrTipo.
    for (const auto& c : valori) {
        host.parametri["Mag.NumDecQta"] = "3";
        host.parametri.remove("ColBackGotFocus");
        host.parametri.remove("ColBacklostFocus");
        host.parametri[c.nome] = c.valore;
        EXPECT_EQ(NumeroErrore([&] { Leggi(); }), c.errore) << c.nome.toStdString();
    }
    host.parametri["Mag.NumDecQta"] = "3";
    host.parametri.remove("ColBacklostFocus");
    // DescAzie is the first parameter read, so a host error there stops the reading with that same
    // number.
    host.errori["LeggiParametro.DescAzie"] = ErrHostNonAttivo;
    EXPECT_EQ(NumeroErrore([&] { Leggi(); }), ErrHostNonAttivo);
    host.errori.clear();
    // No host link at all.
    ctx.az.host = nullptr;
    EXPECT_EQ(NumeroErrore([&] { Leggi(); }), ErrHostNonAttivo);
    // The currency records cannot be read.
    ctx.az.host = &host;
    // Without Monete the currency decimals cannot be read. The error comes from the database, so
    // only a non-zero number is expected.
    db.Esegui("DROP TABLE Monete");
    EXPECT_NE(NumeroErrore([&] { Leggi(); }), 0);
}

}  // namespace
