// menuhost with a stand-in program (tests/suite/helpers/programmaprova.cpp): every call and
// its answer as both ends see them, the host file's scripted answers and errors, commands
// from standard input, and the end of the run.
#include "common/ProcessoMenuHost.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

// Path of the helper program built with the tests; host files name it through the %PROGRAMMA%
// marker.
const QString kProgrammaProva = QStringLiteral(EVASPRE_HELPER_DIR "/programmaprova");

// One run of menuhost on a host file written for it, its messages printed unless
// `protocollo` is false; every wait is bounded.
class SessioneHost {
public:
    // Writes the host file into a private temporary folder and starts menuhost on it, with the
    // options before the host-file path and argomenti after it. Setup failures are recorded with
    // EXPECT, so the session still exists and the test can report what it read.
    explicit SessioneHost(QString fileHost, const QStringList& argomenti = {},
                          bool protocollo = true) {
        fileHost.replace("%PROGRAMMA%", kProgrammaProva);
        m_fileHost = m_cartella.filePath("host.ini");
        QFile f(m_fileHost);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fileHost.toUtf8());
        f.close();
        // The socket folder goes in a temp folder of this run, to see that it is removed.
        QDir(m_cartella.path()).mkdir("tmp");
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("TMPDIR", m_cartella.filePath("tmp"));
        // With TMPDIR pointed here and XDG_RUNTIME_DIR removed, menuhost's socket folder lands
        // under tmp, where cartelleSocket can later check that it was removed.
        ambiente.remove("XDG_RUNTIME_DIR");
        m_processo.setProcessEnvironment(ambiente);
        const QStringList opzioni =
            protocollo ? QStringList{QStringLiteral("--protocollo")} : QStringList{};
        m_processo.start(kMenuHost, opzioni + QStringList{m_fileHost} + argomenti);
        EXPECT_TRUE(m_processo.waitForStarted(5000));
    }
    SessioneHost(const SessioneHost&) = delete;
    SessioneHost& operator=(const SessioneHost&) = delete;

    QString cartella() const { return m_cartella.path(); }
    // Lists the menuhost-* folders left under tmp; the list is empty once menuhost has cleaned up.
    QStringList cartelleSocket() const {
        return QDir(m_cartella.filePath("tmp")).entryList({"menuhost-*"}, QDir::Dirs);
    }

    // Writes one line to menuhost's standard input and waits at most a second for it to leave.
    void invia(const QString& riga) {
        m_processo.write(riga.toUtf8() + '\n');
        m_processo.waitForBytesWritten(1000);
    }

    // Waits for a line that starts with `inizio`.
    bool attendi(const QString& inizio, int ms = 10000) {
        // Each pass rescans every line read so far, so a line that came before the call also
        // counts. It gives up at the deadline, or when the process has ended after one last read.
        const QDeadlineTimer scadenza(ms);
        while (true) {
            leggi();
            for (const QString& r : std::as_const(righe)) {
                if (r.startsWith(inizio)) {
                    return true;
                }
            }
            if (scadenza.hasExpired() || m_processo.state() == QProcess::NotRunning) {
                return false;
            }
            // Waits up to 50 ms for more output so the loop does not spin.
            m_processo.waitForReadyRead(50);
        }
    }

    // The exit code of menuhost; -1 when it had to be stopped.
    int fine(int ms = 10000) {
        // Closes standard input first so menuhost receives end of input before the wait.
        m_processo.closeWriteChannel();
        if (!m_processo.waitForFinished(ms)) {
            // A menuhost that does not finish in time is stopped, and its output is still read so
            // the test can print it.
            m_processo.Termina();
            leggi();
            return -1;
        }
        leggi();
        return m_processo.exitCode();
    }

    // menuhost's own message lines, without the program's output.
    QStringList messaggi() const {
        QStringList m;
        for (const QString& r : righe) {
            if (r.startsWith("<- ") || r.startsWith("-> ")) {
                m << r;
            }
        }
        return m;
    }

    QStringList righe;
    QString errori;

