/*
 * Tests FileIni's parsing of INI text and the UtilDbase helpers that read INI files and locate
 * their folder. FileIni::daTesto builds sections from raw bytes, which leggi, valore and
 * leggiIntero then look up without regard to case.
 */
#include "suite/values/FileIni.h"
#include "suite/db/UtilDbase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The QFile closes as it goes out of scope, so the bytes are on disk before callers read the
// returned path.
QString ScriviFile(const QTemporaryDir& dir, const QString& nome, const QByteArray& contenuto) {
    const QString percorso = dir.filePath(nome);
    QFile f(percorso);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
    return percorso;
}

TEST(FileIni, SezioniChiaviCommentiVirgolette) {
    // The ';' line is a comment, so the first real OrdIniDBase wins. The lower-case header reopens
    // the same section, so Dopo is found there.
    const FileIni ini = FileIni::daTesto(
        "; commento\r\n"
        "[Parametri Generali]\r\n"
        "NumIni = 12abc\r\n"
        "VisParam=\"Tutto\"\r\n"
        ";OrdIniDBase=nascosto\r\n"
        "OrdIniDBase=/srv/a.ini\r\n"
        "OrdIniDBase=/srv/b.ini\r\n"
        "Vuota=\r\n"
        "Virgolette=\"\"x\"\"\n"
        "[parametri generali]\n"
        "Dopo=1\n"
        "[Altro]\n"
        "NumIni=-7\n"
        "Testo=abc\n");
    EXPECT_EQ(ini.leggi(u"PARAMETRI GENERALI", u"visparam"), QStringLiteral("Tutto"));
    EXPECT_EQ(ini.leggi(u"Parametri Generali", u"OrdIniDBase"), QStringLiteral("/srv/a.ini"));
    EXPECT_EQ(ini.leggi(u"Parametri Generali", u"Dopo"), QStringLiteral("1"));
    EXPECT_EQ(ini.valore(u"Parametri Generali", u"Vuota"), QString());
    // Only the outer pair of quotes is stripped: ""x"" reads back as "x".
    EXPECT_EQ(ini.leggi(u"Parametri Generali", u"Virgolette"), QStringLiteral("\"x\""));
    EXPECT_FALSE(ini.valore(u"Parametri Generali", u"Manca").has_value());
    EXPECT_EQ(ini.leggi(u"Parametri Generali", u"Manca", QStringLiteral("def")),
              QStringLiteral("def"));
    // leggiIntero takes the leading digits, so 12abc gives 12. Text with no digits gives 0, and
    // only a missing key gives the default 5.
    EXPECT_EQ(ini.leggiIntero(u"Parametri Generali", u"NumIni", 5), 12);
    EXPECT_EQ(ini.leggiIntero(u"Altro", u"NumIni", 5), -7);
    EXPECT_EQ(ini.leggiIntero(u"Altro", u"Testo", 5), 0);
    EXPECT_EQ(ini.leggiIntero(u"Altro", u"Manca", 5), 5);
}

TEST(FileIni, TestoWindows1252EUtf8) {
    // "Città €" in Windows-1252 and in UTF-8.
    const FileIni cp = FileIni::daTesto("[S]\nK=Citt\xe0 \x80\n");
    // Both byte sequences must decode to the same text, so the reader accepts Windows-1252 as well
    // as UTF-8.
    const FileIni u8 = FileIni::daTesto("[S]\nK=Citt\xc3\xa0 \xe2\x82\xac\n");
    EXPECT_EQ(cp.leggi(u"s", u"k"), QStringLiteral("Città €"));
    EXPECT_EQ(u8.leggi(u"s", u"k"), QStringLiteral("Città €"));
}

TEST(FileIni, FileMancanteEDbIniPrima) {
    QTemporaryDir dir;
    const QString principale =
        ScriviFile(dir, QStringLiteral("main.ini"), "[Base]\nA=main\nB=solo main\n");
    const QString db = ScriviFile(dir, QStringLiteral("db.ini"), "[base]\na=db\n");
    QString valore;
    // The db file's value wins even though its section and key are lower case. The test expects 2
    // here, 9 when only the main file has the key, and 0 with the default when neither does.
    EXPECT_EQ(UtilDbase::LeggiIniFile(u"Base", u"A", QStringLiteral("x"), valore, principale, db),
              2);
    EXPECT_EQ(valore, QStringLiteral("db"));
    EXPECT_EQ(UtilDbase::LeggiIniFile(u"Base", u"B", QStringLiteral("x"), valore, principale, db),
              9);
    EXPECT_EQ(valore, QStringLiteral("solo main"));
    EXPECT_EQ(UtilDbase::LeggiIniFile(u"Base", u"C", QStringLiteral("x"), valore, principale, db),
              0);
    EXPECT_EQ(valore, QStringLiteral("x"));
    EXPECT_EQ(UtilDbase::LeggiIniFile2(u"Base", u"A", QStringLiteral("x"), valore,
                                       dir.filePath(QStringLiteral("manca.ini"))),
              0);
    EXPECT_EQ(valore, QStringLiteral("x"));
    EXPECT_TRUE(UtilDbase::EsisteFile(principale));
    EXPECT_FALSE(UtilDbase::EsisteFile(dir.path()));
    EXPECT_FALSE(UtilDbase::EsisteFile(QString()));
}

TEST(FileIni, CartellaIniSegueXdg) {
    const QByteArray vecchio = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg");
    EXPECT_EQ(UtilDbase::CartellaIni(), QStringLiteral("/tmp/cfg/brevix"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(UtilDbase::CartellaIni().endsWith(QStringLiteral("/.config/brevix")));
    // The old value is put back only when there was one; otherwise the variable stays unset.
    if (!vecchio.isEmpty()) {
        qputenv("XDG_CONFIG_HOME", vecchio);
    }
}

}  // namespace
