// The primary connection at start-up: the main INI, the choice of the database INI, the
// parameter box, the open and its failures. Every INI candidate lives in the test's folder.
#include "frame/ConnessionePrimaria.h"

#include "RiquadriCopione.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "company/ParametriAzienda.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "frame/frmConn.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Schema.h"
#include "suite/db/ScriviSchema.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Each test gets a fresh temporary folder with a real, empty database at dati/azienda.db; the
// candidate folders bin, corrente and config are only named here and appear once Scrivi puts a
// file in them.
class ConnessionePrimariaTest : public ::testing::Test {
protected:
    void SetUp() override {
        luoghi.cartellaProgramma = dir.filePath("bin");
        luoghi.cartellaCorrente = dir.filePath("corrente");
        luoghi.cartellaIni = dir.filePath("config");
        QDir().mkpath(dir.filePath("dati"));
        db = dir.filePath("dati/azienda.db");
        // The file is created beforehand so the real open, used when a test passes no AperturaDb,
        // has a database to open.
        GestConnessione().CreaDb(db);
        // This is the name the connection hands to the open, which is why the successful tests
        // expect gsNomeDb to equal db.
        gsNomeDbPar = db;
    }
    // The splash form is a single shared instance; unloading it keeps frmConn::Caricata() from
    // seeing one left over by an earlier test.
    void TearDown() override { frmConn::Scarica(); }

    // Parent folders are created first and the file is truncated, so a test may rewrite the same
    // INI; the full path returned is what gsFileIni is compared with.
    QString Scrivi(const QString& relativo, const QByteArray& testo) {
        const QString percorso = dir.filePath(relativo);
        QDir().mkpath(QFileInfo(percorso).path());
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(testo);
        return percorso;
    }
    // The default INI name is always brevix.ini and the installation INI is Inst.ini in the test
    // folder, which no test writes, so the [Setup] candidate never applies here; a lambda passed
    // as apertura replaces the open and receives the connection, the name and the connect text.
    int Connetti(const AperturaDb& apertura = {}) {
        return ConnessionePrimaria("brevix.ini", gConn, gsNomeDb, dir.filePath("Inst.ini"), luoghi,
                                   apertura);
    }
    // The links were released: no connection, no second handle, signed off at the host.
    void Rilasciati() {
        EXPECT_FALSE(gConn);
        EXPECT_FALSE(gDbDao);
        EXPECT_TRUE(host.chiamate.contains("Disconnetti")) << host.chiamate.join(',').toStdString();
    }

    QTemporaryDir dir;
    MenuClientFinto host;
    LuoghiIni luoghi;
    QString db;
    RiquadriCopioneAttivi ui;

private:
    // The frame's state the connection reads and writes, empty for the test and put back as
    // it was when it ends.
    GlobaleProva<QString> m_fileIni{gsFileIni, QString()};
    GlobaleProva<QString> m_fileIniDb{gsFileIniDb, QString()};
    GlobaleProva<QString> m_nomeDb{gsNomeDb, QString()};
    GlobaleProva<QString> m_nomeDbPar{gsNomeDbPar, QString()};
    GlobaleProva<QString> m_connect{gsConnect, QString()};
    // These guards are declared after host, so gMenuClient is pointed at a host already built, and
    // because they are destroyed before it, the global is put back while host still exists.
    GlobaleProva<MenuClient*> m_host{gMenuClient, &host};
    // Both connection globals start null, so EXPECT_FALSE in Rilasciati can only pass if a failure
    // leaves them null.
    GlobaleProva<std::unique_ptr<GestConnessione>> m_conn{gConn, nullptr};
    GlobaleProva<std::unique_ptr<GestConnessione>> m_dbDao{gDbDao, nullptr};
};

TEST_F(ConnessionePrimariaTest, TrovaLIniEApreIlDatabaseDelHost) {
    const QString ini =
        Scrivi("corrente/brevix.ini", "[Parametri Generali]\nOrdIniDBase=/srv/ini/azienda.ini\n");
    // The database password comes from the host's PwdDbAzie parameter; the expected call list
    // shows it is the only host call on this path.
    host.parametri["PwdDbAzie"] = "segreta";
    EXPECT_EQ(Connetti(), 0);
    EXPECT_EQ(gsFileIni, ini);
    EXPECT_EQ(gsFileIniDb, "/srv/ini/azienda.ini");
    EXPECT_EQ(gsNomeDb, db);
    ASSERT_TRUE(gConn);
    EXPECT_TRUE(gConn->Aperto(db));
    EXPECT_TRUE(ui->box.empty());
    EXPECT_EQ(host.chiamate, QStringList({"LeggiParametro|PwdDbAzie"}));
    // The splash stays on screen with its caption.
    frmConn* splash = frmConn::Caricata();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->windowTitle(), "Connessione primaria al database");
}