private:
    // Appends new standard output to m_uscita and moves each complete line into righe, keeping a
    // partial last line for the next read; standard error is kept whole in errori. For example,
    // reading "A\nB" adds A to righe and keeps B until its newline arrives.
    void leggi() {
        m_uscita += m_processo.readAllStandardOutput();
        errori += QString::fromUtf8(m_processo.readAllStandardError());
        qsizetype fine = 0;
        while ((fine = m_uscita.indexOf('\n')) >= 0) {
            righe << QString::fromUtf8(m_uscita.left(fine));
            m_uscita.remove(0, fine + 1);
        }
    }

    // Removed with the session, taking the host file and the tmp folder with it.
    QTemporaryDir m_cartella;
    QString m_fileHost;
    ProcessoInGruppo m_processo;
    QByteArray m_uscita;
};

// Each expected line appears, in this order, among the lines (others may come between).
::testing::AssertionResult InOrdine(const QStringList& righe, const QStringList& attese) {
    // Each search starts one past the previous match, so the same line cannot satisfy two expected
    // entries, and order is enforced. For example, with righe a,x,b and attese a,b: a is found at
    // 0, then b is searched from 1 and found at 2.
    qsizetype da = 0;
    for (const QString& attesa : attese) {
        const qsizetype i = righe.indexOf(attesa, da);
        if (i < 0) {
            return ::testing::AssertionFailure()
                   << "manca, o fuori ordine: " << attesa.toStdString() << "\nrighe:\n"
                   << righe.join('\n').toStdString();
        }
        da = i + 1;
    }
    return ::testing::AssertionSuccess();
}

// [Host] gives identity and the command line, [Lancio] the launch parameters, [Parametri] and
// [Personal] the values read, [Risposte] the scripted InviaComando results, and [Errori] the calls
// that fail, each as a number with optional text.
const char kFileHostCompleto[] = R"([Host]
Utente=mario
Terminale=TERM1
DataLavoro=2026-12-14
FileIni=azienda/main.ini
Programma=%PROGRAMMA%
RigaComando=/M:MENU1 /P:EVAPRE 3 /S:tutte
[Lancio]
osParam=/H:help.chm /RO:/RO
osChiLancia=MENU
osKeySecLancia=1
osParamLancia=/X:2
osTipoForm=2
[Parametri]
Ditta.Moneta=Euro
SqlPwd=segreta
ConnectDBAzie=ODBC;DSN=az;UID=io;PWD=segreta
Ditta.EleRegIvaVen=ABC
[Personal]
Tutti.§DataMinima=01/01/2000
Tutti.§Vuota=
[Risposte]
PrepProcCorr="proc 1"
AddSeg=["x",1,2.5]
[Errori]
Attiva=5 Menu chiuso
LeggiParametro.Bloccato=3146
)";

// One run through every operation, shared by the tests that read it.
class MenuHostCompleto : public ::testing::Test {
protected:
    // Runs menuhost once for the whole suite: waits for the program's PRONTO, sends fine and keeps
    // the exit code. The tests then only read the saved lines.
    static void SetUpTestSuite() {
        s_sessione = std::make_unique<SessioneHost>(QString::fromUtf8(kFileHostCompleto));
        const bool pronto = s_sessione->attendi("PRONTO");
        s_sessione->invia("fine");
        s_codice = s_sessione->fine();
        // Asserted after fine, so menuhost is ended even when PRONTO never came; the failure
        // carries every line read.
        ASSERT_TRUE(pronto) << s_sessione->righe.join('\n').toStdString();
    }
    static void TearDownTestSuite() { s_sessione.reset(); }

    static inline std::unique_ptr<SessioneHost> s_sessione;
    static inline int s_codice = -1;
};

