// The demo as scripts/demo sets it up: its main job without a display (tools/demoauto) on a
// fresh demo company, its report against the demo data worked out by hand; the program under
// the menu host on the demo's host file; scripts/demo itself with a display, and a second one
// on a folder in use.
#include "common/ProcessoMenuHost.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kAttesa = 60000;

// The demo's files written into the folder from the templates as scripts/demo writes them,
// with a fixed working date (the evasion date the form proposes); a fresh demo database.
void ScriviFileDemo(const QString& percorso) {
    const QDir cartella(percorso);
    for (const char* nome : {"host.ini", "main.ini", "azienda.ini"}) {
        QFile modello(QStringLiteral(EVASPRE_SOURCE_DIR "/schema/demo/") + nome);
        ASSERT_TRUE(modello.open(QIODevice::ReadOnly)) << nome;
        QString testo = QString::fromUtf8(modello.readAll())
                            .replace(QStringLiteral("@CARTELLA@"), cartella.path());
        testo.replace(QStringLiteral("[Host]\n"),
                      QStringLiteral("[Host]\nDataLavoro=2026-06-30\n"));
        QFile f(cartella.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << nome;
        f.write(testo.toUtf8());
    }
    ASSERT_EQ(CreaAziendaDemo(cartella.filePath("azienda.db"), kAttesa), QString());
}

// The demo's files in a folder of the test.
class Demo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cartella.isValid());
        ScriviFileDemo(cartella.path());
    }

    // Runs the driver with a runtime folder of its own, as scripts/demo gives it; its report,
    // one line an element.
    QStringList Esegui(const QStringList& opzioni = {}) {
        QProcessEnvironment ambiente = AmbienteProgramma(cartella.path());
        const QString runtime = cartella.filePath("runtime");
        EXPECT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ambiente.insert("XDG_RUNTIME_DIR", runtime);
        ProcessoInGruppo p;
        p.setProcessEnvironment(ambiente);
        p.start(kDemoAuto, opzioni + QStringList{cartella.filePath("host.ini")});
        EXPECT_TRUE(p.waitForFinished(kAttesa));
        errori = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 0) << errori.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    // What the run wrote on standard error besides its forms and boxes: the platform's
    // warnings, for one, would bury the report.
    QStringList AltriMessaggi() const {
        QStringList altri;
        for (const QString& riga : errori.split(u'\n', Qt::SkipEmptyParts)) {
            if (!riga.startsWith(u"FORM|") && !riga.startsWith(u"MSGBOX|")) {
                altri << riga;
            }
        }
        return altri;
    }

    // The lines of a section of the report, up to the next title (a line not indented).
    static QStringList Sezione(const QStringList& rapporto, const QString& inizioTitolo) {
        QStringList righe;
        int i = 0;
        while (i < rapporto.size() && !rapporto[i].startsWith(inizioTitolo)) {
            ++i;
        }
        for (++i; i < rapporto.size() && rapporto[i].startsWith(u"  "); ++i) {
            righe << rapporto[i].trimmed();
        }
        return righe;
    }

    QTemporaryDir cartella;
    QString errori;
};