TEST_F(ConnessionePrimariaTest, IlPercorsoDelHostNonSiCercaAltrove) {
    Scrivi("corrente/brevix.ini", "[Parametri Generali]\nOrdIniDBase=/srv/ini/corrente.ini\n");
    // A gsFileIni already set wins over the search: the INI in corrente offers corrente.ini, yet
    // host.ini is chosen.
    gsFileIni =
        Scrivi("host/principale.ini", "[Parametri Generali]\nOrdIniDBase=/srv/ini/host.ini\n");
    EXPECT_EQ(Connetti(), 0);
    EXPECT_EQ(gsFileIniDb, "/srv/ini/host.ini");

    // Used even when it is missing: no candidate is tried, and the missing file offers no
    // database INI.
    gsFileIni = dir.filePath("host/manca.ini");
    // The missing file gives no database INI, so start-up stops with -1, keeps the given path and
    // shows one critical OK box.
    EXPECT_EQ(Connetti(), -1);
    EXPECT_EQ(gsFileIni, dir.filePath("host/manca.ini"));
    ASSERT_EQ(ui->box.size(), 1u);
    EXPECT_EQ(ui->box[0].tipo, "MsgBox");
    EXPECT_EQ(ui->box[0].icona, IconaBox::Critica);
    EXPECT_EQ(ui->box[0].pulsanti, QStringList({"OK"}));
    EXPECT_EQ(ui->box[0].testo,
              "File di inizializzazione non trovato\no con informazioni non corrette.\n"
              "Correggere e rieseguire il programma.");
    Rilasciati();
}

TEST_F(ConnessionePrimariaTest, NessunIniTrovato) {
    // Both handles are set beforehand so Rilasciati proves the failure resets them, rather than
    // finding them null from the start.
    gConn = std::make_unique<GestConnessione>();
    gDbDao = std::make_unique<GestConnessione>();
    EXPECT_EQ(Connetti(), -1);
    ASSERT_EQ(ui->box.size(), 1u);
    EXPECT_EQ(ui->box[0].icona, IconaBox::Critica);
    EXPECT_EQ(ui->box[0].titolo, TitoloProgramma());
    EXPECT_EQ(ui->box[0].testo, "File ini non trovato\r\nSistemare e rieseguire");
    // No candidate exists, so gsFileIni stays empty and the splash is never loaded, unlike the
    // successful open.
    EXPECT_EQ(gsFileIni, "");
    EXPECT_EQ(frmConn::Caricata(), nullptr);
    Rilasciati();
}

// NumIni=2 with a list makes the choice of the database INI ask for a number, and VisParam=tutto
// shows the parameter box after each choice.
const QByteArray kIniVisParam = R"([Parametri Generali]
NumIni=2
VisParam=tutto
OrdIniDBase=/srv/ini/predefinito.ini
[Lista File Ini]
OrdIniDBase1=/srv/ini/uno.ini
OrdIniDBase2=/srv/ini/due.ini
)";

TEST_F(ConnessionePrimariaTest, NoNelRiquadroDeiParametriChiedeDiNuovo) {
    Scrivi("config/brevix.ini", kIniVisParam);
    // The connect text carries a password so the box can be checked for its mask.
    gsConnect = "ODBC;DSN=azienda;UID=mario;PWD=segreta";
    // Answers are consumed in order: 1 picks uno.ini, No to the parameter box starts the choice
    // again, 2 picks due.ini, Sì accepts; four boxes in all.
    ui->risposte = {"1", "No", "2", "Sì"};
    EXPECT_EQ(Connetti(), 0);
    EXPECT_EQ(gsFileIniDb, "/srv/ini/due.ini");
    EXPECT_EQ(gsNomeDb, db);
    ASSERT_EQ(ui->box.size(), 4u);
    EXPECT_EQ(ui->box[0].tipo, "InputBox");
    EXPECT_EQ(ui->box[2].tipo, "InputBox");
    const RiquadriCopione::Box& b = ui->box[1];
    EXPECT_EQ(b.tipo, "MsgBox");
    EXPECT_EQ(b.icona, IconaBox::Domanda);
    EXPECT_EQ(b.pulsanti, QStringList({"Sì", "No", "Annulla"}));
    EXPECT_EQ(b.titolo, TitoloProgramma());
    // The connect text is shown with its password masked.
    EXPECT_EQ(b.testo, "Parametri letti:\r\nFile dei parametri: /srv/ini/uno.ini\r\nDatabase: " +
                           db + "\r\nTipo Connessione: ODBC;DSN=azienda;UID=mario;PWD=***\r\n");
    EXPECT_TRUE(ui->box[3].testo.contains("File dei parametri: /srv/ini/due.ini\r\n"));
}

