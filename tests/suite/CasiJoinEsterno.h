// Outer joins in a recordset, on every engine: the SQLite instance is in
// RecordsetJoinEsterno_test.cpp, the PostgreSQL one in RecordsetJoinEsterno_pg_test.cpp.
#pragma once

#include "common/DbProva.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/db/GestRecordset.h"

#include <gtest/gtest.h>

namespace {

const char* const SchemaOrdini = R"(
table Clienti
    Cliente     text(10)
    Nome        text(40)
    primary key Cliente

table Ordini
    Numero      integer
    Cliente     text(10)
    Stato       text(1)
    primary key Numero

demo Clienti
    Cliente | Nome
    C1      | Rossi

demo Ordini
    Numero | Cliente | Stato
    1      | C1      | A
    2      | C9      | A
)";

// A row of an outer join whose master row is missing can still be edited: the missing
// table has nothing to read again.
using RecordsetJoinEsterno = ProvaMotore;

TEST_P(RecordsetJoinEsterno, SiModificaLaRigaSenzaRigaCollegata) {
    DbProva db(Opzioni({"LockGest"}));
    db.CreaTabelle(QString::fromUtf8(SchemaOrdini));
    GestRecordset rs;
    const QString k = rs.ApriRs(*gConn, gsNomeDb, QString(),
                                "SELECT Ordini.*, Clienti.* FROM Ordini LEFT JOIN Clienti"
                                " ON Ordini.Cliente = Clienti.Cliente ORDER BY Ordini.Numero");
    for (; !rs.Eof(k); rs.MuoviSucc(k)) {
        rs.Modifica(k);
        rs.ScriviCampo(k, u"Ordini.Stato", QStringLiteral("E"));
        rs.Aggiorna(k);
    }
    EXPECT_EQ(db.Conta("Ordini", "Stato = 'E'"), 2);
    // The row that has its master row still reads it again.
    db.Esegui("UPDATE Clienti SET Nome = 'Rossi srl'");
    rs.MuoviPrimo(k);
    rs.Modifica(k);
    EXPECT_EQ(rs.LeggiCampo(k, u"Clienti.Nome").testo(), "Rossi srl");
    rs.MuoviSucc(k);
    rs.Modifica(k);
    EXPECT_TRUE(rs.ValoreCampo(k, u"Clienti.Nome").isNull());
}

}  // namespace
