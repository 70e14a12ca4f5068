// F1 help: the help-file name rule, the keys, the context-id climb and the viewers.
#include "frame/modHTMLHelp.h"
#include "common/ChmProva.h"
#include "common/GlobaleProva.h"
#include "common/PiattaformaFinta.h"
#include "common/RiquadriFinti.h"
#include "frame/Maschere.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

class Aiuto : public ::testing::Test {
protected:
    void Crea(const QString& nome) {
        QFile f(dir.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    Installato<HtmlHelp, HtmlHelpFinto> help{ImpostaHtmlHelp, std::make_unique<HtmlHelpFinto>()};
    // The help file each test sets, put back when it ends.
    GlobaleProva<QString> fileHelp{gsFileHelp, QString()};
};

// A window with id 35400 holding a frame with id 120 holding a text box with id 0, and a
// second text box with an id of its own.
struct FinestraConAiuto {
    QWidget w;
    QGroupBox* cornice = new QGroupBox(&w);
    QLineEdit* dentro = new QLineEdit(cornice);
    QLineEdit* proprio = new QLineEdit(&w);

    FinestraConAiuto() {
        w.setProperty(kProprietaHelp, 35400);
        cornice->setProperty(kProprietaHelp, 120);
        dentro->setProperty(kProprietaHelp, 0);
        proprio->setProperty(kProprietaHelp, 900);
    }
};

}  // namespace

TEST_F(Aiuto, TheHelpFileNameRule) {
    Crea("guida.chm");
    Crea("g.chm");
    struct Caso {
        QString impostazione, atteso;
    };
    const Caso casi[] = {
        {"", ""},
        // .hlp with a .chm beside it: the .chm; without one: nothing.
        {dir.filePath("guida.hlp"), dir.filePath("guida.chm")},
        {dir.filePath("altra.hlp"), ""},
        // No extension: the last four characters give way, "guida" becomes "g.chm".
        {dir.filePath("guida"), dir.filePath("g.chm")},
        // Ending in .chm in any case: unchanged, even when missing.
        {dir.filePath("MANCANTE.CHM"), dir.filePath("MANCANTE.CHM")},
        {"abc", ""},
    };
    for (const Caso& c : casi) {
        gsFileHelp = c.impostazione;
        EXPECT_EQ(FileHelpChm(), c.atteso) << c.impostazione.toStdString();
    }
    ImpostaFileHelpDaLancio("/RO:/RO /H:  " + dir.filePath("guida.chm") + "  /F:frmEvasPre");
    EXPECT_EQ(gsFileHelp, dir.filePath("guida.chm"));
}

TEST_F(Aiuto, KeysAndShiftStates) {
    Crea("guida.chm");
    gsFileHelp = dir.filePath("guida.chm");
    const QString s = gsFileHelp;
    FinestraConAiuto f;
    struct Caso {
        int tasto, shift;
        bool preso;
        QStringList comandi;
    };
    const Caso casi[] = {
        {kTastoF1, 2, true, {"1|" + s + "|0"}},
        {kTastoF1, 4, true, {"2|" + s + "|0"}},
        {kTastoF1, 0, true, {"1|" + s + "|0", "15|" + s + "|777"}},
        // Ctrl+Shift+F1 and Shift+F1 are context help, not the contents.
        {kTastoF1, 3, true, {"1|" + s + "|0", "15|" + s + "|777"}},
        {kTastoF1, 1, true, {"1|" + s + "|0", "15|" + s + "|777"}},
        {113, 0, false, {}},
    };
    for (const Caso& c : casi) {
        help->comandi.clear();
        int codice = c.tasto;
        EXPECT_EQ(GestisciTastoHelp(codice, c.shift, &f.w, 777), c.preso) << c.shift;
        EXPECT_EQ(codice, c.preso ? 0 : c.tasto);
        EXPECT_EQ(help->comandi, c.comandi) << c.shift;
    }

    // Without a help file F1 is left to the window.
    gsFileHelp = dir.filePath("altra.hlp");
    int codice = kTastoF1;
    EXPECT_FALSE(GestisciTastoHelp(codice, 0, &f.w, -1));
    EXPECT_EQ(codice, kTastoF1);
}

TEST_F(Aiuto, TheContextIdClimbsFromTheFocusedControl) {
    FinestraConAiuto f;
    // No control has the focus: the window's id.
    EXPECT_EQ(HelpContextIDAttivo(&f.w), 35400);
    f.w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.w));
    f.proprio->setFocus();
    EXPECT_EQ(HelpContextIDAttivo(&f.w), 900);
    f.dentro->setFocus();
    EXPECT_EQ(HelpContextIDAttivo(&f.w), 120);
    f.cornice->setProperty(kProprietaHelp, 0);
    EXPECT_EQ(HelpContextIDAttivo(&f.w), 35400);
    f.w.setProperty(kProprietaHelp, QVariant());
    EXPECT_EQ(HelpContextIDAttivo(&f.w), 0);

    EXPECT_EQ(HelpContextIDContenitore(&f.w), 0);
    f.w.setProperty(kProprietaHelp, 35400);
    EXPECT_EQ(HelpContextIDContenitore(f.dentro), 35400);
}

