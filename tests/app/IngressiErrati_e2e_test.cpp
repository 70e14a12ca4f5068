// Bad input through the real program's entry points, the program run under tools/menuhost on
// a demo company made by makedb (headless boxes, EVASPRE_UI=auto): host commands with
// parameters of the wrong kind, unknown commands, host parameters and INI files that make no
// sense, a damaged database file; and host-link lines that are no messages at all, sent by a
// raw host of the test. Each case ends in a message or a refusal, the program never crashes,
// and the company database holds the same rows before and after.
#include "common/ProcessoMenuHost.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kAttesa = 20000;

void ScriviFile(const QString& percorso, const QByteArray& testo) {
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << percorso.toStdString();
    f.write(testo);
}

QByteArray LeggiFile(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every row of every table of a SQLite file, as text (the file is only read).
std::string Contenuto(const QString& percorso) {
    sqlite3* db = nullptr;
    std::string testo;
    if (sqlite3_open_v2(QFile::encodeName(percorso).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "non leggibile";
    }
    std::vector<std::string> tabelle;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table' order by name", -1,
                       &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        tabelle.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    for (const std::string& t : tabelle) {
        testo += "[" + t + "]\n";
        const std::string sql = "select * from \"" + t + "\" order by 1, 2, 3";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            testo += "non leggibile\n";
            continue;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* v = sqlite3_column_text(st, c);
                testo += v ? reinterpret_cast<const char*>(v) : "<null>";
                testo += '|';
            }
            testo += '\n';
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return testo;
}

// A folder with the demo company and the files of a run, as scripts/demo writes them.
class Cartella {
public:
    Cartella() {
        EXPECT_EQ(CreaAziendaDemo(db(), kAttesa), QString());
        ScriviFile(file("main.ini"),
                   "[Parametri Generali]\nNumIni=0\nOrdIniDBase=" + file("db.ini").toUtf8() + "\n");
        ScriviFile(file("db.ini"), "[Risoluzione Video]\nGenerale=-1\n");
    }
    QString file(const char* nome) const { return m_cartella.filePath(QString::fromUtf8(nome)); }
    QString db() const { return file("azienda.db"); }
    QString percorso() const { return m_cartella.path(); }

    // The host parameters the program reads on its way to the form; a case puts its own
    // lines after them, and menuhost takes the first of a name.
    QByteArray parametri(const QByteArray& prima = {}) const {
        return "[Parametri]\n" + prima + "NomeDBAzie=" + db().toUtf8() +
               "\nMag.NumDecQta=2\nVersMenu=1.07\nVersione=1.0\nDataVersione=14/12/2026\n"
               "Fat.DocPrev=PRE\nDitta.EleRegIvaVen=AM\nDitta.RegIvaVen=A\nMag.AnnoCorr=2026\n"
               "Mag.DataInizio=01/01/2026\nMag.DataFine=31/12/2026\n";
    }

private:
    QTemporaryDir m_cartella;
};

// One run of menuhost on the folder; every wait is bounded.
class Sessione : public ProcessoMenuHost {
public:
    Sessione(const Cartella& c, const QByteArray& host) : ProcessoMenuHost(kAttesa) {
        ScriviFile(c.file("host.ini"), host);
        EXPECT_TRUE(
            avvia(kMenuHost, c.file("host.ini"), kProgramma, AmbienteProgramma(c.percorso())));
    }
};

QByteArray FileHost(const Cartella& c, const QByteArray& host = {},
                    const QByteArray& parametri = {}) {
    return "[Host]\n" + host +
           "Utente=mario\nTerminale=TERM1\nDataLavoro=2026-12-14\nFileIni=main.ini\nRigaComando=/"
           "M:MENU1 /P:EVAPRE 3 /F:frmEvasPre\n"
           "[Lancio]\nosParam=/H:guida.chm\nosChiLancia=\nosKeySecLancia=\nosParamLancia=\n"
           "osTipoForm=0\n" +
           c.parametri(parametri) + "[Risposte]\nPrepProcCorr=\"proc 1\"\nAddSeg=\"proc 2\"\n";
}

// ---- Commands of the host with parameters the program does not expect ----

struct CasoComando {
    const char* nome;
    const char* comando;  // as menuhost reads it: command [json]
    const char* box;      // a headless box line that must come ("" none expected)
    bool chiude = false;  // a name of a window the program does not have ends it, as it must
};

void PrintTo(const CasoComando& c, std::ostream* os) {
    *os << c.nome;
}

class ComandoErratoTest : public ::testing::TestWithParam<CasoComando> {};

TEST_P(ComandoErratoTest, NonFermaIlProgrammaENonToccaIDati) {
    const CasoComando& caso = GetParam();
    Cartella c;
    const std::string prima = Contenuto(c.db());
    Sessione s(c, FileHost(c));
    ASSERT_TRUE(s.attendi("FORM|frmEvasPre", true)) << s.tutto().toStdString();
    s.invia(QString::fromUtf8(caso.comando));
    if (caso.chiude) {
        EXPECT_EQ(s.fine(), 1) << s.tutto().toStdString();
        EXPECT_TRUE(s.righeErrore.contains(QString::fromUtf8(caso.box))) << s.tutto().toStdString();
        EXPECT_EQ(Contenuto(c.db()), prima);
        return;
    }
    s.invia("esiste");
    // The program is still there and answers the next command.
    ASSERT_TRUE(s.attendi(R"(<- {"id":2,"reply":true})")) << s.tutto().toStdString();
    if (*caso.box != '\0') {
        EXPECT_TRUE(s.attendi(QString::fromUtf8(caso.box), true)) << s.tutto().toStdString();
    }
    s.invia("fine");
    EXPECT_EQ(s.fine(), 0) << s.tutto().toStdString();
    EXPECT_EQ(Contenuto(c.db()), prima);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ComandoErratoTest,
    ::testing::Values(CasoComando{"FEInvioSenzaArray", R"(FEInvio "sette")", "MSGBOX|"},
                      CasoComando{"FEInvioCorto", "FEInvio [0,0]", "MSGBOX|"},
                      CasoComando{"FEInvioTipiScambiati",
                                  R"(FEInvio [null,true,"0",[1],"x",0,"molte"])", "MSGBOX|"},
                      CasoComando{"FEInvioNumeroEnorme", "FEInvio [0,0,0,\"\",0,0,1e308]",
                                  "MSGBOX|"},
                      CasoComando{"FEAttesaNegativo", "FEAttesa [0,0,0,-1e308]", ""},
                      CasoComando{"RitornoANumero", "RitornoA 42", ""},
                      CasoComando{"RitornoAConApice", R"(RitornoA "frm' or '1'='1")", ""},
                      CasoComando{"PassaAArray", "PassaA [1,[2,3]]", "MSGBOX|"},
                      CasoComando{"PassaAFormInesistente", R"(PassaA "frmNonCe")",
                                  "MSGBOX|OK|La form richiesta e' inesistente", true},
                      CasoComando{"Sconosciuto", R"(ComandoMaiVisto [1,"a"])", ""}),
    [](const ::testing::TestParamInfo<CasoComando>& info) { return std::string(info.param.nome); });

// ---- Host parameters, INI files and database files that make no sense ----

struct CasoAvvio {
    const char* nome;
    QByteArray host;       // [Host] lines before the usual ones
    QByteArray parametri;  // [Parametri] lines before the usual ones
    std::function<void(const Cartella&)> prepara;
    const char* box;  // a headless box that must come ("" for none expected)
};

void PrintTo(const CasoAvvio& c, std::ostream* os) {
    *os << c.nome;
}

QByteArray Enorme(char c) {
    return QByteArray(2 * 1024 * 1024, c);
}

// Bytes of no format, the same at every run.
QByteArray Casuale(int quanti) {
    QByteArray b(quanti, '\0');
    QRandomGenerator generatore(47);
    for (char& c : b) {
        c = static_cast<char>(generatore.bounded(256));
    }
    return b;
}

// The database file's bytes from the second page on overwritten: the header is whole, the
// tables' pages are not.
void Danneggia(const Cartella& c) {
    QFile f(c.db());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 dimensione = f.size();
    f.seek(4096);
    f.write(QByteArray(dimensione - 4096 - 1024, '\xA5'));
}

class AvvioErratoTest : public ::testing::TestWithParam<CasoAvvio> {};

// The program reaches its form and answers the host, or ends with a message (never a crash,
// never a wait without end); the company's rows stay as they were.
TEST_P(AvvioErratoTest, MessaggioORifiutoSenzaToccareIDati) {
    const CasoAvvio& caso = GetParam();
    Cartella c;
    const std::string prima = Contenuto(c.db());
    if (caso.prepara) {
        caso.prepara(c);
        if (HasFatalFailure()) {
            return;
        }
    }
    const QByteArray file = LeggiFile(c.db());
    Sessione s(c, FileHost(c, caso.host, caso.parametri));
    if (s.attendi("FORM|frmEvasPre", true)) {
        s.invia("esiste");
        EXPECT_TRUE(s.attendi(R"(<- {"id":1,"reply":true})")) << s.tutto().toStdString();
        s.invia("fine");
        EXPECT_EQ(s.fine(), 0) << s.tutto().toStdString();
    } else {
        const int codice = s.fine();
        EXPECT_NE(codice, -1) << s.tutto().toStdString();
        EXPECT_NE(codice, 255) << s.tutto().toStdString();
        EXPECT_FALSE(s.righeErrore.filter(QStringLiteral("MSGBOX|")).isEmpty())
            << "ended without a word: " << s.tutto().toStdString();
    }
    EXPECT_FALSE(s.tutto().contains(QStringLiteral("terminato in modo anomalo")))
        << s.tutto().toStdString();
    if (*caso.box != '\0') {
        EXPECT_FALSE(s.righeErrore.filter(QString::fromUtf8(caso.box)).isEmpty())
            << s.tutto().toStdString();
    }
    if (caso.prepara) {
        EXPECT_EQ(LeggiFile(c.db()), file);
    } else {
        EXPECT_EQ(Contenuto(c.db()), prima);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, AvvioErratoTest,
    ::testing::Values(
        CasoAvvio{"DatabaseInesistente", {}, "NomeDBAzie=/non/esiste/azienda.db\n", {}, "MSGBOX|"},
        CasoAvvio{"DatabaseVuoto", {}, "NomeDBAzie=\n", {}, "MSGBOX|"},
        CasoAvvio{"DatabaseConApiciESql",
                  {},
                  "NomeDBAzie=az'; drop table LockGest; --.db\n",
                  {},
                  "MSGBOX|"},
        // Files that are no database: refused without a byte written (the check above
        // compares the file's bytes).
        CasoAvvio{"DatabaseDiZeroByte",
                  {},
                  {},
                  [](const Cartella& c) { ScriviFile(c.db(), {}); },
                  "MSGBOX|"},
        CasoAvvio{"DatabaseCasuale",
                  {},
                  {},
                  [](const Cartella& c) { ScriviFile(c.db(), Casuale(5000)); },
                  "MSGBOX|"},
        CasoAvvio{"DecimaliNonNumerici", {}, "Mag.NumDecQta=abc\n", {}, ""},
        CasoAvvio{"DecimaliEnormi", {}, "Mag.NumDecQta=1e308\n", {}, ""},
        CasoAvvio{"VersioneMenuTesto", {}, "VersMenu=uno.sette\n", {}, ""},
        CasoAvvio{"EsercizioSenzaSenso",
                  {},
                  "Mag.AnnoCorr=duemila\nMag.DataInizio=31/02/2026\nMag.DataFine=1.234,5\n",
                  {},
                  ""},
        CasoAvvio{"ParametroEnorme", {}, "Fat.DocPrev=" + Enorme('P') + "\n", {}, ""},
        CasoAvvio{"DataLavoroInesistente", "DataLavoro=2026-02-31\n", {}, {}, ""},
        CasoAvvio{"IniPrincipaleMancante", "FileIni=manca.ini\n", {}, {}, ""},
        CasoAvvio{"IniPrincipaleVuoto",
                  {},
                  {},
                  [](const Cartella& c) { ScriviFile(c.file("main.ini"), {}); },
                  ""},
        CasoAvvio{"IniCp1252EValoriEnormi",
                  {},
                  {},
                  [](const Cartella& c) {
                      ScriviFile(c.file("main.ini"),
                                 "[Parametri Generali]\r\nNumIni=0\r\nBeepCome=\xe8\xe0\xf9" +
                                     Enorme('9') + "\r\nOrdIniDBase=" + c.file("db.ini").toUtf8() +
                                     "\r\n");
                      ScriviFile(c.file("db.ini"), "[Risoluzione Video]\r\nGenerale=" +
                                                       Enorme('7') + "\r\n[Citt\xe0]\r\n");
                  },
                  ""},
        CasoAvvio{"DatabaseDanneggiato", {}, {}, Danneggia, "MSGBOX|"},
        CasoAvvio{"DatabaseDiTesto",
                  {},
                  {},
                  [](const Cartella& c) { ScriviFile(c.db(), "questo non è un database\n"); },
                  "MSGBOX|"}),
    [](const ::testing::TestParamInfo<CasoAvvio>& info) { return std::string(info.param.nome); });

// ---- Lines that are no messages, from a host of the test's own ----

// A host that answers the program's calls as menuhost would, and sends lines written by hand.
class HostGrezzo {
public:
    explicit HostGrezzo(const Cartella& c) : m_c(c) {
        m_percorso = c.file("h");
        EXPECT_TRUE(m_server.listen(m_percorso)) << m_server.errorString().toStdString();
        QProcessEnvironment a = AmbienteProgramma(c.percorso());
        a.insert("MENUHOST_SOCKET", m_percorso);
        m_p.setProcessEnvironment(a);
        m_p.start(kProgramma, {"/M:MENU1", "/P:EVAPRE", "3", "/F:frmEvasPre"});
        EXPECT_TRUE(m_p.waitForStarted(kAttesa));
    }
    HostGrezzo(const HostGrezzo&) = delete;
    HostGrezzo& operator=(const HostGrezzo&) = delete;

    void scrivi(const QByteArray& riga) {
        m_s->write(riga + '\n');
        while (m_s->bytesToWrite() > 0 && m_s->waitForBytesWritten(kAttesa)) {
        }
    }
    // Serves the program until `fatto` holds (or the time is up, or the program ends).
    bool servi(const std::function<bool()>& fatto) {
        const QDeadlineTimer scadenza(kAttesa * 2);
        while (!scadenza.hasExpired()) {
            if (!m_s && m_server.waitForNewConnection(20)) {
                m_s = m_server.nextPendingConnection();
            }
            if (m_s) {
                m_s->waitForReadyRead(20);
                m_buffer += m_s->readAll();
                qsizetype fine = 0;
                while ((fine = m_buffer.indexOf('\n')) >= 0) {
                    rispondi(m_buffer.left(fine));
                    m_buffer.remove(0, fine + 1);
                }
            }
            QCoreApplication::processEvents();  // the program's output reaches its buffers
            errore += QString::fromUtf8(m_p.readAllStandardError());
            if (fatto()) {
                return true;
            }
            if (m_p.state() == QProcess::NotRunning) {
                return fatto();
            }
        }
        return false;
    }
    int fine() {
        if (m_p.state() != QProcess::NotRunning && !m_p.waitForFinished(kAttesa)) {
            m_p.Termina();
            return -1;
        }
        errore += QString::fromUtf8(m_p.readAllStandardError());
        return m_p.exitStatus() == QProcess::CrashExit ? 255 : m_p.exitCode();
    }

    std::vector<QJsonObject> risposte;  // the program's replies to events
    QString errore;                     // its standard error

private:
    void rispondi(const QByteArray& riga) {
        const QJsonObject m = QJsonDocument::fromJson(riga).object();
        if (!m.contains("call")) {
            risposte.push_back(m);
            return;
        }
        const QString op = m.value("call").toString();
        const QString arg = m.value("args").toArray().at(0).toString();
        QJsonObject r{{"id", m.value("id")}};
        if (op == u"LeggiParametro") {
            static const QMap<QString, QString> parametri = {{"VersMenu", "1.07"},
                                                             {"Mag.NumDecQta", "2"},
                                                             {"Ditta.RegIvaVen", "A"},
                                                             {"Fat.DocPrev", "PRE"},
                                                             {"Ditta.EleRegIvaVen", "AM"},
                                                             {"Mag.AnnoCorr", "2026"},
                                                             {"Versione", "1.0"},
                                                             {"DataVersione", "14/12/2026"},
                                                             {"Mag.DataInizio", "01/01/2026"},
                                                             {"Mag.DataFine", "31/12/2026"}};
            r.insert("result", arg == u"NomeDBAzie"           ? m_c.db()
                               : arg.startsWith(u"Personal.") ? QStringLiteral("§ç~$!^")
                                                              : parametri.value(arg));
        } else if (op == u"InviaComando") {
            r.insert("result", QString());
        } else if (op == u"DataLavoro") {
            r.insert("result", "2026-12-14");
        } else if (op == u"FileIni") {
            r.insert("result", m_c.file("main.ini"));
        } else if (op == u"NomeTerminale") {
            r.insert("result", "TERM1");
        } else if (op == u"Utente") {
            r.insert("result", "mario");
        } else if (op == u"ParametriLancio") {
            r.insert("result", QJsonObject{{"osParam", "/H:guida.chm"},
                                           {"osChiLancia", ""},
                                           {"osKeySecLancia", ""},
                                           {"osParamLancia", ""},
                                           {"osTipoForm", "0"}});
        }
        scrivi(QJsonDocument(r).toJson(QJsonDocument::Compact));
    }

    const Cartella& m_c;
    QString m_percorso;
    QLocalServer m_server;
    QLocalSocket* m_s = nullptr;
    ProcessoInGruppo m_p;
    QByteArray m_buffer;
};

QByteArray Evento(int id, const QByteArray& args) {
    return R"({"id":)" + QByteArray::number(id) + R"(,"event":"EseguiComando","args":)" + args +
           "}";
}

TEST(HostLinkErrato, RigheCheNonSonoMessaggiNonFermanoIlProgramma) {
    Cartella c;
    const std::string prima = Contenuto(c.db());
    HostGrezzo h(c);
    ASSERT_TRUE(h.servi([&h] { return h.errore.contains("FORM|frmEvasPre"); }))
        << h.errore.toStdString();
    const std::vector<QByteArray> righe = {
        "questo non è json",
        "{",
        "[1,2,3]",
        "\xff\xfe{\"id\":1}",
        R"({"id":"uno","event":"EseguiComando","args":["MENU1","3","fine"]})",
        Evento(1, R"("fine")"),  // args that are no array
        Evento(2, "[1,2,3]"),
        Evento(3, R"(["MENU1","3",null])"),
        Evento(4, R"(["MENU1","3",{"comando":"fine"}])"),
        Evento(5, R"(["MENU1","3","es\u0000iste"])"),
        R"({"id":6,"event":"ComandoMaiVisto","args":[]})",
        R"({"id":999,"result":"mai chiesto"})",
        Evento(7, R"(["MENU1","3","RitornoA",")" + QByteArray(8 * 1024 * 1024, 'a') + "\"]"),
        Evento(8, R"(["MENU1","3","FEInvio",[0,0,0,"",0,0,1e999]])"),
    };
    for (const QByteArray& r : righe) {
        h.scrivi(r);
    }
    h.scrivi(Evento(100, R"(["MENU1","3","esiste"])"));
    const auto risposta = [&h](int id) -> std::optional<QJsonObject> {
        for (const QJsonObject& r : h.risposte) {
            if (r.value("id").toInt() == id) {
                return r;
            }
        }
        return std::nullopt;
    };
    ASSERT_TRUE(h.servi([&] { return risposta(100).has_value(); })) << h.errore.toStdString();
    EXPECT_EQ(risposta(100)->value("reply"), QJsonValue(true));
    // Nothing of the lines above was taken for "fine".
    for (const QJsonObject& r : h.risposte) {
        EXPECT_NE(r.value("reply"), QJsonValue("No Chiudi"))
            << QJsonDocument(r).toJson().constData();
    }
    h.scrivi(Evento(101, R"(["MENU1","3","fine"])"));
    EXPECT_TRUE(h.servi([&] { return risposta(101).has_value(); })) << h.errore.toStdString();
    EXPECT_EQ(h.fine(), 0) << h.errore.toStdString();
    EXPECT_EQ(Contenuto(c.db()), prima);
}

}  // namespace
