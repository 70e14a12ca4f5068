// The CHM viewer: the help file's own map of context ids to pages, what the viewer is started
// with for each command, and the viewers' lives: one a file, owned by a window and the program.
#include "suite/ui/HtmlHelp.h"
#include "common/AltraPostazione.h"
#include "common/ChmProva.h"
#include "common/PiattaformaFinta.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <csignal>
#include <cstdio>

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
    VisoreProva visore;
    HtmlHelpChm help(visore.programma);
    struct Caso {
        int comando;
        int32_t dati;
        QString atteso;
    };
    const Caso casi[] = {
        {HtmlHelp::kMostraIndice, 0, guida},
        {HtmlHelp::kMostraParole, 0, "-index| |" + guida},
        {HtmlHelp::kMostraContesto, 120, "-showPage|/pagine/clienti.htm|" + guida},
        {HtmlHelp::kMostraContesto, 35400, "-showPage|/pagine/articoli.htm|" + guida},
        // An id the file does not map: the file at its start.
        {HtmlHelp::kMostraContesto, 7, guida},
    };
    int avvii = 0;
    for (const Caso& c : casi) {
        help.Esegui(nullptr, guida, c.comando, c.dati);
        QCoreApplication::processEvents();
        ++avvii;
        EXPECT_EQ(visore.Avvii(avvii).value(avvii - 1), c.atteso) << c.comando << " " << c.dati;
        // The viewer of the command before has given way to this one.
        EXPECT_EQ(visore.Vivi(1), QList<qint64>{visore.Pid().value(avvii - 1)})
            << c.comando << " " << c.dati;
    }
}

