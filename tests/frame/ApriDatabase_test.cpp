// The open of the company database and its login roads, the data-source test and the second
// handle for the lookup component. The server roads run against a scripted server: a stand-in
// for the open that checks the login the connection carries, as the server would.
#include "frame/ApriDatabase.h"

#include "HostLogin.h"
#include "RiquadriCopione.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "frame/StatoFrame.h"
#include "suite/db/GestRecordset.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// A server that takes the login "mario"/"giusta" on a data-source name (else 3059) and the
// password "giusta" in an "ODBC;" connect text (else 3031); a database file is opened for real.
// Each open is recorded as "name|connect text|user|SQL password|password".
struct ServerFinto {
    // One '|'-joined entry per open, in call order, so a test can check both how many opens were
    // tried and what each one carried.
    QStringList aperture;
    int errore = 0;  // raised by every open when set

    // The callable captures this, so the entries and the error setting are read live from the
    // object. Each open is recorded before any failure, which means failed attempts count too.
    AperturaDb Apertura() {
        return [this](GestConnessione& c, const QString& nome, const QString& connessione) {
            // The login is read from the connection's properties. Missing ones show up empty:
            // "azienda||mario|giusta|" means no connect text and no database password.
            aperture << QStringList{nome, connessione, c.LeggiProprieta("DbSqlPubUID").testo(),
                                    c.LeggiProprieta("DbSqlPubPWD").testo(),
                                    c.LeggiProprieta("DbAccPWD").testo()}
                            .join('|');
            if (errore) {
                SollevaErrore(errore, "server");
            }
            // The "ODBC;" test runs first, ignoring case, because a connect text can contain a "."
            // and would otherwise be taken for a file.
            if (nome.startsWith("ODBC;", Qt::CaseInsensitive)) {
                if (c.LeggiProprieta("DbAccPWD").testo() != "giusta") {
                    throw Errore(ErrPasswordDb, "Password non valida: ODBC;PWD=sbagliata", "odbc");
                }
                return nome;
            }
            // No "." at all, or a ".dsn" ending, marks a data source: for example "azienda" or
            // "/srv/conn/azienda.dsn".
            if (!nome.contains('.') || nome.endsWith(".dsn", Qt::CaseInsensitive)) {
                if (c.LeggiProprieta("DbSqlPubUID").testo() != "mario" ||
                    c.LeggiProprieta("DbSqlPubPWD").testo() != "giusta") {
                    SollevaErrore(ErrLoginSql, "server");
                }
                return nome;
            }
            // Any other name is a database file, opened for real through ApriDb.
            return c.ApriDb(nome, 0, false, false, connessione);
        };
    }
};

// Each test gets a fresh host link in gMenuClient, a scripted server and scripted message boxes.
class ApriDatabaseTest : public ::testing::Test {
protected:
    HostLogin host;
    GlobaleProva<MenuClient*> collegamento{gMenuClient, &host};
    ServerFinto server;
    GestConnessione conn;
    RiquadriCopioneAttivi ui;
};

// True for a name starting with "ODBC;" in any case, a name ending in ".dsn" in any case, or a
// name with no "." at all, so the empty name counts. " ODBC;DSN=x.y" fails because the prefix is
// not at the start and the name contains a ".".
TEST(EConnessioneOdbc, OrigineDatiOFileDiDatabase) {
    const struct {
        const char* nome;
        bool atteso;
    } casi[] = {
        {"ODBC;DSN=azienda;UID=mario", true},
        {"odbc;Driver={PostgreSQL Unicode};Server=db.example.it", true},
        {"/srv/conn/azienda.DSN", true},
        {"azienda.dsn", true},
        {"azienda", true},  // a data-source name: no "."
        {"", true},
        {"/srv/dati/azienda.mdb", false},
        {"/srv/dati/azienda.db", false},
        {"azienda.dsn.bak", false},
        {" ODBC;DSN=x.y", false},  // not at the start
        {"xODBC;a.b", false},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(EConnessioneOdbc(c.nome), c.atteso) << c.nome;
    }
}

TEST_F(ApriDatabaseTest, NomeDiOrigineDatiConIlLoginDelHost) {
    host.parametri["SqlLogin"] = "mario";
    host.parametri["SqlPwd"] = "giusta";
    // " " is a blank connect text, and "pwd-file" is not used for a data source.
    EXPECT_EQ(ApriDatabase(conn, "azienda", "pwd-file", " ", server.Apertura()), "azienda");
    // The connect text goes only when it is not blank; the file password is not used.
    EXPECT_EQ(server.aperture, QStringList({"azienda||mario|giusta|"}));
    // The first SqlLogin read decides whether the host has to be asked (compare
    // SenzaLoginIlHostLoChiedePrima). The second read and the SqlPwd read then supply the login.
    EXPECT_EQ(host.chiamate, QStringList({"LeggiParametro|SqlLogin", "LeggiParametro|SqlLogin",
                                          "LeggiParametro|SqlPwd"}));
    EXPECT_TRUE(ui->box.empty());
}

