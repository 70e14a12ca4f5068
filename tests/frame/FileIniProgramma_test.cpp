// Where the main INI is found and which database INI the main INI gives.
#include "frame/FileIniProgramma.h"

#include "RiquadriCopione.h"
#include "suite/db/UtilDbase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

void Scrivi(const QString& percorso, const QByteArray& testo) {
    QDir().mkpath(QFileInfo(percorso).path());
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(testo);
}

// Every candidate place lives in a temporary folder of the test.
class CercaFileIniTest : public ::testing::Test {
protected:
    // Paths are built in the constructor from the temporary folder; inst is only named, and a test
    // writes it when it needs the [Setup] candidate.
    CercaFileIniTest() {
        luoghi.cartellaProgramma = Percorso("bin");
        luoghi.cartellaCorrente = Percorso("corrente");
        luoghi.cartellaIni = Percorso("config/brevix");
    }
    QString Percorso(const QString& resto) const { return dir.filePath(resto); }

    QTemporaryDir dir;
    LuoghiIni luoghi;
    const QString inst = Percorso("BrevixInst.ini");
};

// Every candidate exists at first; removing the winner after each check lets the next one in the
// order win, until none is left and the result is empty.
TEST_F(CercaFileIniTest, ICandidatiInOrdineVinceIlPrimoCheEsiste) {
    const QStringList candidati = {
        Percorso("riga/da-riga.ini"),          // command-line field "I"
        Percorso("inst/principale.ini"),       // [Setup] IniPrincipale
        Percorso("config/brevix/brevix.ini"),  // the INI folder
        Percorso("bin/main/brevix.ini"),       // the program's folder, "main"
        Percorso("corrente/brevix.ini"),       // the current directory
        Percorso("bin/brevix.ini"),            // the program's folder
    };
    for (const QString& c : candidati) {
        Scrivi(c, "[Parametri Generali]\n");
    }
    Scrivi(inst, ("[Setup]\nIniPrincipale=" + candidati[1] + "\n").toUtf8());
    // The space after /I: is not part of the path, and the other fields around it are ignored.
    luoghi.rigaComando = "/M:MENU1 /P:EVAPRE /I: " + candidati[0] + " /F:frmEvasPre";
    for (const QString& atteso : candidati) {
        EXPECT_EQ(CercaFileIni("brevix.ini", inst, luoghi), atteso);
        QFile::remove(atteso);
    }
    EXPECT_EQ(CercaFileIni("brevix.ini", inst, luoghi), "");
}

TEST_F(CercaFileIniTest, UnCandidatoIndicatoMaMancanteESaltato) {
    Scrivi(Percorso("corrente/brevix.ini"), "");
    // Field "I" and [Setup] IniPrincipale name missing files; the folders hold none.
    luoghi.rigaComando = "/I:" + Percorso("manca.ini");
    Scrivi(inst, ("[Setup]\nIniPrincipale=" + Percorso("manca-anche.ini") + "\n").toUtf8());
    EXPECT_EQ(CercaFileIni("brevix.ini", inst, luoghi), Percorso("corrente/brevix.ini"));
    // A missing installation INI, an empty field "I", a folder instead of a file: skipped too.
    luoghi.rigaComando = "/I: /M:MENU1";
    QDir().mkpath(Percorso("config/brevix/brevix.ini"));
    EXPECT_EQ(CercaFileIni("brevix.ini", Percorso("manca/BrevixInst.ini"), luoghi),
              Percorso("corrente/brevix.ini"));
    // The default name is the caller's.
    Scrivi(Percorso("bin/altro.ini"), "");
    EXPECT_EQ(CercaFileIni("altro.ini", inst, luoghi), Percorso("bin/altro.ini"));
}

TEST(PercorsoIniInstallazione, DallAmbienteOPredefinito) {
    // The variable is saved and put back afterwards, or left unset if it was not set before.
    const QByteArray prima = qgetenv("EVASPRE_INST_INI");
    qputenv("EVASPRE_INST_INI", "/srv/brevix/Inst.ini");
    EXPECT_EQ(PercorsoIniInstallazione(), "/srv/brevix/Inst.ini");
    qunsetenv("EVASPRE_INST_INI");
    EXPECT_EQ(PercorsoIniInstallazione(), "/etc/BrevixInst.ini");
    if (!prima.isNull()) {
        qputenv("EVASPRE_INST_INI", prima);
    }
}

TEST(LuoghiIni, QuelliDelProcesso) {
    const LuoghiIni l = LuoghiIni::DelProcesso();
    EXPECT_EQ(l.cartellaProgramma, QCoreApplication::applicationDirPath());
    EXPECT_EQ(l.cartellaCorrente, QDir::currentPath());
    EXPECT_EQ(l.cartellaIni, UtilDbase::CartellaIni());
}

class ScegliIniDbTest : public ::testing::Test {
protected:
    void SetUp() override { file = dir.filePath("brevix.ini"); }
    // Rewrites the INI, forgets the earlier boxes and queues the answers before each choice.
    std::optional<QString> Scegli(const QByteArray& ini, const QStringList& risposte = {}) {
        Scrivi(file, ini);
        ui->box.clear();
        ui->risposte = risposte;
        return ScegliIniDb(file);
    }

    QTemporaryDir dir;
    QString file;
    RiquadriCopioneAttivi ui;
};