// Quotes 1 and 2 of Rossi (grouping "S", same terms, Euro) make one invoice: quote 1's 12
// chairs and the 4 chairs left of quote 2 (6 less 2 delivered; its table was delivered in
// full and stays out), at 45. Quote 3 of Bianchi (grouping "N", dollars) makes its own, at the
// rate the window proposes from the Cambi table (1,0856 of 02/01/2026): 10 sweaters at 30,
// in sizes (the demo company manages them): its row carries the quote's two level rows, 4 M
// and 6 L, both blue. Quote 4 was evaded before. Quote 5 of the professional Studio Ing. Blu makes
// the third: 2 tables at 380, subject to withholding at 20 %, and 4 chairs at 45, not subject.
// Every quote ends evaded, nothing stays listed or locked, the run logs nothing, and the last box
// is the end of the run.
TEST_F(Demo, CorsaNormaleDellaDemo) {
    const QStringList r = Esegui();

    EXPECT_EQ(r.value(0), u"== Corsa normale in fatture, automatica");
    // The form's caption ends with the demo company's name.
    EXPECT_EQ(r.value(1), u"Maschera: Evasione Preventivi - Ditta Dimostrativa S.r.l.");
    // number | customer | currency | rate | goods | expenses | taxable | VAT | total
    // Invoice 1: goods 540 + 180 = 720, VAT 22 % 158,40, total 878,40. Invoice 2: goods 300
    // dollars, VAT 66, total 366. No expenses: an automatic run carries none (quote 5's
    // pension-fund row included). Invoice 3: goods 760 + 180 = 940, VAT 206,80, 1146,80
    // before the stamp; withholding on the tables' 760, 20 % = 152; to pay 1146,80 - 152 =
    // 994,80 in three bank receipts of 331,60, over 77,47: the second bracket, 2 a receipt,
    // 6 on the exempt code 15, outside the taxable. Total 1152,80, shown as the forms show
    // amounts: 1.152,80.
    EXPECT_EQ(Sezione(r, QStringLiteral("Fatture")),
              (QStringList{"1 | 000001 | Euro | 1 | 720,00 | 0,00 | 720,00 | 158,40 | 878,40",
                           "2 | 000002 | USD | 1,0856 | 300,00 | 0,00 | 300,00 | 66,00 | 366,00",
                           "3 | 000003 | Euro | 1 | 940,00 | 0,00 | 940,00 | 206,80 | 1.152,80"}));
    EXPECT_EQ(Sezione(r, QStringLiteral("Righe delle fatture")),
              (QStringList{"1 | 1 | SEDIA01 | 12 | 45,00 | 540,00 | 22",
                           "1 | 2 | SEDIA01 | 4 | 45,00 | 180,00 | 22",
                           "2 | 1 | MAGLIA01 | 10 | 30,00 | 300,00 | 22",
                           "3 | 1 | TAVOLO01 | 2 | 380,00 | 760,00 | 22",
                           "3 | 2 | SEDIA01 | 4 | 45,00 | 180,00 | 22"}));
    // invoice | row | level 1 | level 2 | quantity: the sweaters' row 1 of invoice 2 by size,
    // 6 + 4 = the row's 10.
    EXPECT_EQ(Sezione(r, QStringLiteral("Taglie e colori delle righe")),
              (QStringList{"2 | 1 | L | BLU | 6", "2 | 1 | M | BLU | 4"}));
    // Bianchi bears the stamp duty too, but a direct remittance of 366 carries none: its
    // electronic invoice declares no amount. Rossi does not bear it: no electronic-invoice row.
    EXPECT_EQ(Sezione(r, QStringLiteral("Ritenuta e bollo")),
              (QStringList{"1 | 0 | 0,00 | -", "2 | 0 | 0,00 | -", "3 | 20 | 760,00 | 6,00"}));
    EXPECT_EQ(Sezione(r, QStringLiteral("Stato dei preventivi")),
              (QStringList{"1 | E", "2 | E", "3 | E", "4 | E", "5 | E"}));
    EXPECT_EQ(Sezione(r, QStringLiteral("Documenti rimasti")), QStringList{"(vuoto)"});
    EXPECT_EQ(Sezione(r, QStringLiteral("Registro della corsa")), QStringList{"(vuoto)"});
    EXPECT_TRUE(errori.contains(u"FORM|FrmInpCambi")) << errori.toStdString();
    const QStringList boxes = errori.split(u'\n').filter(QStringLiteral("MSGBOX|"));
    EXPECT_EQ(boxes, QStringList{"MSGBOX|&Ok|Elaborazione terminata"}) << errori.toStdString();
    EXPECT_EQ(AltriMessaggi(), QStringList());
    // Purchase orders for every article that has a habitual supplier, at the purchase list
    // ACQ, by the piece; the sweaters have none. Faggi's order 1 is made for quote 1 (12
    // chairs at 24 = 288) and joined by quote 2 (4 chairs, 96) and by quote 5, whose chairs
    // come first in supplier order (4 chairs, 96): goods 480, VAT 22 % 105,60, total 585,60.
    // Quote 5's tables go to Noce, a new order 2 (2 at 210 = 420), closed after Faggi's: VAT
    // 92,40, total 512,40. The ordered stock of warehouse 01: chairs 12 + 4 + 4 = 20, tables 2.
    EXPECT_EQ(r.value(2), u"Ordini a fornitore: chiesti per tutti gli articoli");
    EXPECT_EQ(Sezione(r, QStringLiteral("Ordini a fornitore (")),
              (QStringList{"1 | 0201000101 | OFA | 01 | Euro | 480,00 | 105,60 | 585,60 | "
                           "Generato da prev. (rif.): 1/2026, 2/2026, 5/2026",
                           "2 | 0201000102 | OFA | 01 | Euro | 420,00 | 92,40 | 512,40 | "
                           "Generato da prev. (rif.): 5/2026"}));
    // order | row | article | unit | quantity | price | value | VAT | quote | quote row
    EXPECT_EQ(Sezione(r, QStringLiteral("Righe degli ordini")),
              (QStringList{"1 | 1 | SEDIA01 | NR | 12 | 24,00 | 288,00 | 22 | 1 | 1",
                           "1 | 2 | SEDIA01 | NR | 4 | 24,00 | 96,00 | 22 | 2 | 2",
                           "1 | 3 | SEDIA01 | NR | 4 | 24,00 | 96,00 | 22 | 5 | 2",
                           "2 | 1 | TAVOLO01 | NR | 2 | 210,00 | 420,00 | 22 | 5 | 1"}));
    EXPECT_EQ(Sezione(r, QStringLiteral("Ordinato a fornitore")),
              (QStringList{"01 | SEDIA01 | 20", "01 | TAVOLO01 | 2"}));
}