// Checks each call as sent (<-) and as answered (->) by menuhost, together with the RIS| lines
// where the program shows what it received. For NomeTerminale and Utente only the answers and
// results are matched.
TEST_F(MenuHostCompleto, OgniOperazioneConLaSuaRispostaDaiDueLati) {
    // The host file gives a relative path, and the expected answer resolves it against the folder
    // that holds host.ini.
    const QString fileIni = QDir(s_sessione->cartella()).filePath("azienda/main.ini");
    EXPECT_TRUE(InOrdine(
        s_sessione->righe,
        {
            R"(ARGS|["/M:MENU1","/P:EVAPRE 3","/S:tutte"])",
            R"(<- {"id":1,"call":"Registra","args":["MENU1","EVAPRE","3"]})",
            R"(-> {"id":1})",
            R"(RIS|Registra|null)",
            R"(<- {"id":2,"call":"PortaInPrimoPiano","args":["Tutti"]})",
            R"(-> {"id":2})",
            R"(<- {"id":3,"call":"LanciaProgramma","args":["ALTRO","2","/X:1"]})",
            R"(-> {"id":3})",
            R"(<- {"id":4,"call":"InviaComando","args":["PrepProcCorr","Tutti"]})",
            R"(-> {"id":4,"result":"proc 1"})",
            R"(RIS|InviaComando.PrepProcCorr|"proc 1")",
            R"(<- {"id":5,"call":"InviaComando","args":["AddSeg","Tutti",[27,"proc 1"]]})",
            R"(-> {"id":5,"result":["x",1,2.5]})",
            R"(RIS|InviaComando.AddSeg|["x",1,2.5])",
            R"(<- {"id":6,"call":"InviaPassaA","args":["Evasione preventivi","frmEvasPre","3"]})",
            R"(-> {"id":6})",
            R"(<- {"id":7,"call":"DataLavoro","args":[]})",
            R"(-> {"id":7,"result":"2026-12-14"})",
            R"(RIS|DataLavoro|"2026-12-14")",
            R"(<- {"id":8,"call":"FileIni","args":[]})",
            "-> {\"id\":8,\"result\":\"" + fileIni + "\"}",
            R"(<- {"id":9,"call":"ParametriLancio","args":[]})",
            R"(-> {"id":9,"result":{"osParam":"/H:help.chm /RO:/RO","osChiLancia":"MENU","osKeySecLancia":"1","osParamLancia":"/X:2","osTipoForm":"2"}})",
            R"(RIS|ParametriLancio|["/H:help.chm /RO:/RO","MENU","1","/X:2","2"])",
            R"(-> {"id":10,"result":"TERM1"})",
            R"(RIS|NomeTerminale|"TERM1")",
            R"(-> {"id":11,"result":"mario"})",
            R"(RIS|Utente|"mario")",
            R"(<- {"id":12,"call":"Attiva","args":["3"]})",
            R"(<- {"id":13,"call":"RilasciaChiaveSec","args":["3"]})",
            R"(-> {"id":13})",
            R"(<- {"id":14,"call":"LeggiParametro","args":["Ditta.Moneta",""]})",
            R"(-> {"id":14,"result":"Euro"})",
            R"(RIS|LeggiParametro.Ditta.Moneta|"Euro")",
            R"(-> {"id":15,"result":"01/01/2000"})",
            R"(-> {"id":16,"result":""})",
            R"(RIS|LeggiParametro.Personal.Tutti.§Vuota|"")",
            R"(-> {"id":17,"result":"§ç~$!^"})",
            R"(RIS|LeggiParametro.Personal.Tutti.§Assente|"§ç~$!^")",
            R"(-> {"id":18,"result":""})",
            R"(RIS|LeggiParametro.Sconosciuto|"")",
        }));
}

// Readings the program makes through the link come before PRONTO; an absent personal value comes
// back as a default.
TEST_F(MenuHostCompleto, LeLettureDelLivelloAziendaAttraversoIlCollegamento) {
    EXPECT_TRUE(InOrdine(s_sessione->righe, {
                                                R"(RIS|LeggiPersonal.Assente|"01/01/1900")",
                                                R"(RIS|LeggiPersonal.Vuota|"")",
                                                R"(RIS|ControllaRegIvaEle.b|true)",
                                                "PRONTO",
                                            }));
}

// An [Errori] entry makes menuhost answer with an error instead of a result. Attiva fails with its
// own text, and LeggiParametro of Bloccato with the text that goes with 3146. The program reports
// each one as an ERR| line with number and text.
TEST_F(MenuHostCompleto, GliErroriDelFileHostArrivanoAlProgramma) {
    EXPECT_TRUE(InOrdine(
        s_sessione->righe,
        {
            R"(-> {"id":12,"error":{"number":5,"text":"Menu chiuso"}})",
            R"(ERR|Attiva|5|Menu chiuso)",
            R"(<- {"id":21,"call":"LeggiParametro","args":["Bloccato",""]})",
            R"(-> {"id":21,"error":{"number":3146,"text":"Errore del driver del database"}})",
            R"(ERR|LeggiParametro.Bloccato|3146|Errore del driver del database)",
        }));
}

