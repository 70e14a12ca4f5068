// The recordset layer's behaviour, one table of cases for every engine: the SQLite instance
// is in Recordset_test.cpp, the PostgreSQL one in Recordset_pg_test.cpp.
#pragma once

#include "common/DbProva.h"
#include "common/NumeroErrore.h"
#include "common/ProvaAmbiente.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <QSet>
#include <functional>
#include <memory>

namespace {

const char* const SchemaArticoli = R"(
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
    Codice | Descrizione | Prezzo | Qta | Pezzi | DataIns    | Attivo
    A1     | Vite        | 1,25   | 10  | 3     | 2026-01-31 | -1
    A2     | Bullone     | 2,5    | 0,5 | 7     | 2026-02-01 | 0
    A3     | Dado        | 0,1    |     | 1     |            | -1
)";

class RecordsetTest : public ProvaAmbiente<DbProva> {
protected:
    void Crea() override { db.emplace(Opzioni({"LockGest"})); }
    void Prepara() override { db->CreaTabelle(QString::fromUtf8(SchemaArticoli)); }

    QString Apri(const QString& sql, int tipo = 2, const QString& chiave = {}) {
        return rs.ApriRs(*gConn, gsNomeDb, chiave, sql, false, tipo);
    }

    GestRecordset rs;
};

TEST_P(RecordsetTest, PosizioniEConteggiNelloScorrere) {
    const QString k = Apri("SELECT * FROM Articoli ORDER BY Codice");
    EXPECT_EQ(rs.NumRecord(k), 3);
    EXPECT_EQ(rs.Posizione(k), 0);
    EXPECT_FALSE(rs.Eof(k));
    EXPECT_EQ(rs.LeggiCampo(k, u"Codice"), Variant("A1"));
    rs.MuoviSucc(k);
    rs.MuoviSucc(k);
    EXPECT_EQ(rs.Posizione(k), 2);
    rs.MuoviSucc(k);
    EXPECT_TRUE(rs.Eof(k));
    EXPECT_EQ(rs.Posizione(k), -1);
    // A read past the last row is Empty, and moving on stays there.
    EXPECT_TRUE(rs.LeggiCampo(k, u"Codice").isEmpty());
    EXPECT_TRUE(rs.ValoreCampo(k, u"Codice").isEmpty());
    rs.MuoviSucc(k);
    EXPECT_TRUE(rs.Eof(k));
    rs.MuoviPrec(k);
    EXPECT_EQ(rs.LeggiCampo(k, u"Codice"), Variant("A3"));
    rs.MuoviPrimo(k);
    rs.MuoviPrec(k);
    EXPECT_EQ(rs.Posizione(k), -1);
    EXPECT_FALSE(rs.Eof(k));
    rs.MuoviSucc(k);
    EXPECT_EQ(rs.LeggiCampo(k, u"Codice"), Variant("A1"));
    rs.MuoviUlt(k);
    EXPECT_EQ(rs.Posizione(k), 2);
    rs.MuoviA(k, 1);
    EXPECT_EQ(rs.LeggiCampo(k, u"Codice"), Variant("A2"));

    const QString vuoto = Apri("SELECT * FROM Articoli WHERE 0 = 1", 4);
    EXPECT_TRUE(rs.NessunRecord(vuoto));
    EXPECT_TRUE(rs.Eof(vuoto));
    EXPECT_EQ(rs.Posizione(vuoto), -1);
    EXPECT_TRUE(rs.LeggiCampo(vuoto, u"Codice").isEmpty());
    rs.MuoviUlt(vuoto);
    EXPECT_TRUE(rs.Eof(vuoto));
}

TEST_P(RecordsetTest, LetturaPerTipoENulli) {
    const QString k = Apri("SELECT * FROM Articoli WHERE Codice = 'A3'");
    // Typed reads: amounts as Currency, whole numbers, flags, dates.
    EXPECT_EQ(rs.LeggiCampo(k, u"Prezzo"), Variant(Currency::daDecimillesimi(1000)));
    EXPECT_EQ(rs.LeggiCampo(k, u"Pezzi"), Variant(1));
    EXPECT_EQ(rs.LeggiCampo(k, u"Attivo"), Variant(true));
    // Null reads as 0 / "" / false through LeggiCampo, as Null through ValoreCampo.
    EXPECT_EQ(rs.LeggiCampo(k, u"Qta"), Variant(0.0));
    EXPECT_EQ(rs.LeggiCampo(k, u"DataIns"), Variant(QString()));
    EXPECT_EQ(rs.LeggiCampo(k, u"Ora"), Variant(QString()));
    EXPECT_TRUE(rs.ValoreCampo(k, u"Qta").isNull());
    // A column the recordset does not hold is Empty; names: any case, qualified or not.
    EXPECT_TRUE(rs.LeggiCampo(k, u"Inesistente").isEmpty());
    EXPECT_EQ(rs.LeggiCampo(k, u"articoli.PEZZI"), Variant(1));
    EXPECT_EQ(rs.LeggiCampo(k, u"Altra.Pezzi"), Variant(1));
    // Type codes.
    EXPECT_EQ(rs.LeggiCampo(k, u"Pezzi", kTipoDoppio), Variant(1.0));
    EXPECT_EQ(rs.LeggiCampo(k, u"Qta", kTipoLungo), Variant(0));
    EXPECT_EQ(rs.LeggiCampo(k, u"Prezzo", kTipoTesto), Variant("0,1"));

    const QString a1 = Apri("SELECT * FROM Articoli WHERE Codice = 'A1'");
    EXPECT_EQ(rs.LeggiCampo(a1, u"DataIns"), Variant(Data::daGma(2026, 1, 31)));
    EXPECT_EQ(rs.LeggiCampo(a1, u"Prezzo"), Variant(Currency::daDecimillesimi(12500)));

    const QString somma =
        Apri("SELECT sum(Prezzo) AS Totale, max(Qta) AS M FROM Articoli WHERE 0 = 1", 4);
    EXPECT_TRUE(rs.LeggiCampo(somma, u"Totale").isEmpty());  // an expression's Null
}