TEST_F(ApriDatabaseTest, SenzaLoginIlHostLoChiedePrima) {
    // With no stored login, ChiediPwdSql makes the host take these values.
    host.nuovi = {{"SqlLogin", "mario"}, {"SqlPwd", "giusta"}};
    // "ODBC;" is not blank, so it is passed on to the open as its connect text.
    EXPECT_EQ(ApriDatabase(conn, "/srv/conn/azienda.dsn", "", "ODBC;", server.Apertura()),
              "/srv/conn/azienda.dsn");
    EXPECT_EQ(host.chiamate, QStringList({"LeggiParametro|SqlLogin", "LeggiParametro|ChiediPwdSql",
                                          "LeggiParametro|SqlLogin", "LeggiParametro|SqlPwd"}));
    EXPECT_EQ(server.aperture, QStringList({"/srv/conn/azienda.dsn|ODBC;|mario|giusta|"}));
}

TEST_F(ApriDatabaseTest, UnLoginGiaSullaConnessioneResta) {
    // A login already on the connection is used as it is. The host's different values are never
    // read.
    conn.ScriviProprieta("DbSqlPubUID", 12, "mario");
    conn.ScriviProprieta("DbSqlPubPWD", 12, "giusta");
    host.parametri["SqlLogin"] = "altro";
    host.parametri["SqlPwd"] = "altra";
    EXPECT_EQ(ApriDatabase(conn, "azienda", "", "", server.Apertura()), "azienda");
    EXPECT_TRUE(host.chiamate.isEmpty());
}

TEST_F(ApriDatabaseTest, LoginRifiutatoRiprovareConLaPasswordGiusta) {
    host.parametri["SqlLogin"] = "mario";
    host.parametri["SqlPwd"] = "sbagliata";
    // The first open fails with "sbagliata". The retry's fresh ask gives the host "giusta".
    host.nuovi = {{"SqlPwd", "giusta"}};
    ui->risposte = {"&Riprovare"};
    EXPECT_EQ(ApriDatabase(conn, "azienda", "", "", server.Apertura()), "azienda");
    ASSERT_EQ(ui->box.size(), 1u);
    // The retry box's arguments are checked field by field: its label, its two buttons, no title,
    // its sizes, no sound, and which button starts selected.
    const ArgomentiMsgCom& a = ui->box[0].argomenti;
    EXPECT_EQ(a.psLabel, "Utente o password non validi per SQL");
    EXPECT_EQ(a.Pulsanti(), QStringList({"&Riprovare", "&Annulla"}));
    EXPECT_FALSE(a.pvTitolo.has_value());
    EXPECT_EQ(a.piLargForm, 80);
    EXPECT_FALSE(a.pbSuona);
    EXPECT_EQ(a.piLatiForm, 600);
    EXPECT_EQ(a.PulsanteIniziale(), 1);
    EXPECT_EQ(server.aperture,
              QStringList({"azienda||mario|sbagliata|", "azienda||mario|giusta|"}));
    // The retry asks the host for the login again, then reads it.
    EXPECT_EQ(host.chiamate.mid(3),
              QStringList({"LeggiParametro|ChiediPwdSql", "LeggiParametro|SqlLogin",
                           "LeggiParametro|SqlPwd"}));
}

TEST_F(ApriDatabaseTest, LoginRifiutatoAnnullaDaUnNomeVuoto) {
    host.parametri["SqlLogin"] = "mario";
    host.parametri["SqlPwd"] = "sbagliata";
    // No new login is scripted, so the retry repeats the wrong password. That makes two opens and
    // two boxes, and cancel returns an empty name.
    ui->risposte = {"&Riprovare", "&Annulla"};
    EXPECT_EQ(ApriDatabase(conn, "azienda", "", "", server.Apertura()), "");
    EXPECT_EQ(ui->box.size(), 2u);
    EXPECT_EQ(server.aperture.size(), 2);
}

