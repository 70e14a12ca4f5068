// Opening a database on the tests' PostgreSQL server: the SQL login of the connection
// (libpq's defaults when it is empty), a libpq service by its name, and the program's
// numbers for what the server refuses.
#include "common/DbProva.h"
#include "common/VariabileProva.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <memory>

namespace {

class ConnessionePg : public ::testing::Test {
protected:
    void SetUp() override {
        SALTA_SENZA_MOTORE(DbProva::Motore::Postgres);
        db = std::make_unique<DbProva>(DbProva::SoloLockGestPg());
    }
    int Apri(const QString& nome, const QString& utente, const QString& password) {
        GestConnessione c;
        c.ScriviProprieta("DbSqlPubUID", 12, utente);
        c.ScriviProprieta("DbSqlPubPWD", 12, password);
        try {
            c.ApriDb(nome);
        } catch (const Errore& e) {
            if (!password.isEmpty()) {
                EXPECT_FALSE(e.descrizione().contains(password)) << "the password shows";
            }
            return e.numero();
        }
        return 0;
    }
    std::unique_ptr<DbProva> db;
};

TEST_F(ConnessionePg, LoginENumeriDelServer) {
    const QString utente = qEnvironmentVariable("PGUSER");
    const QString password = qEnvironmentVariable("PGPASSWORD");
    struct Caso {
        QString nome, utente, password;
        int errore;
    } casi[] = {
        {db->Nome(), utente, password, 0},
        {db->Nome(), {}, {}, 0},  // libpq's defaults: PGUSER, PGPASSWORD
        {db->Nome(), utente, "sbagliata", ErrLoginSql},
        {db->Nome(), "nessuno", password, ErrLoginSql},
        {"evaspre_nessuno", utente, password, ErrDriver},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(Apri(c.nome, c.utente, c.password), c.errore)
            << c.nome.toStdString() << " " << c.utente.toStdString();
    }
    // No password anywhere: refused as a wrong one.
    VariabileProva senza("PGPASSWORD", QString());
    VariabileProva nessunFile("PGPASSFILE", db->Cartella() + "/nessuno");
    EXPECT_EQ(Apri(db->Nome(), utente, {}), ErrLoginSql);
}

TEST_F(ConnessionePg, UnServizioLibpqPerNome) {
    const QString file = db->Cartella() + "/pg_service.conf";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[azienda_prova]\nhost=%1\nport=%2\ndbname=%3\n")
                .arg(qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT"), db->Nome())
                .toUtf8());
    f.close();
    VariabileProva servizi("PGSERVICEFILE", file);
    GestConnessione c;
    c.ApriDb("azienda_prova");
    EXPECT_TRUE(c.DatabaseDao("azienda_prova").EsisteTabella("LockGest"));
    // A name that no service defines is a database name.
    EXPECT_EQ(Apri("azienda_altra", {}, {}), ErrDriver);
}

}  // namespace