// The retail-receipt run on a fresh demo: each open quote becomes a movement of the quote
// type's counter-sale reason VBA out of warehouse 01, no invoice. Quote 1: 12 chairs at 45 =
// 540; quote 2: the 4 chairs left of 6 (its table delivered in full stays out) = 180; quote 3
// (dollars, the rate window confirmed): 10 sweaters at 30 = 300, with their two size rows, 4
// M and 6 L, both blue; quote 5: 2 tables at 380 = 760 and 4 chairs at 45 = 180. The chairs'
// progressive unloads 12 + 4 + 4 = 20, the tables' 2, without levels (the placeholder ~ç~,
// shown "-"). The sweaters move through their size rows only: 6 out of L, 4 out of M, 10 in
// all for the 10 sold, and none through the movement's row (that would make 20). Nothing stays
// booked. Quote 4 was evaded before; every quote ends evaded, nothing stays listed or locked,
// the run logs nothing.
TEST_F(Demo, CorsaDeiCorrispettiviDellaDemo) {
    const QStringList r = Esegui({QStringLiteral("--corrispettivi")});

    EXPECT_EQ(r.value(0), u"== Corsa dei corrispettivi, automatica");
    EXPECT_EQ(r.value(1), u"Maschera: Evasione Preventivi - Ditta Dimostrativa S.r.l.");
    EXPECT_EQ(
        Sezione(r, QStringLiteral("Movimenti di magazzino")),
        (QStringList{
            "1 | PRE | 1 | VBA | 01 | 000001 | Euro", "2 | PRE | 2 | VBA | 01 | 000001 | Euro",
            "3 | PRE | 3 | VBA | 01 | 000002 | USD", "4 | PRE | 5 | VBA | 01 | 000003 | Euro"}));
    EXPECT_EQ(Sezione(r, QStringLiteral("Righe dei movimenti")),
              (QStringList{"1 | 1 | SEDIA01 | 12 | 12 | 45,00 | 540,00",
                           "2 | 2 | SEDIA01 | 4 | 4 | 45,00 | 180,00",
                           "3 | 1 | MAGLIA01 | 10 | 10 | 30,00 | 300,00",
                           "4 | 1 | TAVOLO01 | 2 | 2 | 380,00 | 760,00",
                           "4 | 2 | SEDIA01 | 4 | 4 | 45,00 | 180,00"}));
    // registration | row | level 1 | level 2 | quantity
    EXPECT_EQ(Sezione(r, QStringLiteral("Taglie e colori dei movimenti")),
              (QStringList{"3 | 1 | L | BLU | 6", "3 | 1 | M | BLU | 4"}));
    // warehouse | article | level 1 | level 2 | unloaded | committed
    const QStringList progressivi = Sezione(r, QStringLiteral("Progressivi di magazzino mossi"));
    EXPECT_EQ(progressivi,
              (QStringList{"01 | MAGLIA01 | L | BLU | 6 | 0", "01 | MAGLIA01 | M | BLU | 4 | 0",
                           "01 | SEDIA01 | - | - | 20 | 0", "01 | TAVOLO01 | - | - | 2 | 0"}));
    // The stock moved once: what the sweaters' progressives unloaded adds up to the 10 sold.
    double maglie = 0;
    for (const QString& riga : progressivi) {
        const QStringList campi = riga.split(QStringLiteral(" | "));
        if (campi.value(1) == u"MAGLIA01") {
            maglie += campi.value(4).toDouble();
        }
    }
    EXPECT_EQ(maglie, 10.0);
    EXPECT_EQ(Sezione(r, QStringLiteral("Fatture")), QStringList{"(vuoto)"});
    EXPECT_EQ(Sezione(r, QStringLiteral("Stato dei preventivi")),
              (QStringList{"1 | E", "2 | E", "3 | E", "4 | E", "5 | E"}));
    EXPECT_EQ(Sezione(r, QStringLiteral("Documenti rimasti")), QStringList{"(vuoto)"});
    EXPECT_EQ(Sezione(r, QStringLiteral("Registro della corsa")), QStringList{"(vuoto)"});
    EXPECT_TRUE(errori.contains(u"FORM|FrmInpCambi")) << errori.toStdString();
    const QStringList boxes = errori.split(u'\n').filter(QStringLiteral("MSGBOX|"));
    EXPECT_EQ(boxes, QStringList{"MSGBOX|&Ok|Elaborazione terminata"}) << errori.toStdString();
    EXPECT_EQ(AltriMessaggi(), QStringList());
}

