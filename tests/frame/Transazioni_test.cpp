/*
 * Checks the transaction helpers on the primary connection, the date-field writer and the table
 * and field lookups, each test opening its own DbProva database with the tables it needs.
 */
#include "frame/Transazioni.h"
#include "common/DbProva.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/db/GestRecordset.h"

#include <gtest/gtest.h>

namespace {

TEST(Transazioni, IniziaConfermaAnnullaSullaConnessionePrimaria) {
    DbProva db({"LockGest"});
    {
        // The inner scope nests in the outer one: rolling it back drops row 2 only, and row 1
        // survives until the outer commit, hence the count of 1 afterwards.
        AmbitoTrans t = IniziaTransazione(0, true, nullptr, true, "");
        db.Esegui("INSERT INTO LockGest (Tipo, Anno, NumReg) VALUES ('P', 2026, 1)");
        AmbitoTrans interna = IniziaTransazione();
        db.Esegui("INSERT INTO LockGest (Tipo, Anno, NumReg) VALUES ('P', 2026, 2)");
        AnnullaTransazione(interna);
        // A procedure that began nothing rolls back: its caller's transaction stays.
        AmbitoTrans nessuna;
        AnnullaTransazione(nessuna, 0, true, nullptr, true, "");
        EXPECT_TRUE(t.Aperto());
        ConfermaTransazione(t);
    }
    EXPECT_EQ(db.Conta("LockGest"), 1);
    // After the outer commit no transaction level is left open on the database.
    EXPECT_EQ(gConn->LivelloTrans(gsNomeDb), 0);
    {
        AmbitoTrans t = IniziaTransazione();
        db.Esegui("INSERT INTO LockGest (Tipo, Anno, NumReg) VALUES ('P', 2026, 3)");
        AnnullaTransazione(t);
    }
    EXPECT_EQ(db.Conta("LockGest"), 1);
}

TEST(Transazioni, ScriviCampoDataSvuotaIlSegnaposto) {
    DbProva db;
    db.CreaTabelle("table Date\n    Id integer\n    Giorno date\n    primary key Id\n");
    GestRecordset rs;
    // The WHERE 0 = 1 query fetches no rows, leaving an empty recordset with the table's columns
    // to add rows to.
    const QString k = rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Date WHERE 0 = 1");
    const Variant valori[] = {Variant("01/01/100"), Variant(Data::daGma(100, 1, 1)),
                              Variant("15/06/2026"), Variant::Null()};
    int id = 1;
    for (const Variant& v : valori) {
        rs.Aggiungi(k);
        rs.ScriviCampo(k, u"Id", id++);
        ScriviCampoData(rs, k, "Giorno", v);
        rs.Aggiorna(k);
    }
    // The year-100 date, as text or as a Data, is written like Null: three rows get NULL and only
    // 15/06/2026 is stored.
    EXPECT_EQ(db.Conta("Date", "Giorno IS NULL"), 3);
    EXPECT_EQ(db.Valore("SELECT Giorno FROM Date WHERE Id = 3"), Variant(Data::daGma(2026, 6, 15)));
}

TEST(Transazioni, EsisteCampoEsisteTabella) {
    EXPECT_FALSE(EsisteTabella("LockGest"));  // no connection: false, never "exists"
    DbProva db({"LockGest"});
    // Table and field names match in any case, and an empty database name behaves like the default
    // one.
    EXPECT_TRUE(EsisteTabella("LockGest"));
    EXPECT_TRUE(EsisteTabella("lockgest", gsNomeDb));
    EXPECT_FALSE(EsisteTabella("LibriIva"));
    EXPECT_TRUE(EsisteCampo("LockGest", "PadreNumReg"));
    EXPECT_TRUE(EsisteCampo("LOCKGEST", "padrenumreg", ""));
    EXPECT_FALSE(EsisteCampo("LockGest", "NonCe"));
    EXPECT_FALSE(EsisteCampo("NonCe", "Tipo"));
    EXPECT_FALSE(EsisteCampo("LockGest", "Tipo", "altro.db"));  // a database not open
}

}  // namespace