TEST_P(RecordsetTest, AggiungiModificaEliminaScrivonoIlDatabase) {
    const QString k = Apri("SELECT * FROM Articoli ORDER BY Codice");
    rs.Aggiungi(k);
    EXPECT_EQ(rs.NumRecord(k), 4);
    EXPECT_EQ(rs.Posizione(k), 3);
    rs.ScriviCampo(k, u"Codice", "B9");
    rs.ScriviCampo(k, u"Prezzo", "1.234,5");
    rs.ScriviCampo(k, u"Pezzi", 4.6);
    rs.ScriviCampo(k, u"DataIns", "15/03/2026");
    rs.ScriviCampo(k, u"Ora", Variant(Data(Data::daGma(2026, 3, 15).giorno(), 3600 * 10 + 5)));
    rs.ScriviCampo(k, u"Attivo", true);
    rs.Aggiorna(k);
    EXPECT_EQ(rs.Posizione(k), 3);
    EXPECT_EQ(db->Valore("SELECT Prezzo FROM Articoli WHERE Codice = 'B9'"),
              Variant(Currency::daDecimillesimi(12345000)));
    EXPECT_EQ(db->Valore("SELECT Pezzi FROM Articoli WHERE Codice = 'B9'"), Variant(5));
    EXPECT_EQ(db->Valore("SELECT DataIns FROM Articoli WHERE Codice = 'B9'"),
              Variant(Data::daGma(2026, 3, 15)));
    EXPECT_EQ(db->Valore("SELECT Ora FROM Articoli WHERE Codice = 'B9'").testo(),
              "15/03/2026 10:00:05");
    EXPECT_EQ(db->Valore("SELECT Attivo FROM Articoli WHERE Codice = 'B9'"), Variant(true));
    EXPECT_EQ(db->Conta("Articoli", "Attivo = -1"), 3);

    // Modifica reads the row again: a change another connection committed since the
    // opening is seen, and Aggiorna writes only the columns changed.
    rs.MuoviPrimo(k);
    auto altra = db->NuovaConnessione();
    altra->EseguiSql({}, "UPDATE Articoli SET Descrizione = 'Vite lunga' WHERE Codice = 'A1'");
    EXPECT_EQ(rs.LeggiCampo(k, u"Descrizione"), Variant("Vite"));
    rs.Modifica(k);
    EXPECT_EQ(rs.LeggiCampo(k, u"Descrizione"), Variant("Vite lunga"));
    rs.ScriviCampo(k, u"Prezzo", Currency::daDecimillesimi(15000));
    altra->EseguiSql({}, "UPDATE Articoli SET Qta = 99 WHERE Codice = 'A1'");
    rs.Aggiorna(k);
    EXPECT_EQ(db->Valore("SELECT Descrizione FROM Articoli WHERE Codice = 'A1'"),
              Variant("Vite lunga"));
    EXPECT_EQ(db->Valore("SELECT Qta FROM Articoli WHERE Codice = 'A1'"), Variant(99.0));
    EXPECT_EQ(db->Valore("SELECT Prezzo FROM Articoli WHERE Codice = 'A1'"),
              Variant(Currency::daDecimillesimi(15000)));

    // Elimina: the row goes, no row is current, MuoviSucc reaches the one that followed.
    rs.MuoviA(k, 1);
    rs.Elimina(k);
    EXPECT_EQ(db->Conta("Articoli", "Codice = 'A2'"), 0);
    EXPECT_EQ(rs.NumRecord(k), 3);
    EXPECT_EQ(rs.Posizione(k), -1);
    EXPECT_TRUE(rs.LeggiCampo(k, u"Codice").isEmpty());
    EXPECT_EQ(NumeroErrore([&] { rs.Modifica(k); }), ErrNessunRecord);
    rs.MuoviSucc(k);
    EXPECT_EQ(rs.LeggiCampo(k, u"Codice"), Variant("A3"));
    // Deleting the last row leaves the recordset past its end.
    rs.MuoviUlt(k);
    rs.Elimina(k);
    EXPECT_TRUE(rs.Eof(k));
    EXPECT_EQ(db->Conta("Articoli"), 2);
}