TEST_F(ConnessionePrimariaTest, SenzaListaIlRiquadroTornaSenzaDomanda) {
    Scrivi("bin/main/brevix.ini",
           "[Parametri Generali]\nVisParam=DB1\nOrdIniDBase=/srv/ini/db.ini\n");
    // Without [Lista File Ini] there is no input box, so each No only shows the parameter box
    // again: two No and a Sì make three message boxes.
    ui->risposte = {"No", "No", "Sì"};
    EXPECT_EQ(Connetti(), 0);
    EXPECT_EQ(ui->box.size(), 3u);
    for (const auto& b : ui->box) {
        EXPECT_EQ(b.tipo, "MsgBox");
    }
    EXPECT_EQ(gsFileIniDb, "/srv/ini/db.ini");
}

TEST_F(ConnessionePrimariaTest, AnnullaNelRiquadroDeiParametriFerma) {
    Scrivi("config/brevix.ini", kIniVisParam);
    // Annulla in the parameter box stops before any open, so gsNomeDb stays empty and no splash is
    // loaded.
    ui->risposte = {"2", "Annulla"};
    EXPECT_EQ(Connetti(), -1);
    EXPECT_EQ(ui->box.size(), 2u);
    EXPECT_EQ(gsNomeDb, "");
    EXPECT_EQ(frmConn::Caricata(), nullptr);
    Rilasciati();
}

TEST_F(ConnessionePrimariaTest, UnaRispostaNegativaNonScegliIniMaConnette) {
    Scrivi("bin/brevix.ini", kIniVisParam);
    // A negative number chooses no database INI, yet the connection still goes ahead with an empty
    // parameters file.
    ui->risposte = {"-1", "Sì"};
    EXPECT_EQ(Connetti(), 0);
    EXPECT_EQ(gsFileIniDb, "");
    EXPECT_TRUE(ui->box[1].testo.contains("File dei parametri: \r\n"));
    EXPECT_EQ(gsNomeDb, db);
}

TEST_F(ConnessionePrimariaTest, UnaConnessioneFallitaTornaZeroColNomeSegnato) {
    Scrivi("corrente/brevix.ini", "[Parametri Generali]\nOrdIniDBase=/srv/ini/db.ini\n");
    // A wrong password through an "ODBC;" connect text, on a scripted server.
    gsNomeDbPar = "ODBC;DSN=azienda;UID=mario";
    host.parametri["PwdDbAzie"] = "sbagliata";
    QStringList password;
    // Whatever the lambda returns becomes gsNomeDb, which is why the accepted attempt leaves
    // gsNomeDb equal to gsNomeDbPar.
    auto server = [&](GestConnessione& c, const QString& nome, const QString&) -> QString {
        password << c.LeggiProprieta("DbAccPWD").testo();
        if (c.LeggiProprieta("DbAccPWD").testo() != "giusta") {
            SollevaErrore(ErrPasswordDb);
        }
        return nome;
    };
    // A refused open still returns 0: the failure is shown in one message, marked in gsNomeDb as
    // "Err: " and a number, and the host is not told to disconnect.
    EXPECT_EQ(Connetti(server), 0);
    EXPECT_EQ(gsNomeDb, "Err: 3031");
    EXPECT_EQ(ui->Testi(), QStringList({"Password non valida per questo database"}));
    EXPECT_FALSE(host.chiamate.contains("Disconnetti"));

    host.parametri["PwdDbAzie"] = "giusta";
    EXPECT_EQ(Connetti(server), 0);
    EXPECT_EQ(gsNomeDb, gsNomeDbPar);
    // Each attempt reads PwdDbAzie from the host afresh, so the changed parameter reaches the
    // second one.
    EXPECT_EQ(password, QStringList({"sbagliata", "giusta"}));
}