// The printed answers mask SqlPwd whole and only the PWD= part of the connection string, while the
// program still receives the real value. The loop then checks that no printed message carries it.
TEST_F(MenuHostCompleto, LePasswordSiStampanoComeAsterischi) {
    EXPECT_TRUE(InOrdine(s_sessione->righe,
                         {
                             R"(<- {"id":19,"call":"LeggiParametro","args":["SqlPwd",""]})",
                             R"(-> {"id":19,"result":"***"})",
                             R"(RIS|LeggiParametro.SqlPwd|"segreta")",  // the program has it
                             R"(-> {"id":20,"result":"ODBC;DSN=az;UID=io;PWD=***"})",
                         }));
    for (const QString& riga : s_sessione->messaggi()) {
        EXPECT_FALSE(riga.contains("segreta")) << riga.toStdString();
    }
}

// The last line is menuhost's EXIT line with the program's code, and that code is also menuhost's
// own exit code.
TEST_F(MenuHostCompleto, FinisceConExitEIlCodiceDelProgramma) {
    ASSERT_FALSE(s_sessione->righe.isEmpty());
    EXPECT_EQ(s_sessione->righe.back(), "EXIT 0");
    EXPECT_EQ(s_codice, 0);
}

// The ChiediPwdSql.* entries supply the values read on the ChiediPwdSql path, so SqlLogin answers
// nuovo there instead of vecchio.
const char kFileHostComandi[] = R"([Host]
Programma=%PROGRAMMA%
RigaComando=/M:MENU1 /P:EVAPRE 3
[Parametri]
Ditta.Moneta=Euro
SqlLogin=vecchio
ChiediPwdSql.SqlLogin=nuovo
ChiediPwdSql.SqlPwd=nuova
)";

// Drives the program from menuhost's standard input. Commands sent before the program links are
// queued, set changes a value that is read back later, and a modal window is opened and then
// closed. Finally fine 3 ends the run with that code.
TEST(MenuHostComandi, DallIngressoAlProgrammaEFinoAExit) {
    SessioneHost s(QString::fromUtf8(kFileHostComandi));
    // Sent before the program has linked: the host keeps them until it can deliver them.
    s.invia(R"(eco [1,2.0,"a",true,null])");
    s.invia("set Parametri.Ditta.Moneta=Lire");
    s.invia(R"(richiama "Ditta.Moneta")");
    s.invia(R"(richiama "ChiediPwdSql")");
    s.invia(R"(richiama "SqlLogin")");
    s.invia("modale");
    // Waits for the modal window before sending the commands that must reach the program while it
    // is open.
    ASSERT_TRUE(s.attendi("MODALE|aperta")) << s.righe.join('\n').toStdString();
    s.invia(R"(eco "x")");
    s.invia("chiudimodale");
    s.invia("errore");
    s.invia(R"(eco {"a":1})");
    s.invia("fine 3");
    EXPECT_EQ(s.fine(), 3);

    EXPECT_TRUE(InOrdine(
        s.righe,
        {
            R"(-> {"id":1,"event":"EseguiComando","args":["MENU1","3","eco",[1,2.0,"a",true,null]]})",
            R"(CMD|eco|[1,2.0,"a",true,null]|0|MENU1|3)",
            R"(<- {"id":1,"reply":[1,2.0,"a",true,null]})",
        }));
    // While the host waits for a command's reply it answers the program's calls, with the
    // value `set` put there.
    const QStringList m = s.messaggi();
    // Between the event and its reply, the program's LeggiParametro call is answered with the
    // value set earlier, so these four messages must be adjacent.
    const qsizetype richiama = m.indexOf(
        R"(-> {"id":2,"event":"EseguiComando","args":["MENU1","3","richiama","Ditta.Moneta"]})");
    ASSERT_GE(richiama, 0) << m.join('\n').toStdString();
    ASSERT_LT(richiama + 3, m.size());
    EXPECT_EQ(m[richiama + 1], R"(<- {"id":2,"call":"LeggiParametro","args":["Ditta.Moneta",""]})");
    EXPECT_EQ(m[richiama + 2], R"(-> {"id":2,"result":"Lire"})");
    EXPECT_EQ(m[richiama + 3], R"(<- {"id":2,"reply":"Lire"})");
    // "ChiediPwdSql" takes the login from the host file.
    EXPECT_TRUE(InOrdine(m, {R"(<- {"id":3,"call":"LeggiParametro","args":["ChiediPwdSql",""]})",
                             R"(<- {"id":4,"call":"LeggiParametro","args":["SqlLogin",""]})",
                             R"(-> {"id":4,"result":"nuovo"})"}));
    // Commands reach the program while its modal window is open; its errors come back.
    EXPECT_TRUE(InOrdine(
        s.righe,
        {
            R"(CMD|eco|"x"|1|MENU1|3)",
            R"(<- {"id":6,"reply":"x"})",
            R"(<- {"id":7,"reply":"chiusa"})",
            R"(<- {"id":8,"error":{"number":3022,"text":"Valore duplicato nella chiave primaria"}})",
        }));
    EXPECT_TRUE(s.errori.contains("eco: il parametro non è un valore JSON"))
        << s.errori.toStdString();
    // "fine" signs off, releases the link inside its handler, and its reply still arrives
    // before the end.
    EXPECT_TRUE(InOrdine(
        s.righe,
        {R"(-> {"id":9,"event":"EseguiComando","args":["MENU1","3","fine",3]})",
         R"(<- {"id":5,"call":"Disconnetti","args":[]})", R"(<- {"id":9,"reply":""})", "EXIT 3"}));
    EXPECT_EQ(s.righe.back(), "EXIT 3");
    // No socket folder is left under tmp after the run.
    EXPECT_EQ(s.cartelleSocket(), QStringList());
}

