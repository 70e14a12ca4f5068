// The CHM viewer: the help file's own map of context ids to pages, and what the viewer is
// started with for each command.
#include "suite/ui/HtmlHelp.h"
#include "common/ChmProva.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class GuidaChm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        guida = dir.filePath("guida.chm");
        // Two pages and two context ids; one name written with the backslash of help projects.
        ASSERT_TRUE(ScriviFileChm(
            guida, GuidaProva({{"/inizio.htm", "Inizio", "<h1>Inizio</h1>"},
                               {"/pagine/clienti.htm", "Clienti", "<h1>Clienti</h1>"},
                               {"/pagine/articoli.htm", "Articoli", "<h1>Articoli</h1>"}},
                              {{120, "pagine\\clienti.htm"}, {35400, "pagine/articoli.htm"}})));
    }

    QTemporaryDir dir;
    QString guida;
};

}  // namespace

TEST_F(GuidaChm, TheFileMapGivesEachContextIdItsPage) {
    EXPECT_EQ(PaginaContesto(guida, 120), "/pagine/clienti.htm");
    EXPECT_EQ(PaginaContesto(guida, 35400), "/pagine/articoli.htm");
    for (const int32_t ignoto : {0, -1, 121, 35399}) {
        EXPECT_EQ(PaginaContesto(guida, ignoto), std::nullopt) << ignoto;
    }
}

TEST_F(GuidaChm, AFileWithoutAUsableMapResolvesNothing) {
    // No map at all.
    const QString senzaMappa = dir.filePath("senza.chm");
    ASSERT_TRUE(ScriviFileChm(senzaMappa, GuidaProva({{"/inizio.htm", "", "x"}})));
    EXPECT_EQ(PaginaContesto(senzaMappa, 120), std::nullopt);
    // An empty page name.
    const QString vuota = dir.filePath("vuota.chm");
    ASSERT_TRUE(ScriviFileChm(vuota, GuidaProva({{"/inizio.htm", "", "x"}}, {{120, ""}})));
    EXPECT_EQ(PaginaContesto(vuota, 120), std::nullopt);
    // Not a help file, and no file.
    const QString testo = dir.filePath("testo.chm");
    {
        QFile f(testo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ITSF non proprio");
    }
    EXPECT_EQ(PaginaContesto(testo, 120), std::nullopt);
    EXPECT_EQ(PaginaContesto(dir.filePath("manca.chm"), 120), std::nullopt);
}

TEST_F(GuidaChm, TheViewerIsStartedAtTheContentsTheIndexOrTheContextPage) {
    AvviiRegistrati registro;
    HtmlHelpChm help(QStringLiteral("visore"), registro.Avvio());
    struct Caso {
        int comando;
        int32_t dati;
        QString atteso;
    };
    const Caso casi[] = {
        {HtmlHelp::kMostraIndice, 0, "visore|" + guida},
        {HtmlHelp::kMostraParole, 0, "visore|-index| |" + guida},
        {HtmlHelp::kMostraContesto, 120, "visore|-showPage|/pagine/clienti.htm|" + guida},
        {HtmlHelp::kMostraContesto, 35400, "visore|-showPage|/pagine/articoli.htm|" + guida},
        // An id the file does not map: the file at its start.
        {HtmlHelp::kMostraContesto, 7, "visore|" + guida},
    };
    for (const Caso& c : casi) {
        registro.avvii.clear();
        help.Esegui(nullptr, guida, c.comando, c.dati);
        QCoreApplication::processEvents();
        EXPECT_EQ(registro.avvii, QStringList{c.atteso}) << c.comando << " " << c.dati;
    }
}

TEST_F(GuidaChm, OneTurnOfCommandsOnOneFileStartsOneViewerAtTheLast) {
    AvviiRegistrati registro;
    HtmlHelpChm help(QStringLiteral("visore"), registro.Avvio());
    // The contents, then the context page, as F1 sends them: one window at the page.
    help.Esegui(nullptr, guida, HtmlHelp::kMostraIndice, 0);
    help.Esegui(nullptr, guida, HtmlHelp::kMostraContesto, 120);
    EXPECT_TRUE(registro.avvii.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(registro.avvii, QStringList{"visore|-showPage|/pagine/clienti.htm|" + guida});

    // Another file in the same turn gets a window of its own.
    const QString altra = dir.filePath("altra.chm");
    ASSERT_TRUE(QFile::copy(guida, altra));
    registro.avvii.clear();
    help.Esegui(nullptr, guida, HtmlHelp::kMostraIndice, 0);
    help.Esegui(nullptr, altra, HtmlHelp::kMostraParole, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(registro.avvii, (QStringList{"visore|" + guida, "visore|-index| |" + altra}));

    // A start still waiting when the viewer goes is not lost.
    registro.avvii.clear();
    {
        HtmlHelpChm breve(QStringLiteral("visore"), registro.Avvio());
        breve.Esegui(nullptr, guida, HtmlHelp::kMostraIndice, 0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(registro.avvii, QStringList{"visore|" + guida});
}

TEST_F(GuidaChm, OnlyAnExistingRegularFileIsOpenedByItsAbsolutePath) {
    AvviiRegistrati registro;
    HtmlHelpChm help(QStringLiteral("visore"), registro.Avvio());
    help.Esegui(nullptr, dir.filePath("manca.chm"), HtmlHelp::kMostraIndice, 0);
    help.Esegui(nullptr, dir.path(), HtmlHelp::kMostraContesto, 120);
    help.Esegui(nullptr, "", HtmlHelp::kMostraParole, 0);
    help.Esegui(nullptr, guida, 3, 0);  // a command the program does not send
    QCoreApplication::processEvents();
    EXPECT_TRUE(registro.avvii.isEmpty());

    const QString prima = QDir::currentPath();
    QDir::setCurrent(dir.path());
    help.Esegui(nullptr, "guida.chm", HtmlHelp::kMostraContesto, 120);
    QDir::setCurrent(prima);
    QCoreApplication::processEvents();
    EXPECT_EQ(registro.avvii, QStringList{"visore|-showPage|/pagine/clienti.htm|" + guida});
}

TEST(HtmlHelpAttivo, TheChmViewerWhenInstalledElseTheDesktops) {
    QTemporaryDir bin;
    const QByteArray percorso = qgetenv("PATH");
    const auto prova = [&](bool conVisore) {
        qputenv("PATH", bin.path().toLocal8Bit());
        ImpostaHtmlHelp(nullptr);
        HtmlHelp& help = HtmlHelpAttivo();
        qputenv("PATH", percorso);
        return conVisore ? dynamic_cast<HtmlHelpChm*>(&help) != nullptr
                         : dynamic_cast<HtmlHelpDesktop*>(&help) != nullptr;
    };
    EXPECT_TRUE(prova(false));
    QFile visore(bin.filePath("kchmviewer"));
    ASSERT_TRUE(visore.open(QIODevice::WriteOnly));
    visore.close();
    visore.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_TRUE(prova(true));
    ImpostaHtmlHelp(nullptr);
}