TEST_P(RecordsetTest, DopoModificaLeLettureVedonoIlDatabase) {
    const QString k = Apri("SELECT * FROM Articoli ORDER BY Codice");
    auto altra = db->NuovaConnessione();
    altra->EseguiSql({}, "UPDATE Articoli SET Descrizione = 'Prima' WHERE Codice = 'A1'");
    rs.Modifica(k);
    rs.ScriviCampo(k, u"Prezzo", 7);
    altra->EseguiSql({},
                     "UPDATE Articoli SET Descrizione = 'Altra', Prezzo = 3 WHERE Codice = 'A1'");
    // What this edit wrote stays; the rest is what the database held: a server read the row
    // at Modifica, SQLite reads it at the first read that follows (so it sees the later
    // change too).
    EXPECT_EQ(rs.LeggiCampo(k, u"Prezzo"), Variant(Currency::daIntero(7)));
    EXPECT_EQ(rs.LeggiCampo(k, u"Descrizione"), Variant(SuServer() ? "Prima" : "Altra"));
    rs.MuoviSucc(k);  // the edit is dropped: the values it replaced come back
    rs.MuoviPrimo(k);
    EXPECT_EQ(rs.LeggiCampo(k, u"Prezzo"),
              Variant(SuServer() ? Currency::daDecimillesimi(12500) : Currency::daIntero(3)));
    // A row another user deleted meanwhile cannot be stored.
    rs.MuoviSucc(k);
    rs.Modifica(k);
    rs.ScriviCampo(k, u"Pezzi", 1);
    altra->EseguiSql({}, "DELETE FROM Articoli WHERE Codice = 'A2'");
    EXPECT_EQ(NumeroErrore([&] { rs.Aggiorna(k); }), ErrDatiCambiati);
    EXPECT_EQ(db->Conta("Articoli"), 2);
}

// Until the transaction ends nobody else changes a row it edits: the other user waits, then
// gives up with 3260. A plain re-read inside the transaction takes no lock of its own, so the
// edit that follows it still takes the row's.
TEST_P(RecordsetTest, ModificaInTransazioneTieneLaRigaFinoAllaFine) {
    auto altra = db->NuovaConnessione();
    altra->ScriviProprieta("DbSecondiAttesa", 12, 1);
    for (const bool riletta : {false, true}) {
        SCOPED_TRACE(riletta ? "dopo una rilettura" : "modifica diretta");
        db->Esegui("UPDATE Articoli SET Pezzi = 3 WHERE Codice = 'A1'");
        const QString k = Apri("SELECT * FROM Articoli WHERE Codice = 'A1'");
        AmbitoTrans t = gConn->IniziaTrans(gsNomeDb);
        if (riletta) {
            rs.Riaggiorna(k);
        }
        rs.Modifica(k);
        rs.ScriviCampo(k, u"Pezzi", 30);
        EXPECT_EQ(NumeroErrore([&] {
                      altra->EseguiSql({}, "UPDATE Articoli SET Pezzi = 99 WHERE Codice = 'A1'");
                  }),
                  ErrDatiBloccati);
        rs.Aggiorna(k);
        t.Conferma();
        EXPECT_EQ(altra->EseguiSql({}, "UPDATE Articoli SET Pezzi = Pezzi + 1 WHERE Codice = 'A1'"),
                  1);
        EXPECT_EQ(db->Valore("SELECT Pezzi FROM Articoli WHERE Codice = 'A1'"), Variant(31));
        rs.ChiudiRs(k);
    }
}

// A row this transaction holds (it wrote it) is edited again without waiting for anyone, but
// what the caller's own statements wrote to it, or a rollback to a savepoint undid, is read.
TEST_P(RecordsetTest, UnaRigaTenutaSiRileggeDopoLeScrittureDelChiamante) {
    const QString k = Apri("SELECT * FROM Articoli WHERE Codice = 'A1'");
    AmbitoTrans t = gConn->IniziaTrans(gsNomeDb);
    rs.Modifica(k);
    rs.ScriviCampo(k, u"Pezzi", 30);
    rs.Aggiorna(k);
    rs.Modifica(k);
    rs.ScriviCampo(k, u"Pezzi", 31);
    rs.Aggiorna(k);
    db->Esegui("UPDATE Articoli SET Descrizione = 'Nuova', Qta = 2 WHERE Codice = 'A1'");
    rs.Modifica(k);
    EXPECT_EQ(rs.LeggiCampo(k, u"Descrizione"), Variant("Nuova"));
    rs.ScriviCampo(k, u"Qta", 2.5);
    rs.Aggiorna(k);
    {
        AmbitoTrans punto = gConn->IniziaTrans(gsNomeDb);
        rs.Modifica(k);
        rs.ScriviCampo(k, u"Descrizione", QStringLiteral("Annullata"));
        rs.Aggiorna(k);
        punto.Annulla();
    }
    rs.Modifica(k);
    EXPECT_EQ(rs.LeggiCampo(k, u"Descrizione"), Variant("Nuova"));
    rs.ScriviCampo(k, u"Pezzi", 32);
    rs.Aggiorna(k);
    t.Conferma();
    EXPECT_EQ(db->Valore("SELECT Descrizione FROM Articoli WHERE Codice = 'A1'"), Variant("Nuova"));
    EXPECT_EQ(db->Valore("SELECT Qta FROM Articoli WHERE Codice = 'A1'"), Variant(2.5));
    EXPECT_EQ(db->Valore("SELECT Pezzi FROM Articoli WHERE Codice = 'A1'"), Variant(32));
}

