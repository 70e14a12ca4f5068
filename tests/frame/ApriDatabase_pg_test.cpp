// The login roads of the company database's open against the tests' PostgreSQL server (the
// same roads as in ApriDatabase_test.cpp, where a scripted server stands in): a data-source
// name with the host's SQL login (3059 when refused, retried or given up), a full "ODBC;"
// connect text with the database password (3031 when wrong).
#include "frame/ApriDatabase.h"

#include "HostLogin.h"
#include "RiquadriCopione.h"
#include "common/DbProva.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "frame/StatoFrame.h"
#include "suite/db/GestRecordset.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test is skipped when no PostgreSQL engine is available. The fixture puts the host link into
// gMenuClient for its own lifetime.
class ApriDatabasePg : public ::testing::Test {
protected:
    void SetUp() override {
        SALTA_SENZA_MOTORE(DbProva::Motore::Postgres);
        db = std::make_unique<DbProva>(DbProva::SoloLockGestPg());
    }

    static QString Utente() { return qEnvironmentVariable("PGUSER"); }
    static QString Password() { return qEnvironmentVariable("PGPASSWORD"); }
    // Builds a full "ODBC;" connect text from the PG* environment variables, with no PWD in it, so
    // the password has to come from the open's password argument. EVASPRE_ODBC_DRIVER overrides
    // the default driver name.
    QString TestoOdbc() const {
        const QString driver = qEnvironmentVariable("EVASPRE_ODBC_DRIVER");
        return QStringLiteral("ODBC;DRIVER={%1};SERVER=%2;PORT=%3;DATABASE=%4;UID=%5")
            .arg(driver.isEmpty() ? QStringLiteral("PostgreSQL Unicode") : driver,
                 qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT"), db->Nome(),
                 Utente());
    }
    // The open worked: the connection reads the fixture's database.
    void ControllaAperto(const QString& nome) {
        ASSERT_TRUE(conn.Aperto(nome));
        GestRecordset rs;
        // A read-only SELECT on LockGest that returns 0 rows shows the connection reaches the
        // fixture's table.
        EXPECT_EQ(rs.NumRecord(
                      rs.ApriRs(conn, nome, {}, "SELECT * FROM LockGest", false, kRsSoloLettura)),
                  0);
    }

    std::unique_ptr<DbProva> db;
    HostLogin host;
    // Members are destroyed in reverse order, so gMenuClient gets its old value back before host
    // is destroyed.
    GlobaleProva<MenuClient*> collegamento{gMenuClient, &host};
    GestConnessione conn;
    RiquadriCopioneAttivi ui;
};

TEST_F(ApriDatabasePg, NomeDiOrigineDatiConIlLoginDelHost) {
    host.parametri["SqlLogin"] = Utente();
    host.parametri["SqlPwd"] = Password();
    // "pwd-file" goes in the file-password slot and " " is a blank connect text. A data-source
    // name comes back unchanged when the open succeeds.
    EXPECT_EQ(ApriDatabase(conn, db->Nome(), "pwd-file", " "), db->Nome());
    ControllaAperto(db->Nome());
    // The open records a true DbTipoSql flag under the database's name.
    EXPECT_TRUE(conn.LeggiProprieta(db->Nome() + ":DbTipoSql").flag());
    EXPECT_TRUE(ui->box.empty());
}

TEST_F(ApriDatabasePg, LoginRifiutatoRiprovareConLaPasswordGiusta) {
    host.parametri["SqlLogin"] = Utente();
    host.parametri["SqlPwd"] = "sbagliata";
    // nuovi holds the value the host gives for SqlPwd once it is asked again, and the retry uses
    // it.
    host.nuovi = {{"SqlPwd", Password()}};
    // risposte scripts which button each box gets: here a single retry.
    ui->risposte = {"&Riprovare"};
    EXPECT_EQ(ApriDatabase(conn, db->Nome(), "", ""), db->Nome());
    ASSERT_EQ(ui->box.size(), 1u);
    EXPECT_EQ(ui->box[0].testo, "Utente o password non validi per SQL");
    ControllaAperto(db->Nome());
}

TEST_F(ApriDatabasePg, LoginRifiutatoAnnullaDaUnNomeVuoto) {
    // An unknown user is refused like a wrong password.
    host.parametri["SqlLogin"] = "nessuno";
    host.parametri["SqlPwd"] = Password();
    // No new login is scripted, so the retry fails the same way. After two boxes, cancel gives
    // back an empty name and leaves the connection closed.
    ui->risposte = {"&Riprovare", "&Annulla"};
    EXPECT_EQ(ApriDatabase(conn, db->Nome(), "", ""), "");
    EXPECT_EQ(ui->box.size(), 2u);
    EXPECT_FALSE(conn.Aperto(db->Nome()));
}

TEST_F(ApriDatabasePg, UnDatabaseCheNonCENelRiquadroDegliErrori) {
    host.parametri["SqlLogin"] = Utente();
    host.parametri["SqlPwd"] = Password();
    // A login that works on a database the server lacks is not a login failure: it gets a single
    // error box, with no retry offered.
    EXPECT_EQ(ApriDatabase(conn, "evaspre_nessuno", "", ""), "Err: 3146");
    ASSERT_EQ(ui->box.size(), 1u);
    EXPECT_TRUE(ui->box[0].testo.startsWith("Errore(3146): ")) << ui->box[0].testo.toStdString();
}

TEST_F(ApriDatabasePg, TestoOdbcConPasswordSbagliata) {
    EXPECT_EQ(ApriDatabase(conn, TestoOdbc(), "sbagliata", ""), "Err: 3031");
    ASSERT_EQ(ui->box.size(), 1u);
    EXPECT_EQ(ui->box[0].testo, "Password non valida per questo database");
    EXPECT_EQ(ui->box[0].pulsanti, QStringList({"&Ok"}));
    // The SQL login is not asked for.
    EXPECT_TRUE(host.chiamate.isEmpty());

    ui->box.clear();
    // With the right database password the open returns the connect text exactly as given.
    EXPECT_EQ(ApriDatabase(conn, TestoOdbc(), Password(), ""), TestoOdbc());
    EXPECT_TRUE(ui->box.empty());
    ControllaAperto(TestoOdbc());
}

TEST_F(ApriDatabasePg, LaSecondaConnessioneSullaStessaOrigineDati) {
    // PrepConnect opens a second handle with the login passed in, not the host's. A wrong password
    // comes back as a thrown Errore, not as a box.
    auto dao = PrepConnect(db->Nome(), Utente(), Password());
    ASSERT_TRUE(dao);
    EXPECT_TRUE(dao->DatabaseDao(db->Nome()).EsisteTabella("LockGest"));
    EXPECT_THROW(PrepConnect(db->Nome(), Utente(), "sbagliata"), Errore);
}

}  // namespace