TEST_F(GuidaChm, OneTurnOfCommandsOnOneFileStartsOneViewerAtTheLast) {
    VisoreProva visore;
    HtmlHelpChm help(visore.programma);
    // The contents, then the context page, as F1 sends them: one window at the page.
    help.Esegui(nullptr, guida, HtmlHelp::kMostraIndice, 0);
    help.Esegui(nullptr, guida, HtmlHelp::kMostraContesto, 120);
    EXPECT_TRUE(visore.Avvii().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(visore.Avvii(1), QStringList{"-showPage|/pagine/clienti.htm|" + guida});

    // Another file in the same turn gets a window of its own, beside the first file's.
    const QString altra = dir.filePath("altra.chm");
    ASSERT_TRUE(QFile::copy(guida, altra));
    help.Esegui(nullptr, guida, HtmlHelp::kMostraIndice, 0);
    help.Esegui(nullptr, altra, HtmlHelp::kMostraParole, 0);
    QCoreApplication::processEvents();
    // The two start side by side: in either order.
    const QStringList avvii = visore.Avvii(3);
    const qsizetype aGuida = avvii.lastIndexOf(guida);
    const qsizetype aAltra = avvii.indexOf("-index| |" + altra);
    ASSERT_EQ(avvii.size(), 3);
    ASSERT_GE(std::min(aGuida, aAltra), 1);
    EXPECT_EQ(visore.Vivi(2).size(), 2);
    EXPECT_EQ(help.PidVisore(guida), visore.Pid().value(aGuida));
    EXPECT_EQ(help.PidVisore(altra), visore.Pid().value(aAltra));
}

// F1 twice: one viewer, at the second page. The user closes it: the next F1 starts it again,
// and still only one runs.
TEST_F(GuidaChm, AtMostOneViewerAFileShowingTheLastPageAsked) {
    VisoreProva visore;
    HtmlHelpChm help(visore.programma);
    const auto f1 = [&](int32_t contesto) {
        help.Esegui(nullptr, guida, HtmlHelp::kMostraIndice, 0);
        help.Esegui(nullptr, guida, HtmlHelp::kMostraContesto, contesto);
        QCoreApplication::processEvents();
    };
    f1(120);
    ASSERT_EQ(visore.Avvii(1).size(), 1);
    f1(35400);
    ASSERT_EQ(visore.Avvii(2).size(), 2);
    EXPECT_EQ(visore.Vivi(1), QList<qint64>{visore.Pid().value(1)});
    EXPECT_EQ(visore.Avvii().value(1), "-showPage|/pagine/articoli.htm|" + guida);

    ::kill(static_cast<pid_t>(visore.Pid().value(1)), SIGTERM);
    ASSERT_TRUE(visore.Vivi(0).isEmpty());
    QElapsedTimer t;
    t.start();
    while (help.PidVisore(guida) != 0 && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_EQ(help.PidVisore(guida), 0);  // the program has seen it go
    f1(120);
    ASSERT_EQ(visore.Avvii(3).size(), 3);
    f1(35400);
    ASSERT_EQ(visore.Avvii(4).size(), 4);
    EXPECT_EQ(visore.Vivi(1), QList<qint64>{visore.Pid().value(3)});
    EXPECT_EQ(help.PidVisore(guida), visore.Pid().value(3));
}

// The viewer belongs to the window that last asked for it, and goes with it; so do all of them
// when the program ends, and a start still waiting is dropped.
TEST_F(GuidaChm, TheViewerEndsWithItsWindowAndWithTheProgram) {
    VisoreProva visore;
    HtmlHelpChm help(visore.programma);
    auto* prima = new QWidget;
    auto* seconda = new QWidget;
    auto* campo = new QLineEdit(seconda);  // the owner is the field's window
    help.Esegui(prima, guida, HtmlHelp::kMostraIndice, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(visore.Avvii(1).size(), 1);
    help.Esegui(campo, guida, HtmlHelp::kMostraContesto, 120);
    QCoreApplication::processEvents();
    ASSERT_EQ(visore.Avvii(2).size(), 2);
    delete prima;  // no longer the owner
    EXPECT_EQ(visore.Vivi(1), QList<qint64>{visore.Pid().value(1)});
    delete seconda;
    EXPECT_TRUE(visore.Vivi(0).isEmpty());

    // The program's end: every viewer goes, and a start still waiting is not made.
    const QString altra = dir.filePath("altra.chm");
    ASSERT_TRUE(QFile::copy(guida, altra));
    help.Esegui(nullptr, guida, HtmlHelp::kMostraIndice, 0);
    help.Esegui(nullptr, altra, HtmlHelp::kMostraIndice, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(visore.Avvii(4).size(), 4);
    help.Esegui(nullptr, guida, HtmlHelp::kMostraContesto, 120);
    help.ChiudiVisori();
    EXPECT_TRUE(visore.Vivi().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(visore.Avvii(5, 200).size(), 4);

    // Nor when the help goes with a start waiting.
    {
        HtmlHelpChm breve(visore.programma);
        breve.Esegui(nullptr, guida, HtmlHelp::kMostraIndice, 0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(visore.Avvii(5, 200).size(), 4);

    // The help in use is told through ChiudiHtmlHelp.
    Installato<HtmlHelp, HtmlHelpChm> installato(ImpostaHtmlHelp,
                                                 std::make_unique<HtmlHelpChm>(visore.programma));
    HtmlHelpAttivo().Esegui(nullptr, guida, HtmlHelp::kMostraIndice, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(visore.Vivi(1).size(), 1);
    ChiudiHtmlHelp();
    EXPECT_TRUE(visore.Vivi().isEmpty());
}

// A viewer deaf to SIGTERM: ChiudiVisori kills it before it returns, and a start still waiting
// when the help goes is never made, not even for a moment. The test ignores SIGTERM itself so
// that the stand-in inherits that from birth and always records its start.
TEST_F(GuidaChm, AViewerDeafToSigtermIsKilledAndAWaitingStartIsNeverMade) {
    VisoreProva visore;
    struct IgnoraSigterm {
        IgnoraSigterm() {
            struct sigaction ignora = {};
            ignora.sa_handler = SIG_IGN;
            sigemptyset(&ignora.sa_mask);
            ::sigaction(SIGTERM, &ignora, &salvata);
        }
        ~IgnoraSigterm() { ::sigaction(SIGTERM, &salvata, nullptr); }
        IgnoraSigterm(const IgnoraSigterm&) = delete;
        IgnoraSigterm& operator=(const IgnoraSigterm&) = delete;
        struct sigaction salvata = {};
    } sorda;

    HtmlHelpChm help(visore.programma);
    help.Esegui(nullptr, guida, HtmlHelp::kMostraIndice, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(visore.Avvii(1).size(), 1);
    const qint64 pid = visore.Pid().value(0);
    ASSERT_TRUE(VisoreProva::Vivo(pid));
    help.ChiudiVisori();
    // At once, with no turn of the event loop: only SIGKILL can have ended it.
    EXPECT_FALSE(VisoreProva::Vivo(pid));

    {
        HtmlHelpChm breve(visore.programma);
        breve.Esegui(nullptr, guida, HtmlHelp::kMostraIndice, 0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(visore.Avvii(2, 200).size(), 1);
}

// The viewer's chatter on its standard error does not reach the program's.
TEST_F(GuidaChm, TheViewersStandardErrorIsNotTheProgramsOwn) {
    VisoreProva visore;
    HtmlHelpChm help(visore.programma);
    QTemporaryFile errore;
    ASSERT_TRUE(errore.open());
    std::fflush(stderr);
    const int salvato = ::dup(2);
    ASSERT_GE(salvato, 0);
    ::dup2(errore.handle(), 2);
    help.Esegui(nullptr, guida, HtmlHelp::kMostraIndice, 0);
    QCoreApplication::processEvents();
    // The stand-in speaks before it records its start.
    const int avvii = static_cast<int>(visore.Avvii(1).size());
    std::fflush(stderr);
    ::dup2(salvato, 2);
    ::close(salvato);
    ASSERT_EQ(avvii, 1);
    // Read apart: the program's standard error shared the file's offset.
    QFile scritto(errore.fileName());
    ASSERT_TRUE(scritto.open(QIODevice::ReadOnly));
    EXPECT_FALSE(scritto.readAll().contains("chiacchiere"));
}

TEST_F(GuidaChm, AnyFileIsHandedOverByItsAbsolutePathAMissingOneToo) {
    VisoreProva visore;
    HtmlHelpChm help(visore.programma);
    EXPECT_TRUE(help.SegnalaFileMancante());
    help.Esegui(nullptr, "", HtmlHelp::kMostraParole, 0);
    help.Esegui(nullptr, guida, 3, 0);  // a command the program does not send
    QCoreApplication::processEvents();
    EXPECT_TRUE(visore.Avvii(1, 200).isEmpty());

    // Relative to the current folder: by the absolute path. A missing file goes to the viewer,
    // which tells the user it cannot open it.
    const QString prima = QDir::currentPath();
    QDir::setCurrent(dir.path());
    help.Esegui(nullptr, "guida.chm", HtmlHelp::kMostraContesto, 120);
    help.Esegui(nullptr, "manca.chm", HtmlHelp::kMostraContesto, 120);
    QDir::setCurrent(prima);
    QCoreApplication::processEvents();
    QStringList avvii = visore.Avvii(2);
    avvii.sort();  // two files, two viewers side by side: in either order
    EXPECT_EQ(avvii,
              (QStringList{"-showPage|/pagine/clienti.htm|" + guida, dir.filePath("manca.chm")}));
}

// The desktop's viewer: one a file too, ended with its window and with the program, and what
// it runs in the foreground (xdg-open runs a plain viewer so) goes with it.
TEST_F(GuidaChm, TheDesktopViewerIsOwnedTooWithWhatItRuns) {
    VisoreProva visore;
    QTemporaryDir bin;
    const QString apri = bin.filePath("apri");
    {
        QFile f(apri);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n'" + visore.programma + "' \"$@\"\n").toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    HtmlHelpDesktop help(apri);
    EXPECT_FALSE(help.SegnalaFileMancante());
    auto* finestra = new QWidget;
    help.Esegui(finestra, guida, HtmlHelp::kMostraIndice, 0);
    help.Esegui(finestra, guida, HtmlHelp::kMostraContesto, 120);  // not honoured
    ASSERT_EQ(visore.Avvii(1), QStringList{guida});
    help.Esegui(finestra, guida, HtmlHelp::kMostraParole, 0);
    ASSERT_EQ(visore.Avvii(2), (QStringList{guida, guida}));
    EXPECT_EQ(visore.Vivi(1), QList<qint64>{visore.Pid().value(1)});
    delete finestra;
    EXPECT_TRUE(visore.Vivi(0).isEmpty());

    help.Esegui(nullptr, guida, HtmlHelp::kMostraIndice, 0);
    ASSERT_EQ(visore.Avvii(3).size(), 3);
    ASSERT_EQ(visore.Vivi(1).size(), 1);
    help.ChiudiVisori();
    // Signalled with its group: it goes a moment later.
    EXPECT_TRUE(visore.Vivi(0).isEmpty());
}

// Killed, the program takes its viewer with it: another process of this test program opens
// the help and is killed.
TEST(AiutoVisore, Esegui) {
    const QString visore = qEnvironmentVariable("EVASPRE_AIUTO_VISORE");
    if (visore.isEmpty()) {
        GTEST_SKIP() << "only as the program whose viewer outlives it, or not";
    }
    HtmlHelpChm help(visore);
    help.Esegui(nullptr, qEnvironmentVariable("EVASPRE_AIUTO_GUIDA"), HtmlHelp::kMostraIndice, 0);
    QCoreApplication::processEvents();
    SegnalaRiga(QStringLiteral("AVVIATO"));
    while (true) {
        QThread::msleep(100);
    }
}

TEST_F(GuidaChm, AKilledProgramTakesItsViewerWithIt) {
    VisoreProva visore;
    AltraPostazione programma(QStringLiteral("AiutoVisore.Esegui"),
                              {{QStringLiteral("EVASPRE_AIUTO_VISORE"), visore.programma},
                               {QStringLiteral("EVASPRE_AIUTO_GUIDA"), guida}});
    ASSERT_TRUE(programma.Attendi("AVVIATO", 20000));
    ASSERT_EQ(visore.Vivi(1).size(), 1);
    programma.Uccidi();
    EXPECT_TRUE(visore.Vivi(0).isEmpty());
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