TEST_F(Aiuto, AnInstalledWindowTakesF1FromAnyOfItsControls) {
    Crea("guida.chm");
    gsFileHelp = dir.filePath("guida.chm");
    FinestraConAiuto f;
    InstallaTastoHelp(&f.w);
    auto* tardivo = new QLineEdit(f.cornice);  // added after the installation
    tardivo->setProperty(kProprietaHelp, 4321);
    f.w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.w));

    tardivo->setFocus();
    QTest::keyClick(tardivo, Qt::Key_F1);
    EXPECT_EQ(help->comandi.last(), "15|" + gsFileHelp + "|4321");
    QTest::keyClick(f.dentro, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(help->comandi.last(), "1|" + gsFileHelp + "|0");

    // Other keys reach the control.
    help->comandi.clear();
    QTest::keyClicks(tardivo, "ab");
    EXPECT_EQ(tardivo->text(), "ab");
    EXPECT_TRUE(help->comandi.isEmpty());
}

TEST_F(Aiuto, F1OpensTheFieldsPageCtrlF1TheContentsAltF1TheIndex) {
    const QString guida = dir.filePath("guida.chm");
    // The field's own id (900) and the frame's (120) have pages; the window's (35400) has none.
    ASSERT_TRUE(
        ScriviFileChm(guida, GuidaProva({{"/inizio.htm", "", "<h1>Inizio</h1>"},
                                         {"/campi/codice.htm", "", "<h1>Codice</h1>"},
                                         {"/cornici/righe.htm", "", "<h1>Righe</h1>"}},
                                        {{900, "campi/codice.htm"}, {120, "cornici\\righe.htm"}})));
    gsFileHelp = guida;
    VisoreProva visore;
    Installato<HtmlHelp, HtmlHelpChm> help{ImpostaHtmlHelp,
                                           std::make_unique<HtmlHelpChm>(visore.programma)};
    FinestraConAiuto f;
    InstallaTastoHelp(&f.w);
    f.w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.w));

    struct Caso {
        QWidget* campo;
        Qt::KeyboardModifiers shift;
        QString atteso;
    };
    const Caso casi[] = {
        {f.proprio, Qt::NoModifier, "-showPage|/campi/codice.htm|" + guida},
        {f.dentro, Qt::NoModifier, "-showPage|/cornici/righe.htm|" + guida},
        {f.proprio, Qt::ControlModifier, guida},
        {f.proprio, Qt::AltModifier, "-index| |" + guida},
        // The window's id, which the file does not map: the file at its start.
        {&f.w, Qt::NoModifier, guida},
    };
    int avvii = 0;
    for (const Caso& c : casi) {
        c.campo->setFocus();
        QTest::keyClick(c.campo, Qt::Key_F1, c.shift);
        QCoreApplication::processEvents();
        ++avvii;
        EXPECT_EQ(visore.Avvii(avvii).mid(avvii - 1), QStringList{c.atteso})
            << c.atteso.toStdString();
    }
    // One viewer, at the last page asked.
    EXPECT_EQ(visore.Vivi(1), QList<qint64>{visore.Pid().value(avvii - 1)});
}