// NumIni=3 while entry 2 is absent, to show a missing entry is listed empty and falls back to the
// default.
const QByteArray kIniConLista = R"([Parametri Generali]
NumIni=3
OrdIniDBase=/srv/ini/predefinito.ini
[Lista File Ini]
OrdIniDBase1=/srv/ini/uno.ini
OrdIniDBase3=/srv/ini/tre.ini
)";

TEST_F(ScegliIniDbTest, LaDomandaElencaGliIniOfferti) {
    EXPECT_EQ(Scegli(kIniConLista, {"3"}), "/srv/ini/tre.ini");
    ASSERT_EQ(ui->box.size(), 1u);
    const RiquadriCopione::Box& b = ui->box[0];
    EXPECT_EQ(b.tipo, "InputBox");
    EXPECT_EQ(b.titolo, "Scelta dell'INI");
    EXPECT_EQ(b.predefinito, "0");
    // Entries run from 1 to NumIni; the double space in "a  3" is TestoConSegno's space for a
    // positive number, and the box proposes 0.
    EXPECT_EQ(b.testo,
              "Numero di ini scelto\r\n(da 0 a  3)\r\n 1 -> /srv/ini/uno.ini\r\n 2 -> \r\n"
              " 3 -> /srv/ini/tre.ini");
}

TEST_F(ScegliIniDbTest, LeRisposteAllaDomanda) {
    struct Caso {
        const char* risposta;
        std::optional<QString> atteso;
    };
    // Any answer that does not name a present entry, including text, an empty answer and numbers
    // past NumIni, gives OrdIniDBase; only a negative number gives an empty QString, which differs
    // from std::nullopt.
    const Caso casi[] = {
        {"1", "/srv/ini/uno.ini"},
        {" 3 ", "/srv/ini/tre.ini"},
        {"0", "/srv/ini/predefinito.ini"},
        {"4", "/srv/ini/predefinito.ini"},      // past the list
        {"2", "/srv/ini/predefinito.ini"},      // its entry is missing
        {"abc", "/srv/ini/predefinito.ini"},    // not a number: 0
        {"", "/srv/ini/predefinito.ini"},       // the box cancelled: 0
        {"99999", "/srv/ini/predefinito.ini"},  // past any list
        {"-1", QString()},                      // negative: no database INI, no message
        {"-99999", QString()},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(Scegli(kIniConLista, {c.risposta}), c.atteso) << c.risposta;
        // Each answer is asked for exactly once.
        EXPECT_EQ(ui->box.size(), 1u);
    }
}

TEST_F(ScegliIniDbTest, SenzaListaNessunaDomanda) {
    // A list is offered only when NumIni is positive; a missing, zero or negative NumIni ignores
    // even a present [Lista File Ini].
    const QByteArray senza[] = {
        "[Parametri Generali]\nOrdIniDBase=/srv/ini/db.ini\n",
        "[Parametri Generali]\nNumIni=0\nOrdIniDBase=/srv/ini/db.ini\n",
        "[Parametri Generali]\nNumIni=-2\nOrdIniDBase=/srv/ini/db.ini\n"
        "[Lista File Ini]\nOrdIniDBase1=/srv/ini/uno.ini\n",
    };
    for (const QByteArray& ini : senza) {
        EXPECT_EQ(Scegli(ini), "/srv/ini/db.ini");
        EXPECT_TRUE(ui->box.empty());
    }
}

TEST_F(ScegliIniDbTest, SenzaIniPredefinitoNonCeScelta) {
    EXPECT_EQ(Scegli("[Parametri Generali]\nNumIni=0\n"), std::nullopt);
    EXPECT_EQ(Scegli("[Parametri Generali]\nOrdIniDBase=\n"), std::nullopt);
    // Answer 2 is past NumIni=1 and falls back to a default that is absent, so nothing is chosen.
    EXPECT_EQ(
        Scegli("[Parametri Generali]\nNumIni=1\n[Lista File Ini]\nOrdIniDBase1=/a.ini\n", {"2"}),
        std::nullopt);
    // A file that does not exist offers nothing either.
    EXPECT_EQ(ScegliIniDb(dir.filePath("manca.ini")), std::nullopt);
}

TEST(VisualizzaParametri, TuttoODb1InOgniForma) {
    QTemporaryDir dir;
    const QString file = dir.filePath("brevix.ini");
    // The value is compared without regard to case and must be TUTTO or DB1 exactly, under the key
    // VisParam.
    const struct {
        const char* riga;
        bool atteso;
    } casi[] = {
        {"VisParam=TUTTO", true}, {"VisParam=tutto", true}, {"VisParam=Db1", true},
        {"VisParam=DB2", false},  {"VisParam=", false},     {"VisParam=TUTTO1", false},
        {"Altro=TUTTO", false},
    };
    for (const auto& c : casi) {
        Scrivi(file, QByteArray("[Parametri Generali]\n") + c.riga + "\n");
        EXPECT_EQ(VisualizzaParametri(file), c.atteso) << c.riga;
    }
}

TEST(TestoConSegno, UnoSpazioAlPostoDelSegnoPositivo) {
    // Positive numbers and zero get a leading space where a minus sign would stand.
    EXPECT_EQ(TestoConSegno(3), " 3");
    EXPECT_EQ(TestoConSegno(0), " 0");
    EXPECT_EQ(TestoConSegno(-3146), "-3146");
}

}  // namespace
