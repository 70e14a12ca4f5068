// The company database through ODBC: a full "ODBC;" connect text (or a ".dsn" file) toward
// the tests' PostgreSQL server, through the PostgreSQL ODBC driver that scripts/test
// registers (ODBCSYSINI; the driver's name in EVASPRE_ODBC_DRIVER, by default
// "PostgreSQL Unicode").
#include "common/DbProva.h"
#include "common/NumeroErrore.h"
#include "suite/db/BackendQt.h"
#include "suite/db/DbAperto.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <memory>

namespace {

class OdbcTest : public ::testing::Test {
protected:
    void SetUp() override {
        SALTA_SENZA_MOTORE(DbProva::Motore::Postgres);
        db = std::make_unique<DbProva>(DbProva::Opzioni{.tabelle = {QStringLiteral("LockGest")},
                                                        .motore = DbProva::Motore::Postgres});
        db->CreaTabelle(R"(
table Articoli
    Codice      text(20)
    Descrizione text(60)
    Prezzo      amount
    Qta         double
    Pezzi       integer
    DataIns     date
    Ora         timestamp
    Attivo      flag
    primary key Codice

demo Articoli
    Codice | Descrizione | Prezzo
    A1     | Vite        | 1,25
)");
    }

    static QString Driver() {
        const QString d = qEnvironmentVariable("EVASPRE_ODBC_DRIVER");
        return d.isEmpty() ? QStringLiteral("PostgreSQL Unicode") : d;
    }
    // The connect text toward the fixture's database, without a password.
    QString Testo() const {
        return QStringLiteral("ODBC;DRIVER={%1};SERVER=%2;PORT=%3;DATABASE=%4;UID=%5")
            .arg(Driver(), qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT"),
                 db->Nome(), qEnvironmentVariable("PGUSER"));
    }
    // A connection through ODBC, the database password as the host gives it.
    std::unique_ptr<GestConnessione> Apri(const QString& password) {
        auto c = std::make_unique<GestConnessione>();
        c->ScriviProprieta("DbAccPWD", 12, password);
        c->ApriDb(Testo());
        return c;
    }