TEST_F(ConnessionePrimariaTest, UnLoginRifiutatoEAnnullatoDaUnNomeVuoto) {
    Scrivi("corrente/brevix.ini", "[Parametri Generali]\nOrdIniDBase=/srv/ini/db.ini\n");
    // A plain name, with SqlLogin and SqlPwd on the host, takes the SQL login path; this scripted
    // server refuses every login.
    gsNomeDbPar = "azienda";
    host.parametri["SqlLogin"] = "mario";
    host.parametri["SqlPwd"] = "sbagliata";
    // Answering &Annulla to the box about the refused login gives up: the call returns 0 with an
    // empty gsNomeDb rather than an error mark.
    ui->risposte = {"&Annulla"};
    auto server = [](GestConnessione&, const QString&, const QString&) -> QString {
        SollevaErrore(ErrLoginSql);
    };
    EXPECT_EQ(Connetti(server), 0);
    EXPECT_EQ(gsNomeDb, "");
    EXPECT_EQ(ui->Testi(), QStringList({"Utente o password non validi per SQL"}));
}

TEST_F(ConnessionePrimariaTest, UnErroreDelHostMentreConnetteFerma) {
    Scrivi("corrente/brevix.ini", "[Parametri Generali]\nOrdIniDBase=/srv/ini/db.ini\n");
    gsNomeDbPar = "azienda";
    // The host fails while SqlLogin is read; unlike a refused open, this stops start-up with -1
    // and releases the links.
    host.errori["LeggiParametro.SqlLogin"] = ErrHostNonAttivo;
    EXPECT_EQ(Connetti(), -1);
    ASSERT_EQ(ui->box.size(), 1u);
    EXPECT_EQ(ui->box[0].icona, IconaBox::Critica);
    // The double space before the number matches TestoConSegno's space in place of a plus sign.
    EXPECT_EQ(ui->box[0].testo, "Errore  5 nell'apertura del database.\nCorreggere e riprovare. (" +
                                    DescrizioneErrore(ErrHostNonAttivo) + ") ");
    Rilasciati();
}