// Without arguments, and again with a host file that does not exist, menuhost exits with code 2
// and writes a message on standard error.
TEST(MenuHostComandi, UsoErrato) {
    ProcessoInGruppo p;
    p.start(kMenuHost, {});
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(
        p.readAllStandardError().contains("uso: menuhost [--protocollo] FILEHOST [PROGRAMMA]"));
    // The same process object is restarted for the second case.
    p.start(kMenuHost, {"/non/esiste/host.ini"});
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("file host non trovato"));
}

// The messages are printed only with --protocollo; the program's own output, the host's
// warnings and the end are printed either way.
TEST(MenuHostComandi, IMessaggiSoloConLaRichiesta) {
    // Runs the full host file once without --protocollo and once with it.
    for (const bool protocollo : {false, true}) {
        SessioneHost s(QString::fromUtf8(kFileHostCompleto), {}, protocollo);
        ASSERT_TRUE(s.attendi("PRONTO")) << s.righe.join('\n').toStdString();
        // A set without Sezione.Chiave=value gives a usage warning on standard error in both
        // modes.
        s.invia("set Sezione");
        s.invia("fine");
        EXPECT_EQ(s.fine(), 0) << protocollo;
        EXPECT_TRUE(s.righe.contains(R"(RIS|Registra|null)")) << protocollo;
        EXPECT_EQ(s.righe.back(), "EXIT 0") << protocollo;
        EXPECT_TRUE(s.errori.contains("set: si scrive set Sezione.Chiave=valore"))
            << s.errori.toStdString();
        // Message lines never go to standard error.
        EXPECT_FALSE(s.errori.contains("<- ") || s.errori.contains("-> "))
            << s.errori.toStdString();
        const QStringList messaggi = s.messaggi();
        if (protocollo) {
            EXPECT_TRUE(
                messaggi.contains(R"(<- {"id":1,"call":"Registra","args":["MENU1","EVAPRE","3"]})"))
                << messaggi.join('\n').toStdString();
        } else {
            EXPECT_EQ(messaggi, QStringList()) << s.righe.join('\n').toStdString();
        }
    }
}