    std::unique_ptr<DbProva> db;
};

TEST_F(OdbcTest, UnRecordsetAndataERitorno) {
    auto c = Apri(qEnvironmentVariable("PGPASSWORD"));
    EXPECT_TRUE(c->LeggiProprieta(Testo() + ":DbTipoSql").flag());
    GestRecordset rs;
    const QString k = rs.ApriRs(*c, Testo(), {}, "SELECT * FROM Articoli WHERE 0 = 1");
    rs.Aggiungi(k);
    rs.ScriviCampo(k, u"Codice", "B2");
    rs.ScriviCampo(k, u"Descrizione", "l'una è \\ \"due\"");
    rs.ScriviCampo(k, u"Prezzo", "1.234,5678");
    rs.ScriviCampo(k, u"Qta", 2.5);
    rs.ScriviCampo(k, u"Pezzi", 7);
    rs.ScriviCampo(k, u"DataIns", "31/01/2026");
    rs.ScriviCampo(k, u"Ora", Variant(Data(Data::daGma(2026, 1, 31).giorno(), 3600 * 23 + 59)));
    rs.ScriviCampo(k, u"Attivo", true);
    rs.Aggiorna(k);
    // What the server holds, read on its own driver.
    EXPECT_EQ(db->Valore("SELECT Prezzo FROM Articoli WHERE Codice = 'B2'"),
              Variant(Currency::daDecimillesimi(12345678)));
    EXPECT_EQ(db->Valore("SELECT Ora FROM Articoli WHERE Codice = 'B2'").testo(),
              "31/01/2026 23:00:59");
    EXPECT_EQ(db->Valore("SELECT Attivo FROM Articoli WHERE Codice = 'B2'"), Variant(true));

    // Read back through ODBC: every kind as it was written; the key compares without case.
    const QString l = rs.ApriRs(*c, Testo(), {}, "SELECT * FROM Articoli WHERE Codice = 'b2'");
    ASSERT_EQ(rs.NumRecord(l), 1);
    EXPECT_EQ(rs.LeggiCampo(l, u"Descrizione"), Variant("l'una è \\ \"due\""));
    EXPECT_EQ(rs.LeggiCampo(l, u"Prezzo"), Variant(Currency::daDecimillesimi(12345678)));
    EXPECT_EQ(rs.LeggiCampo(l, u"Qta"), Variant(2.5));
    EXPECT_EQ(rs.LeggiCampo(l, u"Pezzi"), Variant(7));
    EXPECT_EQ(rs.LeggiCampo(l, u"DataIns"), Variant(Data::daGma(2026, 1, 31)));
    EXPECT_EQ(rs.LeggiCampo(l, u"Ora").testo(), "31/01/2026 23:00:59");
    EXPECT_EQ(rs.LeggiCampo(l, u"Attivo"), Variant(true));
    EXPECT_EQ(rs.LeggiCampo(l, u"articoli.CODICE"), Variant("B2"));
    // A bound value compares the same way.
    IstruzioneDb& st = c->Db(Testo()).Istruzione("SELECT Pezzi FROM Articoli WHERE Codice = ?1");
    st.Lega(0, Variant("b2"), TipoCampo::Testo);
    ASSERT_TRUE(st.Passo());
    EXPECT_EQ(st.Valore(0, TipoCampo::Intero), Variant(7));
    st.Azzera();
    // Changed and deleted through its key.
    rs.Modifica(l);
    rs.ScriviCampo(l, u"Pezzi", 8);
    rs.Aggiorna(l);
    EXPECT_EQ(db->Valore("SELECT Pezzi FROM Articoli WHERE Codice = 'B2'"), Variant(8));
    rs.Elimina(l);
    EXPECT_EQ(db->Conta("Articoli"), 1);
}

TEST_F(OdbcTest, ChiaveDuplicataE3022ELaTransazioneProsegue) {
    auto c = Apri(qEnvironmentVariable("PGPASSWORD"));
    GestRecordset rs;
    const QString k = rs.ApriRs(*c, Testo(), {}, "SELECT * FROM Articoli WHERE 0 = 1");
    AmbitoTrans t = c->IniziaTrans(Testo());
    const auto aggiungi = [&](const char* codice) {
        rs.Aggiungi(k);
        rs.ScriviCampo(k, u"Codice", codice);
        rs.Aggiorna(k);
    };
    EXPECT_EQ(NumeroErrore([&] { aggiungi("a1"); }), ErrChiaveDuplicata);
    aggiungi("A2");
    t.Conferma();
    EXPECT_EQ(db->Conta("Articoli"), 2);
    // A statement of the caller's the same way.
    EXPECT_EQ(
        NumeroErrore([&] { c->EseguiSql(Testo(), "INSERT INTO Articoli (Codice) VALUES ('A2')"); }),
        ErrChiaveDuplicata);
}

TEST_F(OdbcTest, PasswordSbagliataE3031) {
    EXPECT_EQ(NumeroErrore([&] { Apri(QStringLiteral("sbagliata")); }), ErrPasswordDb);
    // A password that tries to add an attribute of its own (here the right password, which
    // the driver would take as the last one given) stays one wrong password.
    EXPECT_EQ(NumeroErrore([&] {
                  Apri(QStringLiteral("sbagliata};PWD={") + qEnvironmentVariable("PGPASSWORD"));
              }),
              ErrPasswordDb);
}

TEST_F(OdbcTest, UnFileDsnColLoginSql) {
    const QString file = db->Cartella() + QStringLiteral("/azienda.dsn");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[ODBC]\nDRIVER=%1\nSERVER=%2\nPORT=%3\nDATABASE=%4\n")
                .arg(Driver(), qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT"),
                     db->Nome())
                .toUtf8());
    f.close();
    GestConnessione c;
    c.ScriviProprieta("DbSqlPubUID", 12, qEnvironmentVariable("PGUSER"));
    c.ScriviProprieta("DbSqlPubPWD", 12, qEnvironmentVariable("PGPASSWORD"));
    c.ApriDb(file);
    GestRecordset rs;
    EXPECT_EQ(rs.LeggiCampo(
                  rs.ApriRs(c, file, {}, "SELECT Descrizione FROM Articoli", false, kRsSoloLettura),
                  u"Descrizione"),
              Variant("Vite"));
    GestConnessione sbagliata;
    sbagliata.ScriviProprieta("DbSqlPubUID", 12, qEnvironmentVariable("PGUSER"));
    sbagliata.ScriviProprieta("DbSqlPubPWD", 12, QStringLiteral("sbagliata"));
    EXPECT_EQ(NumeroErrore([&] { sbagliata.ApriDb(file); }), ErrPasswordDb);
}

TEST(Odbc, SoloPostgreSqlTramiteOdbc) {
    EXPECT_NO_THROW(ControllaDbmsOdbc(QStringLiteral("PostgreSQL")));
    for (const char* altro : {"SQLite", "Microsoft SQL Server", ""}) {
        try {
            ControllaDbmsOdbc(QString::fromUtf8(altro));
            ADD_FAILURE() << altro;
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), ErrDriver);
            EXPECT_TRUE(e.descrizione().contains(QStringLiteral("solo PostgreSQL")));
        }
    }
}

}  // namespace