TEST_F(ApriDatabaseTest, TestoOdbcConPasswordSbagliata) {
    const QString nome = "ODBC;DSN=azienda;UID=mario";
    // For a connect text the password argument becomes the database password, and a wrong one
    // gives back "Err: 3031".
    EXPECT_EQ(ApriDatabase(conn, nome, "sbagliata", "", server.Apertura()), "Err: 3031");
    ASSERT_EQ(ui->box.size(), 1u);
    EXPECT_EQ(ui->box[0].testo, "Password non valida per questo database");
    EXPECT_EQ(ui->box[0].pulsanti, QStringList({"&Ok"}));
    // The password goes as the database password; the SQL login is not asked for.
    EXPECT_EQ(server.aperture, QStringList({nome + "||||sbagliata"}));
    EXPECT_TRUE(host.chiamate.isEmpty());

    ui->box.clear();
    EXPECT_EQ(ApriDatabase(conn, nome, "giusta", "", server.Apertura()), nome);
    EXPECT_TRUE(ui->box.empty());
}

TEST_F(ApriDatabaseTest, GliAltriErroriNelRiquadroDegliErrori) {
    const struct {
        QString nome;
        int errore;
        QString esito;
    } casi[] = {
        {"azienda", ErrDriver, "Err: 3146"},
        // A refused login on a connect text or a file is no SQL login to retry.
        {"ODBC;DSN=azienda;PWD=segreta", ErrLoginSql, "Err: 3059"},
        {"/srv/azienda.db", ErrDatiBloccati, "Err: 3260"},
    };
    // For each case the server raises the given error. The open returns it as "Err: n" and shows a
    // single box, with Ok only, whose text starts with that number.
    for (const auto& c : casi) {
        // The box list and the error are reset for each case, so the size check counts only that
        // case's box.
        ui->box.clear();
        server.errore = c.errore;
        EXPECT_EQ(ApriDatabase(conn, c.nome, "segreta", "", server.Apertura()), c.esito);
        ASSERT_EQ(ui->box.size(), 1u);
        EXPECT_TRUE(ui->box[0].testo.startsWith(QString("Errore(%1): ").arg(c.errore)))
            << ui->box[0].testo.toStdString();
        EXPECT_EQ(ui->box[0].pulsanti, QStringList({"&Ok"}));
    }
}

// The driver's message quotes the connect text, but the box shows PWD=*** in place of the
// password's value.
TEST_F(ApriDatabaseTest, IlMessaggioDelDriverNonMostraLaPassword) {
    const QString nome = "ODBC;DSN=azienda;UID=mario;PWD=segreta";
    auto apertura = [](GestConnessione&, const QString& n, const QString&) -> QString {
        throw Errore(ErrDriver, "connessione rifiutata: " + n, "odbc");
    };
    EXPECT_EQ(ApriDatabase(conn, nome, "", "", apertura), "Err: 3146");
    ASSERT_EQ(ui->box.size(), 1u);
    EXPECT_FALSE(ui->box[0].testo.contains("segreta"));
    EXPECT_TRUE(ui->box[0].testo.contains("PWD=***"));
}

// A damaged database shows no box. It reaches the caller as the Errore thrown by the open.
TEST_F(ApriDatabaseTest, UnDatabaseDanneggiatoPassaAlChiamante) {
    server.errore = ErrDbDanneggiato;
    try {
        ApriDatabase(conn, "/srv/azienda.db", "", "", server.Apertura());
        ADD_FAILURE() << "no error";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErrDbDanneggiato);
    }
    EXPECT_TRUE(ui->box.empty());
}

// No opener is passed here, so the default one opens the file for real.
TEST_F(ApriDatabaseTest, UnFileSqliteNonHaPassword) {
    QTemporaryDir dir;
    const QString file = dir.filePath("azienda.db");
    GestConnessione().CreaDb(file);
    // Whatever password the host holds, the file opens on the real backend.
    EXPECT_EQ(ApriDatabase(conn, file, "qualsiasi", ""), file);
    EXPECT_TRUE(conn.Aperto(file));
    // The password argument is still stored in DbAccPWD, even though the file has no password.
    EXPECT_EQ(conn.LeggiProprieta("DbAccPWD"), Variant("qualsiasi"));
    EXPECT_TRUE(ui->box.empty());
    // A file that is not there: the driver's error, in the error box.
    EXPECT_EQ(ApriDatabase(conn, dir.filePath("manca.db"), "", ""), "Err: 3146");
    ASSERT_EQ(ui->box.size(), 1u);
    EXPECT_TRUE(ui->box[0].testo.startsWith("Errore(3146): "));
}