// Without the messages printed, the program's reply to a typed command shows when it says
// something, its error on standard error; a line that names none of the program's commands
// (whatever its case) is refused with the list of them and never reaches the program. With
// the messages printed every line goes to the program and the replies show as messages only.
TEST(MenuHostComandi, LeRisposteAiComandiEIComandiSconosciuti) {
    // The list menuhost prints when it refuses a typed command; matching ignores case, as ESISTE
    // shows.
    const QString elenco = QStringLiteral(
        "i comandi sono set, fine, esiste, ritornoa, attiva, preppassaa, passaa, keyprgprim, "
        "keyprgsec, paramprgclie, comandoprgclie, FEInvio, FEAttesa");
    for (const bool protocollo : {false, true}) {
        SessioneHost s(QString::fromUtf8(kFileHostComandi), {}, protocollo);
        ASSERT_TRUE(s.attendi("PRONTO")) << s.righe.join('\n').toStdString();
        s.invia("ESISTE");
        s.invia("eco 1");
        s.invia("set");
        s.invia(R"(passaa "x")");
        s.invia("keyprgprim");
        s.invia(R"(fine "rifiuta")");
        s.invia("fine");
        EXPECT_EQ(s.fine(), 0) << protocollo;
        // Printed replies take the form name: text, so this keeps the lines that start with
        // letters followed by a colon and a space.
        const QStringList risposte = s.righe.filter(QRegularExpression("^[A-Za-z]+: "));
        const bool inviato = s.righe.contains(R"(CMD|eco|1|0|MENU1|3)");
        // set is handled by menuhost and never reaches the program as a command.
        EXPECT_EQ(s.righe.filter(QRegularExpression(R"(^CMD\|set\|)")), QStringList())
            << protocollo;
        EXPECT_TRUE(s.errori.contains("set: si scrive set Sezione.Chiave=valore")) << protocollo;
        if (protocollo) {
            EXPECT_EQ(risposte, QStringList()) << s.righe.join('\n').toStdString();
            EXPECT_TRUE(inviato);
            EXPECT_FALSE(s.errori.contains("non inviato")) << s.errori.toStdString();
        } else {
            // Only replies that say something are printed, here ESISTE and fine "rifiuta";
            // passaa's error goes to standard error, and keyprgprim prints nothing.
            EXPECT_EQ(risposte, (QStringList{"ESISTE: true", "fine: No Chiudi"}))
                << s.righe.join('\n').toStdString();
            EXPECT_FALSE(inviato) << s.righe.join('\n').toStdString();
            EXPECT_TRUE(
                s.errori.contains("eco: comando sconosciuto, non inviato; " + elenco + '\n'))
                << s.errori.toStdString();
            EXPECT_TRUE(
                s.errori.contains("passaa: errore 3022: Valore duplicato nella chiave primaria"))
                << s.errori.toStdString();
        }
        // In both modes the known commands reach the program as CMD| lines, and fine "rifiuta"
        // does not end the run; the plain fine after it does, with code 0.
        EXPECT_TRUE(
            InOrdine(s.righe, {R"(CMD|ESISTE|null|0|MENU1|3)", R"(CMD|keyprgprim|null|0|MENU1|3)",
                               R"(CMD|fine|"rifiuta"|0|MENU1|3)", "EXIT 0"}))
            << protocollo;
    }
}

// A program that cannot start makes menuhost exit with 127 and leaves no socket folder.
TEST(MenuHostComandi, UnProgrammaCheNonSiAvviaNonLasciaNulla) {
    SessioneHost s("[Host]\nProgramma=non-esiste\n");
    EXPECT_EQ(s.fine(), 127);
    EXPECT_TRUE(s.errori.contains("impossibile avviare")) << s.errori.toStdString();
    EXPECT_EQ(s.cartelleSocket(), QStringList());
}

TEST(MenuHostComandi, IlProgrammaDallaRigaDiComandoEIlSuoCodiceDUscita) {
    // PROGRAM given on menuhost's command line wins over [Host] Programma.
    SessioneHost s("[Host]\nProgramma=non-esiste\nRigaComando=/M:MENU1 /P:EVAPRE\n",
                   {kProgrammaProva});
    ASSERT_TRUE(s.attendi("PRONTO")) << s.righe.join('\n').toStdString();
    s.invia("fine 7");
    // The helper signs off with 7, and menuhost returns it as its own code. Registra gets an empty
    // third argument because the command line has no number after /P:EVAPRE.
    EXPECT_EQ(s.fine(), 7);
    EXPECT_TRUE(InOrdine(
        s.righe, {R"(ARGS|["/M:MENU1","/P:EVAPRE"])",
                  R"(<- {"id":1,"call":"Registra","args":["MENU1","EVAPRE",""]})", "EXIT 7"}));
}

}  // namespace