TEST_P(RecordsetTest, VuotoScriveNullEValoriChiariSonoRifiutati) {
    const QString k = Apri("SELECT * FROM Articoli WHERE Codice = 'A1'");
    rs.Modifica(k);
    rs.ScriviCampo(k, u"Descrizione", "");
    rs.ScriviCampo(k, u"Prezzo", "");
    rs.ScriviCampo(k, u"Pezzi", Variant());
    rs.ScriviCampo(k, u"DataIns", "");
    rs.Aggiorna(k);
    EXPECT_EQ(db->Conta("Articoli",
                        "Codice = 'A1' AND Descrizione IS NULL AND Prezzo IS NULL AND "
                        "Pezzi IS NULL AND DataIns IS NULL"),
              1);
    EXPECT_TRUE(rs.ValoreCampo(k, u"Prezzo").isNull());

    struct Caso {
        const char* campo;
        Variant valore;
        int errore;
    };
    const Caso casi[] = {
        {"Pezzi", "dodici", ErrTipo},
        {"Prezzo", "1,2,3x", ErrTipo},
        {"DataIns", "31/02/2026", ErrTipo},
        {"Attivo", "forse", ErrTipo},
        {"Descrizione", Variant(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), ErrDriver},
        {"NonCe", "x", ErrDriver},
    };
    for (const Caso& c : casi) {
        rs.Modifica(k);
        EXPECT_EQ(NumeroErrore([&] { rs.ScriviCampo(k, QString::fromUtf8(c.campo), c.valore); }),
                  c.errore)
            << c.campo;
    }
    // Writing without Aggiungi or Modifica, or with no current row.
    rs.MuoviPrimo(k);
    EXPECT_EQ(NumeroErrore([&] { rs.ScriviCampo(k, u"Pezzi", 1); }), ErrNessunRecord);
    EXPECT_EQ(NumeroErrore([&] { rs.Aggiorna(k); }), ErrNessunRecord);
    rs.MuoviSucc(k);
    EXPECT_EQ(NumeroErrore([&] { rs.Modifica(k); }), ErrNessunRecord);
    EXPECT_EQ(NumeroErrore([&] { rs.Elimina(k); }), ErrNessunRecord);
    // A text longer than its column is refused, as a server would.
    rs.MuoviPrimo(k);
    rs.Modifica(k);
    rs.ScriviCampo(k, u"Codice", QString(21, u'x'));
    EXPECT_EQ(NumeroErrore([&] { rs.Aggiorna(k); }), ErrDriver);
    EXPECT_EQ(rs.LeggiCampo(k, u"Codice"), Variant("A1"));
    // A read-only recordset refuses changes.
    const QString sola = Apri("SELECT * FROM Articoli", 4);
    EXPECT_EQ(NumeroErrore([&] { rs.Aggiungi(sola); }), ErrDriver);
    EXPECT_EQ(NumeroErrore([&] { rs.Modifica(sola); }), ErrDriver);
}

TEST_P(RecordsetTest, ChiaveDuplicataE3022SenzaRigheAMeta) {
    const QString k = Apri("SELECT * FROM Articoli WHERE 0 = 1");
    rs.Aggiungi(k);
    rs.ScriviCampo(k, u"Codice", "a2");  // the key compares without case: A2 exists
    rs.ScriviCampo(k, u"Descrizione", "Doppione");
    EXPECT_EQ(NumeroErrore([&] { rs.Aggiorna(k); }), ErrChiaveDuplicata);
    EXPECT_EQ(db->Conta("Articoli"), 3);
    EXPECT_EQ(db->Conta("Articoli", "Descrizione = 'Doppione'"), 0);
    // The added row is gone from memory too, and no row is current.
    EXPECT_EQ(rs.NumRecord(k), 0);
    EXPECT_EQ(rs.Posizione(k), -1);
    // The recordset goes on working.
    rs.Aggiungi(k);
    rs.ScriviCampo(k, u"Codice", "A4");
    rs.Aggiorna(k);
    EXPECT_EQ(db->Conta("Articoli"), 4);

    // An edit that would duplicate a key gets its old values back.
    const QString m = Apri("SELECT * FROM Articoli WHERE Codice = 'A4'");
    rs.Modifica(m);
    rs.ScriviCampo(m, u"Codice", "A1");
    EXPECT_EQ(NumeroErrore([&] { rs.Aggiorna(m); }), ErrChiaveDuplicata);
    EXPECT_EQ(rs.LeggiCampo(m, u"Codice"), Variant("A4"));
    EXPECT_EQ(db->Conta("Articoli", "Codice = 'A4'"), 1);

    // The lock table refuses a second lock on the same record the same way.
    const QString l = Apri("SELECT * FROM LockGest WHERE 0 = 1");
    for (int i = 0; i < 2; ++i) {
        rs.Aggiungi(l);
        rs.ScriviCampo(l, u"Tipo", "P");
        rs.ScriviCampo(l, u"Anno", 2026);
        rs.ScriviCampo(l, u"NumReg", 15);
        rs.ScriviCampo(l, u"Utente", i == 0 ? "mario" : "luigi");
        if (i == 0) {
            rs.Aggiorna(l);
        } else {
            EXPECT_EQ(NumeroErrore([&] { rs.Aggiorna(l); }), ErrChiaveDuplicata);
        }
    }
    EXPECT_EQ(db->Conta("LockGest"), 1);
    EXPECT_EQ(db->Valore("SELECT Utente FROM LockGest"), Variant("mario"));
}

