/*
 * Tests the host-parameter readers: LeggiPersonal, the list readers, InElencoCodici,
 * ControllaRegIvaEle and LeggiIni. The fixture's HostProva puts a fake MenuClientFinto in the
 * program's host link while a test runs. Reads answer from its parameters map, are logged in
 * chiamate, and fail with the number set in errori under "LeggiParametro." plus the name. Without
 * the fixture gMenuClient is null and every read fails with ErrHostNonAttivo. LeggiIni reads
 * through the gsFileIni and gsFileIniDb globals, which the INI fixture points at temporary files.
 */
#include "company/ParametriHost.h"

#include "AmbienteProva.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "common/NumeroErrore.h"
#include "frame/StatoFrame.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>
#include <ostream>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>

namespace {

// The host of the reads: a fake in the program's host link while the test runs.
class ParametriHostTest : public ::testing::Test {
protected:
    HostProva hostProva;
    MenuClientFinto& host = hostProva.host;
};

TEST_F(ParametriHostTest, LeggiPersonalChiedeIlNomeCompostoEMetteIlPredefinitoAlPostoDelMarcatore) {
    // With nothing held the host answers the marker, and LeggiPersonal hands back the given
    // default in its place.
    EXPECT_EQ(LeggiPersonal("Tutti", "DataMinima", "01/01/1900"), Variant("01/01/1900"));
    EXPECT_EQ(host.chiamate, QStringList({"LeggiParametro|Personal.Tutti.§DataMinima"}));
}

TEST_F(ParametriHostTest, LeggiPersonalRiconosceIlMarcatoreSenzaBadareAlleMaiuscole) {
    // The held value differs from the marker only in letter case, so it still counts as the marker
    // and the default comes back.
    host.parametri["Personal.Tutti.§ColBackForm"] = Variant(u"§Ç~$!^");
    EXPECT_EQ(LeggiPersonal("Tutti", "ColBackForm", "0"), Variant("0"));
}

TEST_F(ParametriHostTest, LeggiPersonalRendeIlValoreTalQuale) {
    struct Caso {
        Variant tenuto;
        Variant atteso;
    };
    // Only the marker itself is replaced. Empty, padded, numeric and Null values, and the marker
    // with one more character, all come back unchanged.
    const Caso casi[] = {
        {Variant(QString()), Variant(QString())},  // empty is a value, not "missing"
        {Variant(" S "), Variant(" S ")},          // neither trimmed
        {Variant(12), Variant(12)},                // nor converted
        {Variant(u"§ç~$!^x"), Variant(u"§ç~$!^x")},
        {Variant::Null(), Variant::Null()},
    };
    for (const Caso& c : casi) {
        host.parametri["Personal.Fatture.§Chiave"] = c.tenuto;
        EXPECT_EQ(LeggiPersonal("Fatture", "Chiave", "predefinito"), c.atteso);
    }
}

// Both readers give text, so the number 12 held for the sales registers comes back as "12".
TEST_F(ParametriHostTest, GliElenchiInFormaDiTesto) {
    host.parametri["Fat.ElePrefDdt"] = Variant("DX");
    host.parametri["Ditta.EleRegIvaVen"] = Variant(12);
    EXPECT_EQ(LeggiPrefDdtEle(), "DX");
    EXPECT_EQ(LeggiRegIvaVenEle(), "12");
}

// Host errors pass through unchanged, including ControllaRegIvaEle's read of Ditta.EleRegIvaVen.
TEST_F(ParametriHostTest, GliErroriDelHostArrivanoAlChiamante) {
    host.errori["LeggiParametro.Personal.Tutti.§DataMinima"] = ErrDriver;
    host.errori["LeggiParametro.Ditta.EleRegIvaVen"] = ErrHostNonAttivo;
    EXPECT_EQ(NumeroErrore([] { LeggiPersonal("Tutti", "DataMinima", "01/01/1900"); }), ErrDriver);
    EXPECT_EQ(NumeroErrore([] {
                  QString codice = "A";
                  ControllaRegIvaEle(codice, true);
              }),
              ErrHostNonAttivo);
}

TEST(ParametriHostSenzaHost, OgniLetturaDaErrore5) {
    ASSERT_EQ(gMenuClient, nullptr);
    EXPECT_EQ(NumeroErrore([] { LeggiParametroMenu("DescAzie"); }), ErrHostNonAttivo);
    EXPECT_EQ(NumeroErrore([] { LeggiPersonal("Tutti", "DataMinima", ""); }), ErrHostNonAttivo);
    EXPECT_EQ(NumeroErrore([] { LeggiPrefDdtEle(); }), ErrHostNonAttivo);
}

// One InElencoCodici case: the list, the code passed in, whether empty is allowed, the expected
// result, and the code as the call leaves it, since the call trims it through the reference.
struct CasoElenco {
    const char* elenco;
    const char* codice;
    bool vuotoAmmesso;
    bool atteso;
    const char* codiceDopo;
};

// Names the case in the test listing and in a failure.
[[maybe_unused]] void PrintTo(const CasoElenco& c, std::ostream* os) {
    *os << '"' << c.codice << "\" in \"" << c.elenco << '"';
}

class InElencoCodiciTest : public ::testing::TestWithParam<CasoElenco> {};

TEST_P(InElencoCodiciTest, ProvaIlCodiceEloRipulisce) {
    const CasoElenco& c = GetParam();
    QString codice = QString::fromUtf8(c.codice);
    // A code matches when, once trimmed, it is one character found in the list without regard to
    // case, a separator included. An empty or blank code gives vuotoAmmesso, even against an empty
    // list.
    EXPECT_EQ(InElencoCodici(QString::fromUtf8(c.elenco), codice, c.vuotoAmmesso), c.atteso);
    EXPECT_EQ(codice, QString::fromUtf8(c.codiceDopo));
}

INSTANTIATE_TEST_SUITE_P(
    Casi, InElencoCodiciTest,
    ::testing::Values(CasoElenco{"ABC", " b ", false, true, "b"},  // blanks and case
                      CasoElenco{"ABC", "B", false, true, "B"},
                      CasoElenco{"abc", "C", false, true, "C"},
                      CasoElenco{"ABC", "AB", false, false, "AB"},  // two characters
                      CasoElenco{"ABC", "D", true, false, "D"},
                      CasoElenco{"ABC", "", true, true, ""},
                      CasoElenco{"ABC", "", false, false, ""},
                      CasoElenco{"ABC", "  ", true, true, ""},  // blanks alone are empty
                      CasoElenco{"ABC", "  ", false, false, ""},
                      CasoElenco{"A,B,C", ",", false, true, ","},  // a separator is a code too
                      CasoElenco{"A,B,C", "A", false, true, "A"},
                      CasoElenco{"", "A", false, false, "A"}, CasoElenco{"", "", true, true, ""}),
    [](const auto& info) { return "caso" + std::to_string(info.index); });

// ControllaRegIvaEle tests the code against the Ditta.EleRegIvaVen list, reading that list from
// the host again on each of the four calls.
TEST_F(ParametriHostTest, ControllaRegIvaEleProvaIRegistriIvaDelleVendite) {
    host.parametri["Ditta.EleRegIvaVen"] = Variant("ABC");
    QString codice = " c";
    EXPECT_TRUE(ControllaRegIvaEle(codice, false));
    EXPECT_EQ(codice, "c");
    codice = "X";
    EXPECT_FALSE(ControllaRegIvaEle(codice, true));
    codice = "";
    EXPECT_TRUE(ControllaRegIvaEle(codice, true));
    EXPECT_FALSE(ControllaRegIvaEle(codice, false));
    EXPECT_EQ(host.chiamate.count("LeggiParametro|Ditta.EleRegIvaVen"), 4);
}

class LeggiIniTest : public ::testing::Test {
protected:
    // Writes the file in the temporary folder and returns its full path; the QFile closes the file
    // when it goes out of scope.
    QString scrivi(const QString& nome, const QByteArray& testo) {
        QFile f(m_cartella.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
        return f.fileName();
    }

    QTemporaryDir m_cartella;
    // The two INI files of the test, as the program's; put back when it ends.
    GlobaleProva<QString> m_fileIni{
        gsFileIni, scrivi("main.ini", "[Parametri Generali]\r\nBeepCome=S\r\nNumIni=2\r\n")};
    GlobaleProva<QString> m_fileIniDb{
        gsFileIniDb, scrivi("db.ini", "[Parametri Generali]\nNumIni=7\n[Base]\nVuota=\n")};
};

TEST_F(LeggiIniTest, LeggeDalleDueIniEContaICaratteri) {
    struct Caso {
        const char* sezione;
        const char* chiave;
        const char* conteggio;
        const char* valore;
    };
    // The database INI is searched first, then the main one, with section and key matched without
    // case. The value lands in the out argument and its length comes back as text. An absent key
    // gives the default with a count of "0", and an empty one gives an empty value, also with "0".
    const Caso casi[] = {
        {"Parametri Generali", "BeepCome", "1", "S"},  // main INI only
        {"parametri generali", "numini", "1", "7"},    // the database INI answers first
        {"Base", "Vuota", "0", ""},                    // present but empty
        {"Risoluzione Video", "Generale", "0", "-2"},  // absent: the default
    };
    for (const Caso& c : casi) {
        QString valore = "prima";
        EXPECT_EQ(LeggiIni(QString::fromUtf8(c.sezione), QString::fromUtf8(c.chiave), "-2", valore),
                  c.conteggio)
            << c.chiave;
        EXPECT_EQ(valore, QString::fromUtf8(c.valore)) << c.chiave;
    }
}

}  // namespace