// The demo's launch object names the parameter form: "attiva" brings it back, the program
// stays, and "fine" then closes it.
TEST_F(Demo, AttivaRiportaLaMascheraDeiParametri) {
    ProcessoMenuHost host(kAttesa);
    ASSERT_TRUE(host.avvia(kMenuHost, cartella.filePath("host.ini"), kProgramma,
                           AmbienteProgramma(cartella.path())));
    ASSERT_TRUE(host.attendi(QStringLiteral("FORM|frmEvasPre"), true))
        << host.tutto().toStdString();
    host.invia(QStringLiteral("attiva"));
    ASSERT_TRUE(host.attendi(QStringLiteral(R"(<- {"id":1,"reply":""})")))
        << host.tutto().toStdString();
    EXPECT_EQ(host.righeErrore.filter(QStringLiteral("MSGBOX|")), QStringList())
        << host.tutto().toStdString();
    host.invia(QStringLiteral("esiste"));
    EXPECT_TRUE(host.attendi(QStringLiteral(R"(<- {"id":2,"reply":true})")))
        << host.tutto().toStdString();
    EXPECT_EQ(host.righe.filter(QStringLiteral("EXIT ")), QStringList());
    host.invia(QStringLiteral("fine"));
    EXPECT_TRUE(host.attendi(QStringLiteral(R"(<- {"id":3,"reply":""})")))
        << host.tutto().toStdString();
    EXPECT_EQ(host.fine(), 0) << host.tutto().toStdString();
    EXPECT_EQ(host.righe.filter(QStringLiteral("EXIT ")), QStringList{"EXIT 0"});
}