TEST_P(RecordsetTest, UnaRigaAggiuntaNasceVuota) {
    // The memory of a closed recordset serves the next one: nothing of it shows through.
    rs.ChiudiRs(Apri("SELECT * FROM Articoli ORDER BY Codice"));
    const QString k = Apri("SELECT * FROM Articoli WHERE 0 = 1");
    rs.Aggiungi(k);
    rs.ScriviCampo(k, u"Codice", "N2");
    for (const char* campo : {"Descrizione", "Prezzo", "Qta", "Pezzi", "DataIns", "Attivo"}) {
        EXPECT_TRUE(rs.ValoreCampo(k, QString::fromUtf8(campo)).isNull()) << campo;
    }
    rs.Aggiorna(k);
    EXPECT_EQ(db->Conta("Articoli", "Codice = 'N2' AND Descrizione IS NULL AND Pezzi IS NULL"), 1);
}

TEST_P(RecordsetTest, RiaggiornaTieneLaRigaAggiuntaSuWhereFalso) {
    const QString k = Apri("SELECT * FROM Articoli WHERE 0=1");
    rs.Aggiungi(k);
    rs.ScriviCampo(k, u"Codice", "N1");
    rs.ScriviCampo(k, u"Qta", "2,5");
    rs.Aggiorna(k);
    rs.Riaggiorna(k);
    EXPECT_EQ(rs.NumRecord(k), 1);
    EXPECT_EQ(rs.Posizione(k), 0);
    EXPECT_EQ(rs.LeggiCampo(k, u"Codice"), Variant("N1"));
    EXPECT_EQ(rs.LeggiCampo(k, u"Qta"), Variant(2.5));
    // Another row written by someone else is read again by the key.
    db->Esegui("UPDATE Articoli SET Descrizione = 'Nuovo' WHERE Codice = 'N1'");
    rs.Riaggiorna(k);
    EXPECT_EQ(rs.LeggiCampo(k, u"Descrizione"), Variant("Nuovo"));
    // Only ImpostaRs runs the query again.
    rs.ImpostaRs(k, "SELECT * FROM Articoli WHERE 0=1");
    EXPECT_EQ(rs.NumRecord(k), 0);
    rs.ImpostaRs(k, "SELECT * FROM Articoli ORDER BY Codice DESC");
    EXPECT_EQ(rs.NumRecord(k), 4);
    EXPECT_EQ(rs.LeggiCampo(k, u"Codice"), Variant("N1"));
}

TEST_P(RecordsetTest, UnaModificaLasciataCadeAlloSpostamento) {
    const QString k = Apri("SELECT * FROM Articoli ORDER BY Codice");
    rs.Aggiungi(k);
    rs.ScriviCampo(k, u"Codice", "Z1");
    rs.MuoviPrimo(k);  // the added row was never stored
    EXPECT_EQ(rs.NumRecord(k), 3);
    EXPECT_EQ(db->Conta("Articoli"), 3);
    rs.Modifica(k);
    rs.ScriviCampo(k, u"Descrizione", "Cambiata");
    rs.MuoviSucc(k);
    rs.MuoviPrimo(k);
    EXPECT_EQ(rs.LeggiCampo(k, u"Descrizione"), Variant("Vite"));
    EXPECT_EQ(db->Conta("Articoli", "Descrizione = 'Cambiata'"), 0);
}

TEST_P(RecordsetTest, CercaPrimo) {
    const QString k = Apri("SELECT * FROM Articoli ORDER BY Codice");
    struct Caso {
        const char* criteri;
        const char* trovato;  // nullptr: not found
    };
    const Caso casi[] = {
        {"Codice = 'a2'", "A2"},
        {"codice = 'A2' AND Pezzi = 7", "A2"},
        {"Codice = 'A2' AND Pezzi = 8", nullptr},
        {"Pezzi >= 3", "A1"},
        {"Pezzi < 3", "A3"},
        {"Pezzi <> 3 AND (Attivo = -1)", "A3"},
        {"Prezzo = 2.5", "A2"},
        {"Prezzo > 1.2", "A1"},
        {"DataIns = '2026-02-01'", "A2"},
        {"DataIns > '2026-01-31'", "A2"},
        {"Articoli.Descrizione = 'DADO'", "A3"},
        {"Descrizione <> 'VITE'", "A2"},
        {"Descrizione = 'Bullon'", nullptr},
        {"Descrizione = 'bullone' AND Prezzo = 2.5000", "A2"},
        {"Qta = 0", nullptr},  // Null never matches
        {"Qta <> 0 AND Qta < 1", "A2"},
        {"Descrizione = 'x'' OR ''1''=''1'", nullptr},
    };
    for (const Caso& c : casi) {
        rs.MuoviUlt(k);
        const bool trovato = rs.CercaPrimo(k, QString::fromUtf8(c.criteri));
        EXPECT_EQ(trovato, c.trovato != nullptr) << c.criteri;
        EXPECT_EQ(rs.NonTrovato(k), c.trovato == nullptr) << c.criteri;
        // Not found: the current row stays where it was.
        EXPECT_EQ(rs.LeggiCampo(k, u"Codice"), Variant(c.trovato ? c.trovato : "A3")) << c.criteri;
    }
    for (const char* sbagliato : {"Codice = 'A1' OR Codice = 'A2'", "Codice LIKE 'A%'", "NonCe = 1",
                                  "Codice = ", "Pezzi = 'tre'", "Codice = 'A1"}) {
        const int n = NumeroErrore([&] { rs.CercaPrimo(k, QString::fromUtf8(sbagliato)); });
        EXPECT_TRUE(n == ErrDriver || n == ErrTipo) << sbagliato;
    }
}