// The damaged database: the question, then the repair and the open again.
class DatabaseDanneggiato : public ConnessionePrimariaTest {
protected:
    // This INI has no list and no VisParam, so in these tests the only box is the repair question.
    void SetUp() override {
        ConnessionePrimariaTest::SetUp();
        Scrivi("corrente/brevix.ini", "[Parametri Generali]\nOrdIniDBase=/srv/ini/db.ini\n");
    }
    void Sovrascrivi(qint64 posizione, int quanti) {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(posizione);
        f.write(QByteArray(quanti, '\xA5'));
    }
    QByteArray Contenuto() {
        QFile f(db);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    void Domanda(const RiquadriCopione::Box& b) {
        EXPECT_EQ(b.tipo, "MsgBox");
        EXPECT_EQ(b.icona, IconaBox::Domanda);
        EXPECT_EQ(b.pulsanti, QStringList({"OK", "Annulla"}));
        EXPECT_EQ(b.testo,
                  "Errore nell'apertura del database " + db + "\r\nVuoi tentare di recuperarlo");
    }
};

TEST_F(DatabaseDanneggiato, RiparatoERiaperto) {
    // Rows under an index spread over many pages; the index's first page is then overwritten.
    int radice = 0;
    int pagina = 0;
    {
        // The connection lives in this block so it is closed before Sovrascrivi writes into the
        // file.
        GestConnessione c;
        c.ApriDb(db);
        CreaTabelle(
            Schema::DaTesto("table Voci\n    Id integer\n    Testo text(40)\n    primary key Id\n"
                            "    index Testo Testo\n",
                            "prova"),
            c, db);
        AmbitoTrans t = c.IniziaTrans();
        // 2000 rows make the Testo index span many pages.
        for (int i = 0; i < 2000; ++i) {
            c.EseguiSql(db, QString("INSERT INTO Voci VALUES (%1, 'voce %1')").arg(i));
        }
        t.Conferma();
        GestRecordset rs;
        // The page size and the index's root page number together locate the index's first page in
        // the file.
        pagina = rs.LeggiCampo(rs.ApriRs(c, db, {}, "SELECT page_size AS n FROM pragma_page_size",
                                         false, kRsSoloLettura),
                               u"n")
                     .intero();
        radice = rs.LeggiCampo(rs.ApriRs(c, db, {},
                                         "SELECT rootpage AS n FROM sqlite_schema "
                                         "WHERE name = 'Voci_Testo'",
                                         false, kRsSoloLettura),
                               u"n")
                     .intero();
    }
    // SQLite numbers pages from 1 and page 1 holds the file header and the schema, so the root
    // must lie beyond it for the damage to stay inside the index; with 4096-byte pages and root 3
    // the write covers bytes 8192 to 12287.
    ASSERT_GT(radice, 1);
    Sovrascrivi(static_cast<qint64>(radice - 1) * pagina, pagina);
    // The open finds the damage the first time (a scripted open), then opens for real.
    int aperture = 0;
    // Only the first call raises ErrDbDanneggiato without opening; the second opens the file for
    // real with the connect text it is given.
    auto apertura = [&](GestConnessione& c, const QString& nome, const QString& testo) {
        if (++aperture == 1) {
            SollevaErrore(ErrDbDanneggiato);
        }
        return c.ApriDb(nome, 0, false, false, testo);
    };
    ui->risposte = {"OK"};
    // OK accepts the repair; aperture == 2 below shows a single reopen after it.
    EXPECT_EQ(Connetti(apertura), 0);
    ASSERT_EQ(ui->box.size(), 1u);
    Domanda(ui->box[0]);
    EXPECT_EQ(aperture, 2);
    ASSERT_EQ(gsNomeDb, db);
    // The damaged original is kept beside the database under the suffix .danneggiato.
    EXPECT_TRUE(QFile::exists(db + ".danneggiato"));
    GestRecordset rs;
    // Testo is the column of the overwritten index, so exactly one row found through it shows the
    // repaired file answers on that column.
    EXPECT_EQ(rs.LeggiCampo(rs.ApriRs(*gConn, db, {},
                                      "SELECT count(*) AS n FROM Voci "
                                      "WHERE Testo = 'VOCE 1999'",
                                      false, kRsSoloLettura),
                            u"n"),
              Variant(1));
}

TEST_F(DatabaseDanneggiato, NonRiparabileFermaSenzaAltriMessaggi) {
    // The header's fields after its "SQLite format 3" mark: not even a copy can read the file.
    Sovrascrivi(16, 84);
    ui->risposte = {"OK"};
    // When the repair itself fails, start-up stops with -1, shows nothing after the question and
    // leaves no .danneggiato copy.
    EXPECT_EQ(Connetti(), -1);
    ASSERT_EQ(ui->box.size(), 1u);
    Domanda(ui->box[0]);
    EXPECT_FALSE(QFile::exists(db + ".danneggiato"));
    Rilasciati();
}

TEST_F(DatabaseDanneggiato, AnnullaNonTocca) {
    Sovrascrivi(16, 84);
    const QByteArray prima = Contenuto();
    // Annulla must leave the file byte for byte as it was and must not create a -wal journal.
    ui->risposte = {"Annulla"};
    EXPECT_EQ(Connetti(), -1);
    ASSERT_EQ(ui->box.size(), 1u);
    Domanda(ui->box[0]);
    EXPECT_EQ(Contenuto(), prima);
    EXPECT_FALSE(QFile::exists(db + "-wal"));
    Rilasciati();
}

// A file that is not a database at all (empty, or without the SQLite header) is no damaged
// database: no repair is offered, the open is refused with its error, and not a byte of the
// file is written, nor a journal beside it.
TEST_F(DatabaseDanneggiato, UnFileCheNonEUnDatabaseRifiutatoSenzaScrivere) {
    QByteArray casuale(3000, '\0');
    // A fixed seed gives the same bytes on every run.
    QRandomGenerator generatore(47);
    for (char& b : casuale) {
        b = static_cast<char>(generatore.bounded(256));
    }
    // The SQLite header text is 16 bytes with its closing NUL, so 13 bytes, or 15 without the NUL,
    // fall short of it.
    const struct {
        const char* nome;
        QByteArray contenuto;
    } casi[] = {
        {"vuoto", {}},
        {"casuale", casuale},
        {"testo", "Anagrafica clienti\r\n"},
        {"intestazione_monca", QByteArray("SQLite format", 13)},
        {"intestazione_senza_nul", QByteArray("SQLite format 3", 15)},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Boxes and the file are reset for each case so its box count starts from zero.
        ui->box.clear();
        QFile::remove(db);
        {
            QFile f(db);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.contenuto);
        }
        // Like a refused password, a rejected file returns 0 and leaves the error mark in
        // gsNomeDb.
        EXPECT_EQ(Connetti(), 0);
        EXPECT_EQ(gsNomeDb, "Err: 3146");
        // The open's error box, not the repair question.
        EXPECT_EQ(ui->Testi().size(), 1);
        EXPECT_TRUE(ui->Testi().join(u'|').contains(u"non è un database"))
            << ui->Testi().join(u'|').toStdString();
        EXPECT_EQ(Contenuto(), c.contenuto);
        EXPECT_FALSE(QFile::exists(db + "-wal"));
        EXPECT_FALSE(QFile::exists(db + "-shm"));
        EXPECT_FALSE(QFile::exists(db + ".danneggiato"));
        // Dropping the connection lets the next case remove and rewrite the file.
        gConn.reset();
    }
}

}  // namespace
