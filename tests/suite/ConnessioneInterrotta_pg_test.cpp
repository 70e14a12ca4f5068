// A session that the server ends under a statement (a trigger that terminates its own
// backend, so that nothing depends on timing): the statement fails with 3151, every later
// call on the connection fails the same way naming the first cause (never "pipeline mode"),
// and a recordset that the rollback could not read again never passes for an empty one.
#include "common/DbProva.h"
#include "suite/db/BackendPg.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

TEST(NumeroDaSqlstatePg, LaConnessionePersaHaIlSuoNumero) {
    const struct {
        const char* sqlstate;
        int numero;
    } casi[] = {
        {"08006", ErrConnessionePersa},  // connection failure
        {"08003", ErrConnessionePersa},  // connection does not exist
        {"57P01", ErrConnessionePersa},  // terminated by an administrator
        {"57P02", ErrConnessionePersa},  // server crash
        {"23505", ErrChiaveDuplicata},
        {"55P03", ErrDatiBloccati},
        {"P0001", ErrDriver},  // a trigger's own exception
        {"", ErrDriver},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(NumeroDaSqlstate(QString::fromLatin1(c.sqlstate)), c.numero) << c.sqlstate;
    }
}

class SessioneTerminataPg : public ::testing::Test {
protected:
    void SetUp() override {
        SALTA_SENZA_MOTORE(DbProva::Motore::Postgres);
        db = std::make_unique<DbProva>(DbProva::SoloLockGestPg());
        // A lock row of year 1999 ends the session that inserts it.
        db->Esegui(
            "create function termina_sessione() returns trigger language plpgsql as $$ begin "
            "perform pg_terminate_backend(pg_backend_pid()); return new; end $$");
        db->Esegui(
            "create trigger Termina before insert on LockGest for each row when (new.Anno = "
            "1999) execute function termina_sessione()");
        conn = db->NuovaConnessione();
        // The insert prepared once, so that the one that ends the session is only run (with
        // the savepoints held back for it, inside a transaction).
        conn->EseguiSql(db->Nome(),
                        "insert into LockGest (Tipo, Anno, NumReg, Utente) values ('P', 1998, 1, "
                        "'mario')");
        conn->EseguiSql(db->Nome(), "delete from LockGest");
    }

    // Runs the statement that ends the session; the error it raised.
    Errore Termina() {
        try {
            conn->EseguiSql(db->Nome(),
                            "insert into LockGest (Tipo, Anno, NumReg, Utente) values ('P', "
                            "1999, 1, 'mario')");
        } catch (const Errore& e) {
            return e;
        }
        ADD_FAILURE() << "the statement that ends the session went through";
        return Errore(0, QString());
    }

    // After the loss every call raises the same error, naming its cause.
    void ControllaDopo(const Errore& prima, const std::function<void()>& chiamata,
                       const char* cosa) {
        try {
            chiamata();
            ADD_FAILURE() << cosa << ": no error on a lost connection";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), ErrConnessionePersa) << cosa;
            EXPECT_TRUE(e.descrizione().contains(prima.descrizione()))
                << cosa << ": " << e.descrizione().toStdString();
            EXPECT_FALSE(e.descrizione().contains(QStringLiteral("pipeline"))) << cosa;
        }
    }

    std::unique_ptr<DbProva> db;
    std::unique_ptr<GestConnessione> conn;
};

void ControllaCausa(const Errore& e) {
    EXPECT_EQ(e.numero(), ErrConnessionePersa) << e.descrizione().toStdString();
    EXPECT_TRUE(e.descrizione().startsWith(
        QStringLiteral("Connessione al server del database interrotta (")))
        << e.descrizione().toStdString();
    EXPECT_TRUE(e.descrizione().contains(
        QStringLiteral("terminating connection due to administrator command")))
        << e.descrizione().toStdString();
}

TEST_F(SessioneTerminataPg, FuoriTransazioneOgniChiamataDopoNominaLaCausa) {
    const Errore e = Termina();
    ControllaCausa(e);
    ControllaDopo(
        e, [&] { conn->EseguiSql(db->Nome(), "delete from LockGest"); }, "statement");
    ControllaDopo(
        e, [&] { AmbitoTrans t = conn->IniziaTrans(db->Nome()); }, "begin");
}

// Inside a transaction the savepoint held back goes with the statement, in libpq's pipeline:
// the connection must not be left in pipeline mode.
TEST_F(SessioneTerminataPg, NellaPipelineOgniChiamataDopoNominaLaCausa) {
    AmbitoTrans trans = conn->IniziaTrans(db->Nome());
    AmbitoTrans punto = conn->IniziaTrans(db->Nome());
    const Errore e = Termina();
    ControllaCausa(e);
    ControllaDopo(
        e, [&] { conn->EseguiSql(db->Nome(), "delete from LockGest"); }, "statement");
    ControllaDopo(
        e, [&] { punto.Annulla(); }, "rollback to savepoint");
    ControllaDopo(
        e, [&] { trans.Conferma(); }, "commit");
}

// A recordset that wrote inside the transaction is read again after the rollback; when that
// fails it raises the loss instead of showing no rows.
TEST_F(SessioneTerminataPg, UnRecordsetNonRilettoNonSembraVuoto) {
    db->Esegui("insert into LockGest (Tipo, Anno, NumReg, Utente) values ('F', 2026, 1, 'luigi')");
    GestRecordset rs;
    AmbitoTrans trans = conn->IniziaTrans(db->Nome());
    const QString k = rs.ApriRs(*conn, db->Nome(), QString(),
                                "select * from LockGest where Anno = 2026", false, kRsModificabile);
    rs.Modifica(k);
    rs.ScriviCampo(k, u"Stato", QStringLiteral("2"));
    rs.Aggiorna(k);
    const Errore e = Termina();
    ControllaCausa(e);
    trans.AnnullaSilenzioso();
    ControllaDopo(
        e, [&] { rs.NessunRecord(k); }, "NessunRecord");
    ControllaDopo(
        e, [&] { rs.Eof(k); }, "Eof");
    ControllaDopo(
        e, [&] { rs.LeggiCampo(k, u"Utente"); }, "LeggiCampo");
    // The row is there, as the rollback left it.
    EXPECT_EQ(db->Righe("select * from LockGest", {"Anno", "Utente", "Stato"}),
              QStringList{"2026|luigi|-"});
}

}  // namespace