const char* const SchemaDocumenti = R"(
table Testate
    Anno     integer
    NumReg   integer
    Cliente  text(10)
    primary key Anno, NumReg

table Righe
    Anno     integer
    NumReg   integer
    Riga     integer
    Articolo text(20)
    Qta      double
    primary key Anno, NumReg, Riga

demo Testate
    Anno | NumReg | Cliente
    2026 | 1      | C01
    2026 | 2      | C02

demo Righe
    Anno | NumReg | Riga | Articolo | Qta
    2026 | 1      | 1    | A1       | 5
    2026 | 1      | 2    | A2       | 6
    2026 | 2      | 1    | A1       | 7
)";

TEST_P(RecordsetTest, JoinScriveLaTabellaGuidaERifiutaLeAltre) {
    db->CreaTabelle(QString::fromUtf8(SchemaDocumenti));
    // Testate's key is not whole in the select list: only Righe is written.
    const QString k = Apri(
        "SELECT Righe.*, Testate.Cliente, Articoli.Descrizione FROM (Righe INNER JOIN Testate ON "
        "Righe.Anno = Testate.Anno AND Righe.NumReg = Testate.NumReg) INNER JOIN Articoli ON "
        "Righe.Articolo = Articoli.Codice ORDER BY Righe.NumReg, Righe.Riga");
    EXPECT_EQ(rs.LeggiCampo(k, u"Testate.Cliente"), Variant("C01"));
    rs.Modifica(k);
    rs.ScriviCampo(k, u"Righe.Qta", 50);
    EXPECT_EQ(NumeroErrore([&] { rs.ScriviCampo(k, u"Testate.Cliente", "X"); }), ErrDriver);
    EXPECT_EQ(NumeroErrore([&] { rs.ScriviCampo(k, u"Descrizione", "X"); }), ErrDriver);
    rs.Aggiorna(k);
    EXPECT_EQ(db->Valore("SELECT Qta FROM Righe WHERE NumReg = 1 AND Riga = 1"), Variant(50.0));
    EXPECT_EQ(db->Valore("SELECT Cliente FROM Testate WHERE NumReg = 1"), Variant("C01"));
    // Elimina deletes the driving table's row only.
    rs.Elimina(k);
    EXPECT_EQ(db->Conta("Righe"), 2);
    EXPECT_EQ(db->Conta("Testate"), 2);
    EXPECT_EQ(db->Conta("Articoli"), 3);

    // Both keys whole: both tables are written, each by its own key; qualified names tell
    // the two "Anno" apart.
    const QString j = Apri(
        "SELECT Testate.*, Righe.* FROM Testate INNER JOIN Righe ON Righe.Anno = Testate.Anno "
        "AND Righe.NumReg = Testate.NumReg WHERE Testate.NumReg = 2");
    EXPECT_EQ(rs.LeggiCampo(j, u"Righe.Riga"), Variant(1));
    rs.Modifica(j);
    rs.ScriviCampo(j, u"Cliente", "C99");
    rs.ScriviCampo(j, u"Righe.Qta", 8);
    rs.Aggiorna(j);
    EXPECT_EQ(db->Valore("SELECT Cliente FROM Testate WHERE NumReg = 2"), Variant("C99"));
    EXPECT_EQ(db->Valore("SELECT Qta FROM Righe WHERE NumReg = 2"), Variant(8.0));

    // A new row over two tables is written whole or not at all.
    rs.Aggiungi(j);
    rs.ScriviCampo(j, u"Testate.Anno", 2026);
    rs.ScriviCampo(j, u"Testate.NumReg", 3);
    rs.ScriviCampo(j, u"Righe.Anno", 2026);
    rs.ScriviCampo(j, u"Righe.NumReg", 2);  // Righe (2026, 2, 1) exists
    rs.ScriviCampo(j, u"Righe.Riga", 1);
    EXPECT_EQ(NumeroErrore([&] { rs.Aggiorna(j); }), ErrChiaveDuplicata);
    EXPECT_EQ(db->Conta("Testate"), 2);
}