// A data-source name is wrapped in braces only when it needs them. User and password always go
// inside braces, with any "}" doubled, so ";" or "=" inside a value cannot start a new attribute:
// "a}b;c" becomes "PWD={a}}b;c}". A password without a user is dropped. A database file gives
// nomeDb and an empty connect text.
TEST(TestoConnessioneDao, TestiDiConnessione) {
    const struct {
        QString nome, utente, password;
        QString nomeDb, connessione;
    } casi[] = {
        // A full connect text is used as it is, without the account.
        {"ODBC;DSN=azienda;UID=a", "mario", "x", "", "ODBC;DSN=azienda;UID=a"},
        {"odbc;dsn=azienda", "", "", "", "odbc;dsn=azienda"},
        // A data-source name without a user ends with ";".
        {"azienda", "", "", "", "ODBC;DSN=azienda;"},
        {"azienda", "", "segreta", "", "ODBC;DSN=azienda;"},
        {"azienda", "mario", "", "", "ODBC;DSN=azienda;UID={mario}"},
        {"azienda", "mario", "segreta", "", "ODBC;DSN=azienda;UID={mario};PWD={segreta}"},
        // No value can add an attribute of its own.
        {"azienda", "mario;DATABASE=altro", "a}b;c", "",
         "ODBC;DSN=azienda;UID={mario;DATABASE=altro};PWD={a}}b;c}"},
        {"az;DRIVER=x", "", "", "", "ODBC;DSN={az;DRIVER=x};"},
        {"/srv/conn/azienda.DSN", "mario", "x", "",
         "ODBC;FIleDSN=/srv/conn/azienda.DSN;UID={mario};PWD={x}"},
        {"/srv/dati/azienda.db", "mario", "x", "/srv/dati/azienda.db", ""},
    };
    for (const auto& c : casi) {
        const ConnessioneDao d = TestoConnessioneDao(c.nome, c.utente, c.password);
        EXPECT_EQ(d.nomeDb, c.nomeDb) << c.nome.toStdString();
        EXPECT_EQ(d.connessione, c.connessione) << c.nome.toStdString();
    }
}

// The second connection reads a row the primary one wrote to the same file, and it carries the
// user it was given in DbSqlPubUID.
TEST(PrepConnect, UnaSecondaConnessioneSulloStessoFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("azienda.db");
    GestConnessione primaria;
    primaria.CreaDb(file);
    primaria.EseguiSql(file, "CREATE TABLE Voci (Id integer primary key, Testo text)");
    primaria.EseguiSql(file, "INSERT INTO Voci VALUES (1, 'uno')");
    auto dao = PrepConnect(file, "mario", "segreta");
    ASSERT_TRUE(dao);
    EXPECT_TRUE(dao->Aperto(file));
    EXPECT_TRUE(dao->DatabaseDao(file).EsisteTabella("Voci"));
    GestRecordset rs;
    EXPECT_EQ(
        rs.LeggiCampo(rs.ApriRs(*dao, file, {}, "SELECT Testo FROM Voci", false, kRsSoloLettura),
                      u"Testo"),
        Variant("uno"));
    EXPECT_EQ(dao->LeggiProprieta("DbSqlPubUID"), Variant("mario"));
}

// On a data source the opener gets the built connect text and finds the login already in the
// connection's properties. A connect text given as the name passes through unchanged, and the
// login is still set.
TEST(PrepConnect, SuUnaOrigineDatiPassaIlTestoEIlLogin) {
    QStringList aperture;
    auto apertura = [&](GestConnessione& c, const QString& nome, const QString& connessione) {
        aperture << nome + '|' + connessione + '|' + c.LeggiProprieta("DbSqlPubUID").testo() + '|' +
                        c.LeggiProprieta("DbSqlPubPWD").testo();
        return nome;
    };
    PrepConnect("azienda", "mario", "segreta", apertura);
    PrepConnect("azienda", "", "", apertura);
    PrepConnect("ODBC;DSN=azienda", "mario", "segreta", apertura);
    EXPECT_EQ(aperture,
              QStringList({"azienda|ODBC;DSN=azienda;UID={mario};PWD={segreta}|mario|segreta",
                           "azienda|ODBC;DSN=azienda;||",
                           "ODBC;DSN=azienda|ODBC;DSN=azienda|mario|segreta"}));
    // Errors reach the caller.
    auto rifiuta = [](GestConnessione&, const QString&, const QString&) -> QString {
        SollevaErrore(ErrLoginSql);
    };
    // The opener's error is not caught or shown: PrepConnect throws it on to the caller.
    EXPECT_THROW(PrepConnect("azienda", "mario", "x", rifiuta), Errore);
}

}  // namespace