// Whether the process has the file open: a link of /proc/<pid>/fd names it.
bool TieneAperto(qint64 pid, const QString& file) {
    const QDir descrittori(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& voce : descrittori.entryList(QDir::AllEntries | QDir::System)) {
        if (QFile::symLinkTarget(descrittori.filePath(voce)) == file) {
            return true;
        }
    }
    return false;
}

// The processes started by the process, by the ones it started and so on, as /proc shows them
// now.
std::vector<ProcessoVisto> Discendenti(qint64 pid) {
    const std::vector<ProcessoVisto> tutti = ProcessiInCorso();
    std::vector<ProcessoVisto> discendenti;
    QList<qint64> padri{pid};
    while (!padri.isEmpty()) {
        const qint64 padre = padri.takeFirst();
        for (const ProcessoVisto& p : tutti) {
            if (p.padre == padre) {
                discendenti.push_back(p);
                padri << p.pid;
            }
        }
    }
    return discendenti;
}

// The demo started the interactive way (a display named; the offscreen platform draws the
// forms): while it shows the parameter form, the folder's lock is held by the script alone.
// Neither the menu host nor the program it started has it open, so that a demo whose script is
// gone (crashed, or its program still up with a help viewer left open) does not keep the
// next demo out of the folder. "fine" then ends the demo, and the folder is free.
TEST(DemoInterattiva, SoloLoScriptTieneIlBloccoDellaCartella) {
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    QProcessEnvironment ambiente = AmbienteProgramma(cartella.path());
    ambiente.insert("DISPLAY", ":97");
    ambiente.remove("WAYLAND_DISPLAY");
    ambiente.insert("EVASPRE_DEMO_DIR", cartella.path());
    ProcessoMenuHost demo(kAttesa);
    ASSERT_TRUE(demo.avviaProgramma(
        QStringLiteral("bash"), {QStringLiteral(EVASPRE_SOURCE_DIR "/scripts/demo")}, ambiente));
    ASSERT_TRUE(demo.attendi(QStringLiteral("FORM|frmEvasPre"), true))
        << demo.tutto().toStdString();

    const QString blocco = QFileInfo(cartella.filePath("demo.lock")).canonicalFilePath();
    ASSERT_FALSE(blocco.isEmpty());
    // The lock is seen where it is held.
    EXPECT_TRUE(TieneAperto(demo.pid(), blocco));
    QStringList avviati;
    QStringList conIlBlocco;
    for (const ProcessoVisto& p : Discendenti(demo.pid())) {
        avviati << p.nome;
        if (TieneAperto(p.pid, blocco)) {
            conIlBlocco << QStringLiteral("%1 %2").arg(p.pid).arg(p.nome);
        }
    }
    EXPECT_TRUE(avviati.contains(u"menuhost") && avviati.contains(u"evaspre"))
        << avviati.join(u' ').toStdString();
    EXPECT_EQ(conIlBlocco, QStringList());

    demo.invia(QStringLiteral("fine"));
    EXPECT_EQ(demo.fine(), 0) << demo.tutto().toStdString();
    const int fd = ::open(QFile::encodeName(blocco).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

struct CasoSecondaDemo {
    const char* nome;
    bool relativa;  // EVASPRE_DEMO_DIR relative to the working folder the script starts in
};

void PrintTo(const CasoSecondaDemo& c, std::ostream* os) {
    *os << c.nome;
}

class SecondaDemoTest : public ::testing::TestWithParam<CasoSecondaDemo> {};

// A folder that must not come to exist: when it goes, the test fails if it did, and it is
// removed.
struct CartellaEstranea {
    explicit CartellaEstranea(QString p) : percorso(std::move(p)) {}
    CartellaEstranea(const CartellaEstranea&) = delete;
    CartellaEstranea& operator=(const CartellaEstranea&) = delete;
    ~CartellaEstranea() {
        if (QFileInfo::exists(percorso)) {
            ADD_FAILURE() << "the demo ran in " << percorso.toStdString();
            QDir(percorso).removeRecursively();
        }
    }
    const QString percorso;
};

// Every file of the folder with its time and content.
QMap<QString, QPair<QDateTime, QByteArray>> FileDellaCartella(const QString& percorso) {
    QMap<QString, QPair<QDateTime, QByteArray>> file;
    for (const QFileInfo& fi :
         QDir(percorso).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(fi.filePath());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fi.filePath().toStdString();
        file.insert(fi.fileName(), {fi.lastModified(), f.readAll()});
    }
    return file;
}

// A demo in use holds the folder's lock: a second scripts/demo (here headless) on that folder
// says so on one line and touches nothing, not even to build. A relative folder is the one seen
// from where the script is started, not from the checkout the script then moves to.
TEST_P(SecondaDemoTest, UnaSecondaDemoSullaStessaCartellaNonParte) {
    // The script starts in a folder of the test, and the demo's folder is build/<its name>
    // below it: seen from the checkout, that relative folder is one of the build that no demo
    // uses.
    QTemporaryDir radice;
    ASSERT_TRUE(radice.isValid());
    const QString nome = QFileInfo(radice.path()).fileName();
    const QString relativa = QStringLiteral("build/") + nome;
    const QString cartella = radice.filePath(relativa);
    ASSERT_TRUE(QDir().mkpath(cartella));
    ScriviFileDemo(cartella);
    if (HasFatalFailure()) {
        return;
    }
    const QString altrove = QStringLiteral(EVASPRE_SOURCE_DIR "/") + relativa;
    ASSERT_FALSE(QFileInfo::exists(altrove));
    // Should the demo run there, the folder goes once the script has been ended.
    const CartellaEstranea estranea{altrove};

    const QString blocco = QDir(cartella).filePath("demo.lock");
    const int fd =
        ::open(QFile::encodeName(blocco).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const auto prima = FileDellaCartella(cartella);

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("EVASPRE_DEMO_DIR", GetParam().relativa ? relativa : cartella);
    ProcessoInGruppo demo;
    demo.setProcessEnvironment(ambiente);
    demo.setWorkingDirectory(radice.path());
    demo.start(QStringLiteral("bash"),
               {QStringLiteral(EVASPRE_SOURCE_DIR "/scripts/demo"), QStringLiteral("--auto")});
    const bool finita = demo.waitForFinished(kAttesa);
    if (!finita) {
        demo.Termina();
    }
    ::close(fd);
    ASSERT_TRUE(finita);
    const QString errore = QString::fromUtf8(demo.readAllStandardError());
    EXPECT_EQ(demo.exitCode(), 1) << errore.toStdString();
    const QStringList righe = errore.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), 1) << errore.toStdString();
    EXPECT_TRUE(righe[0].contains(QStringLiteral("un'altra demo usa già ") + cartella))
        << righe[0].toStdString();
    EXPECT_TRUE(righe[0].contains(u"fine") && righe[0].contains(u"--auto"))
        << righe[0].toStdString();
    EXPECT_EQ(demo.readAllStandardOutput(), QByteArray());
    EXPECT_EQ(FileDellaCartella(cartella), prima);
}

INSTANTIATE_TEST_SUITE_P(Casi, SecondaDemoTest,
                         ::testing::Values(CasoSecondaDemo{"CartellaAssoluta", false},
                                           CasoSecondaDemo{"CartellaRelativa", true}),
                         [](const ::testing::TestParamInfo<CasoSecondaDemo>& info) {
                             return std::string(info.param.nome);
                         });

}  // namespace