TEST_P(RecordsetTest, CopiaRigaECopiaTutto) {
    db->CreaTabelle(R"(
table RigheApp
    Anno     integer
    NumReg   integer
    Riga     integer
    Articolo text(20)
    Qta      double
    primary key Anno, NumReg, Riga
)");
    db->CreaTabelle(QString::fromUtf8(SchemaDocumenti));
    db->Inserisci("RigheApp",
                  "Anno | NumReg | Riga | Articolo | Qta\n"
                  "2026 | 5 | 1 | A1 | 1\n2026 | 5 | 2 | A2 | 2\n2026 | 5 | 3 | A3 | 3");
    const QString da = Apri(
        "SELECT RigheApp.*, Articoli.Descrizione FROM RigheApp INNER JOIN "
        "Articoli ON RigheApp.Articolo = Articoli.Codice ORDER BY Riga");
    const QString a = Apri("SELECT Righe.* FROM Righe WHERE Righe.Anno = -1");
    rs.MuoviSucc(da);
    EXPECT_EQ(rs.CopiaRiga(da, a, true, true, false), 0);
    EXPECT_EQ(db->Conta("Righe", "NumReg = 5 AND Riga = 2 AND Articolo = 'A2' AND Qta = 2"), 1);
    EXPECT_EQ(rs.NumRecord(a), 1);

    // All or none: the copy meets the row it already copied and leaves nothing.
    EXPECT_EQ(NumeroErrore([&] { rs.CopiaTutto(da, a); }), ErrChiaveDuplicata);
    EXPECT_EQ(db->Conta("Righe", "NumReg = 5"), 1);
    // The target ran its query again after the rollback: it holds what the query finds.
    EXPECT_EQ(rs.NumRecord(a), 0);
    EXPECT_EQ(rs.Posizione(da), 1);

    db->Esegui("DELETE FROM Righe WHERE NumReg = 5");
    rs.ImpostaRs(a, "SELECT Righe.* FROM Righe WHERE Righe.Anno = -1");
    EXPECT_EQ(rs.CopiaTutto(da, a, true, true, true), 0);
    EXPECT_EQ(db->Conta("Righe", "NumReg = 5"), 3);
    EXPECT_EQ(rs.NumRecord(a), 3);
    EXPECT_EQ(rs.Posizione(da), 1);
}

TEST_P(RecordsetTest, ChiaviDelInsieme) {
    const QString k1 = Apri("SELECT * FROM Articoli");
    const QString k2 = Apri("SELECT * FROM Articoli WHERE Codice = 'A1'");
    EXPECT_NE(k1, k2);
    EXPECT_GT(rs.NumRecord(k1), 1);  // k1 is now the last one asked
    // Opening under a key that is open replaces that recordset.
    EXPECT_EQ(Apri("SELECT * FROM Articoli WHERE Codice = 'A2'", 2, k1), k1);
    EXPECT_EQ(rs.NumRecord(k1), 1);
    rs.ChiudiRs(k1);
    EXPECT_FALSE(rs.Aperto(k1));
    EXPECT_EQ(NumeroErrore([&] { rs.NumRecord(k1); }), ErrIndice);
    // Many open at once (a run holds one per locked quote), each found by its key.
    QStringList molte;
    for (int i = 0; i < 300; ++i) {
        molte << Apri(i % 2 ? "SELECT * FROM Articoli WHERE Codice = 'A1'"
                            : "SELECT * FROM Articoli");
    }
    EXPECT_EQ(molte.size(), QSet<QString>(molte.begin(), molte.end()).size());
    for (int i = 299; i >= 0; --i) {
        EXPECT_EQ(rs.NumRecord(molte[i]) == 1, i % 2 == 1) << i;
        rs.ChiudiRs(molte[i]);
        EXPECT_FALSE(rs.Aperto(molte[i]));
    }
    rs.ChiudiRs(k1);
    rs.ChiudiRs({});
    EXPECT_EQ(NumeroErrore([&] { rs.NumRecord(k1); }), ErrIndice);
    // A query the database refuses reaches the caller and opens nothing.
    EXPECT_EQ(NumeroErrore([&] { Apri("SELECT * FROM Inesistente"); }), ErrDriver);
    EXPECT_EQ(rs.NumRecord(k2), 1);
}

// The whole set closed (the end of a run): nothing stays open, and the keys it gives afterwards
// are new ones, so the holder of a key of before that opens it again gets a recordset of its
// own and takes none of anybody else's.
TEST_P(RecordsetTest, ChiudiTuttiNonRidaLeChiavi) {
    const QString vecchia = Apri("SELECT * FROM Articoli WHERE Codice = 'A1'");
    const QString altra = Apri("SELECT * FROM Articoli");
    EXPECT_EQ(rs.NumRecord(altra), 3);  // among the last asked
    rs.ChiudiTutti();
    EXPECT_FALSE(rs.Aperto(vecchia));
    EXPECT_FALSE(rs.Aperto(altra));
    EXPECT_EQ(NumeroErrore([&] { rs.NumRecord(altra); }), ErrIndice);
    QStringList nuove;
    for (int i = 0; i < 3; ++i) {
        nuove << Apri("SELECT * FROM Articoli");
    }
    EXPECT_FALSE(nuove.contains(vecchia));
    EXPECT_FALSE(nuove.contains(altra));
    EXPECT_EQ(Apri("SELECT * FROM Articoli WHERE Codice = 'A1'", 2, vecchia), vecchia);
    EXPECT_EQ(rs.NumRecord(vecchia), 1);
    for (const QString& k : nuove) {
        EXPECT_EQ(rs.NumRecord(k), 3) << k.toStdString();
    }
}