// The window that asked for the help is unloaded: its viewer goes with it.
TEST_F(Aiuto, UnloadingTheWindowEndsItsViewer) {
    const QString guida = dir.filePath("guida.chm");
    ASSERT_TRUE(ScriviFileChm(guida, GuidaProva({{"/inizio.htm", "", "<h1>Inizio</h1>"}})));
    gsFileHelp = guida;
    VisoreProva visore;
    Installato<HtmlHelp, HtmlHelpChm> help{ImpostaHtmlHelp,
                                           std::make_unique<HtmlHelpChm>(visore.programma)};
    auto* finestra = new QWidget;
    auto* campo = new QLineEdit(finestra);
    CaricaForm(finestra);
    InstallaTastoHelp(finestra);
    finestra->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(finestra));
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_F1);
    QCoreApplication::processEvents();
    ASSERT_EQ(visore.Vivi(1).size(), 1);
    ASSERT_TRUE(ScaricaForm(finestra));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(visore.Vivi(0).isEmpty());
}

// A help file named with ".chm" that is missing: a viewer that reports it gets it; otherwise
// the program's box tells the user, and no viewer is asked.
TEST_F(Aiuto, AMissingHelpFileIsReported) {
    const QString manca = dir.filePath("manca.chm");
    gsFileHelp = manca;
    FinestraConAiuto f;
    RiquadriRegistrati riquadri;
    int codice = kTastoF1;
    EXPECT_TRUE(GestisciTastoHelp(codice, kShiftCtrl, &f.w, -1));
    EXPECT_EQ(codice, 0);
    EXPECT_TRUE(help->comandi.isEmpty());
    EXPECT_EQ(riquadri.righe, QStringList{"MSGBOX|&Ok|Impossibile aprire la guida: il file \"" +
                                          manca + "\" non esiste."});

    riquadri.righe.clear();
    help->segnalaMancanti = true;
    codice = kTastoF1;
    EXPECT_TRUE(GestisciTastoHelp(codice, kShiftAlt, &f.w, -1));
    EXPECT_EQ(help->comandi, QStringList{"2|" + manca + "|0"});
    EXPECT_TRUE(riquadri.righe.isEmpty());
}

TEST(HtmlHelpDesktop, OpensOnlyAnExistingRegularFileWithAnArgumentList) {
    QTemporaryDir dir;
    // A viewer that writes down its arguments, one a line.
    const QString visore = dir.filePath("visore.sh");
    const QString registro = dir.filePath("argomenti.txt");
    {
        QFile f(visore);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '%1'; done\n")
                    .arg(registro)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString guida = dir.filePath("guida; rm -rf x.chm");
    {
        QFile f(guida);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    HtmlHelpDesktop h(visore);
    h.Esegui(nullptr, dir.filePath("manca.chm"), HtmlHelp::kMostraIndice, 0);
    h.Esegui(nullptr, dir.path(), HtmlHelp::kMostraIndice, 0);
    h.Esegui(nullptr, guida, HtmlHelp::kMostraContesto, 120);
    h.Esegui(nullptr, "", HtmlHelp::kMostraIndice, 0);
    // Relative to the current folder: opened by its absolute path.
    const QString prima = QDir::currentPath();
    QDir::setCurrent(dir.path());
    h.Esegui(nullptr, "guida; rm -rf x.chm", HtmlHelp::kMostraParole, 0);
    QDir::setCurrent(prima);

    // A last call that opens: the viewer of any call before it would have been started
    // first, so once both lines are written the record is complete.
    const QString ultima = dir.filePath("ultima.chm");
    {
        QFile f(ultima);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    h.Esegui(nullptr, ultima, HtmlHelp::kMostraIndice, 0);

    const auto righe = [&registro] {
        QFile r(registro);
        if (!r.open(QIODevice::ReadOnly)) {
            return QStringList();
        }
        QStringList l = QString::fromUtf8(r.readAll()).split(u'\n');
        l.removeLast();  // a line still being written, or the empty text after the last one
        l.sort();
        return l;
    };
    QElapsedTimer t;
    t.start();
    while (righe().size() < 2 && t.elapsed() < 10000) {
        QThread::msleep(20);
    }
    EXPECT_EQ(righe(), (QStringList{guida, ultima}));
}
