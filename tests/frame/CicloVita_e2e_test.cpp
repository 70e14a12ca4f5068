// The real program under tools/menuhost on a company database made by makedb: start-up,
// host commands and the roads to the end, with the headless boxes (EVASPRE_UI=auto).
#include "common/ProcessoMenuHost.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

constexpr int kAttesa = 20000;

void ScriviFile(const QString& percorso, const QString& testo) {
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << percorso.toStdString();
    f.write(testo.toUtf8());
}

// The demo company database, its INI files and a host file in a folder of the test; one run of
// menuhost on them, every wait bounded.
class Sessione : public ProcessoMenuHost {
public:
    explicit Sessione(const QString& rigaComando) : ProcessoMenuHost(kAttesa) {
        const QString db = m_cartella.filePath("azienda.db");
        EXPECT_EQ(CreaAziendaDemo(db, kAttesa), QString());
        ScriviFile(m_cartella.filePath("main.ini"), "[Parametri Generali]\nNumIni=0\nOrdIniDBase=" +
                                                        m_cartella.filePath("db.ini") + "\n");
        ScriviFile(m_cartella.filePath("db.ini"), "[Risoluzione Video]\nGenerale=-1\n");
        ScriviFile(m_cartella.filePath("host.ini"),
                   "[Host]\nUtente=mario\nTerminale=TERM1\nDataLavoro=2026-12-14\n"
                   "FileIni=main.ini\nRigaComando=" +
                       rigaComando +
                       "\n[Lancio]\nosParam=/H:guida.chm\nosChiLancia=\nosKeySecLancia=\n"
                       "osParamLancia=\nosTipoForm=0\n"
                       "[Parametri]\nNomeDBAzie=" +
                       db +
                       "\nMag.NumDecQta=2\nVersMenu=1.07\nVersione=1.0\nDataVersione=14/12/2026\n"
                       "[Risposte]\nPrepProcCorr=\"proc 1\"\nAddSeg=\"proc 2\"\n");
        EXPECT_TRUE(avvia(kMenuHost, m_cartella.filePath("host.ini"), kProgramma,
                          AmbienteProgramma(m_cartella.path())));
    }

private:
    QTemporaryDir m_cartella;
};

// The index of the first line that holds `testo`, -1 when none does.
qsizetype Indice(const QStringList& righe, const QString& testo) {
    for (qsizetype i = 0; i < righe.size(); ++i) {
        if (righe[i].contains(testo)) {
            return i;
        }
    }
    return -1;
}

TEST(CicloVitaE2e, AvvioAnnunciaIlProgrammaMostraLaFormERispondeAiComandi) {
    Sessione s("/M:MENU1 /P:EVAPRE 3 /F:frmEvasPre");
    ASSERT_TRUE(s.attendi("FORM|frmEvasPre", true)) << s.tutto().toStdString();
    // Registration, then "PrepProcCorr", then "AddSeg" with the program's code and the reply
    // kept from "PrepProcCorr".
    const qsizetype registra =
        Indice(s.righe, R"(<- {"id":1,"call":"Registra","args":["MENU1","EVAPRE","3"]})");
    const qsizetype prep =
        Indice(s.righe, R"(<- {"id":2,"call":"InviaComando","args":["PrepProcCorr","Tutti"]})");
    const qsizetype addSeg =
        Indice(s.righe, R"("call":"InviaComando","args":["AddSeg","Tutti",[27,"proc 1"]]})");
    EXPECT_EQ(registra, 0) << s.tutto().toStdString();
    EXPECT_GT(prep, registra);
    EXPECT_GT(addSeg, prep) << s.tutto().toStdString();
    // No box on the way.
    for (const QString& r : s.righeErrore) {
        EXPECT_FALSE(r.startsWith("MSGBOX|")) << r.toStdString();
    }

    s.invia("esiste");
    ASSERT_TRUE(s.attendi(R"(<- {"id":1,"reply":true})")) << s.tutto().toStdString();
    s.invia("fine");
    ASSERT_TRUE(s.attendi(R"(<- {"id":2,"reply":""})")) << s.tutto().toStdString();
    EXPECT_EQ(s.fine(), 0) << s.tutto().toStdString();
    EXPECT_TRUE(s.righe.contains("EXIT 0"));
    // The host link was signed off once, before the end.
    EXPECT_EQ(s.righe.filter(R"("call":"Disconnetti")").size(), 1) << s.tutto().toStdString();
}

TEST(CicloVitaE2e, FineDuranteLAvvio) {
    Sessione s("/M:MENU1 /P:EVAPRE 3 /F:frmEvasPre");
    s.invia("fine");  // sent as soon as the program has registered
    ASSERT_TRUE(s.attendi(R"(<- {"id":1,"reply":""})")) << s.tutto().toStdString();
    EXPECT_EQ(s.fine(), 0) << s.tutto().toStdString();
    for (const QString& r : s.righeErrore) {
        EXPECT_FALSE(r.startsWith("MSGBOX|")) << r.toStdString();
    }
}

TEST(CicloVitaE2e, UnaFormSconosciutaDaIlMessaggioEChiude) {
    Sessione s("/M:MENU1 /P:EVAPRE /F:frmAltra");
    EXPECT_NE(s.fine(), -1) << s.tutto().toStdString();
    EXPECT_TRUE(s.righeErrore.contains("MSGBOX|OK|La form richiesta e' inesistente"))
        << s.tutto().toStdString();
    EXPECT_FALSE(s.tutto().contains("FORM|"));
    EXPECT_TRUE(s.righe.contains("EXIT 1")) << s.tutto().toStdString();
}

TEST(CicloVitaE2e, SenzaMenuDaIlMessaggioEFinisceConErrore) {
    QTemporaryDir cartella;
    ProcessoInGruppo p;
    p.setProcessEnvironment(AmbienteProgramma(cartella.path()));
    p.start(kProgramma, {"/M:MENU1", "/P:EVAPRE", "/F:frmEvasPre"});
    ASSERT_TRUE(p.waitForStarted(kAttesa));
    if (!p.waitForFinished(kAttesa)) {
        p.Termina();
        FAIL() << "the program did not end";
    }
    const QString errore = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(
        errore.contains("MSGBOX|&Ok|Il menu principale non è in esecuzione\\n"
                        "Questo programma non può essere eseguito autonomamente\n"))
        << errore.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(p.exitCode(), 0);
}

}  // namespace