// Statements that differ only in their values: each recordset reads and writes its own rows,
// whatever the statements share underneath, and the values keep their kind and quotes.
TEST_P(RecordsetTest, StatementiCheDifferisconoSoloNeiValori) {
    db->Esegui(
        "INSERT INTO Articoli (Codice, Descrizione, Prezzo, Pezzi) "
        "VALUES ('l''x', 'Apice', -3.5, -2)");
    struct Caso {
        const char* where;
        QStringList codici;
    };
    std::vector<Caso> casi = {
        {"Codice = 'A1'", {"A1"}},
        {"Codice = 'A2'", {"A2"}},
        {"Codice = 'l''x'", {"l'x"}},
        {"Prezzo = 1.25", {"A1"}},
        {"Prezzo >= 2.5", {"A2"}},
        {"Prezzo < -3", {"l'x"}},
        {"Pezzi = -2", {"l'x"}},
        {"Pezzi <> 3 AND Codice != 'A3'", {"A2", "l'x"}},
        {"DataIns = '2026-02-01'", {"A2"}},
        {"Attivo = -1", {"A1", "A3"}},
        // A whole-number column against a decimal stays a numeric comparison; a text compares
        // without regard to case, whatever the statements share.
        {"Pezzi = 1.5", {}},
        {"Pezzi < 1.5 AND Pezzi > -2.5", {"A3", "l'x"}},
        {"Codice = 'a1'", {"A1"}},
        {"Descrizione = 'VITE' OR Descrizione = 'dado'", {"A1", "A3"}},
    };
    // The server's own literal forms: typed ones, and texts the reader leaves as written.
    if (SuServer()) {
        casi.insert(casi.end(), {
                                    {"DataIns = DATE '2026-02-01'", {"A2"}},
                                    {"Codice = E'a1'", {"A1"}},
                                    {"Descrizione = $$Dado$$ AND Pezzi = 1", {"A3"}},
                                });
    }
    for (const Caso& c : casi) {
        const QString k = Apri(QStringLiteral("SELECT * FROM Articoli WHERE ") +
                               QString::fromUtf8(c.where) + QStringLiteral(" ORDER BY 1"));
        QStringList letti;
        for (; !rs.Eof(k); rs.MuoviSucc(k)) {
            letti << rs.LeggiCampo(k, u"Codice").testo();
        }
        EXPECT_EQ(letti, c.codici) << c.where;
        rs.ChiudiRs(k);
    }
    // Two recordsets of the same statement with other values, both written.
    const QString a1 = Apri("SELECT * FROM Articoli WHERE Codice = 'A1'");
    const QString a2 = Apri("SELECT * FROM Articoli WHERE Codice = 'A2'");
    rs.Modifica(a2);
    rs.ScriviCampo(a2, u"Descrizione", QStringLiteral("Bullone lungo"));
    rs.Aggiorna(a2);
    rs.Modifica(a1);
    rs.ScriviCampo(a1, u"Prezzo", Currency::daDecimillesimi(13456));
    rs.Aggiorna(a1);
    EXPECT_EQ(db->Valore("SELECT Descrizione FROM Articoli WHERE Codice = 'A2'"),
              Variant("Bullone lungo"));
    EXPECT_EQ(db->Valore("SELECT Descrizione FROM Articoli WHERE Codice = 'A1'"), Variant("Vite"));
    EXPECT_EQ(rs.LeggiCampo(a1, u"Prezzo").valuta(), Currency::daDecimillesimi(13456));
    // Values assigned by a caller's statement keep their kind.
    EXPECT_EQ(db->Esegui("UPDATE Articoli SET Prezzo = 0.0001, Descrizione = 'a''b' "
                         "WHERE Codice = 'A3'"),
              1);
    const QString a3 = Apri("SELECT * FROM Articoli WHERE Codice = 'A3'");
    EXPECT_EQ(rs.LeggiCampo(a3, u"Prezzo").valuta(), Currency::daDecimillesimi(1));
    EXPECT_EQ(rs.LeggiCampo(a3, u"Descrizione"), Variant("a'b"));
}

// A change of schema made by another connection is seen: the tables' descriptions and the
// columns of a statement opened again (read; this connection writes them after a change of
// schema of its own).
TEST_P(RecordsetTest, SchemaCambiatoDaUnAltraConnessione) {
    SchemaDb schema = gConn->DatabaseDao(gsNomeDb);
    const QString k = Apri("SELECT * FROM Articoli WHERE Codice = 'A1'");
    EXPECT_TRUE(rs.LeggiCampo(k, u"Nota").isEmpty());  // no such column
    EXPECT_FALSE(schema.EsisteCampo("Articoli", "Nota"));
    rs.ChiudiRs(k);
    {
        auto altra = db->NuovaConnessione();
        altra->EseguiSql(db->Nome(), "ALTER TABLE Articoli ADD COLUMN Nota VARCHAR(10)");
    }
    EXPECT_TRUE(schema.EsisteCampo("Articoli", "Nota"));
    EXPECT_TRUE(schema.Campi("Articoli").contains("Nota", Qt::CaseInsensitive));
    db->Esegui("UPDATE Articoli SET Nota = 'nuova' WHERE Codice = 'A2'");
    const QString k2 = Apri("SELECT * FROM Articoli WHERE Codice = 'A2'");
    EXPECT_EQ(rs.LeggiCampo(k2, u"Nota"), Variant("nuova"));
    EXPECT_EQ(rs.LeggiCampo(k2, u"Descrizione"), Variant("Bullone"));
}

}  // namespace
