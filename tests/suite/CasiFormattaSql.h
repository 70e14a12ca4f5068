// Literals, hostile texts and text comparisons on every engine: the SQLite instance is in
// FormattaSql_test.cpp, the PostgreSQL one in FormattaSql_pg_test.cpp.
#pragma once

#include "common/DbProva.h"
#include "common/NumeroErrore.h"
#include "common/ProvaAmbiente.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/db/DbAperto.h"
#include "suite/db/Dialetto.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Prepara seeds two rows in Note, which is why every count below adds 2 to the number of texts
// written.
class TestiInsidiosi : public ProvaAmbiente<DbProva> {
protected:
    void Crea() override { db.emplace(Opzioni({"LockGest"})); }
    void Prepara() override {
        db->CreaTabelle(R"(
table Note
    Id    integer
    Testo text
    primary key Id
)");
        db->Inserisci("Note", "Id | Testo\n1 | prima\n2 | seconda");
    }
    GestRecordset rs;
};

// Quotes, backslashes, a statement break, a double quote, non-ASCII text, CRLF and wildcard
// characters. Each one must come back unchanged.
const char* const Insidiosi[] = {
    "x' OR '1'='1",
    "'",
    "''",
    "\\",
    "\\'",
    "fine\\",
    "'); DELETE FROM Note; --",
    "a\"b",
    "È è à",
    "emoji \xF0\x9F\x98\x80 fine",
    "riga 1\r\nriga 2",
    "%_*?",
};

// Each text is inserted as a FormattaSql literal with ids 10 to 21. Exactly one row must then
// match it by equality, with the same id. CercaPrimo over all the rows held must land on that same
// row.
TEST_P(TestiInsidiosi, RestanoDatiNelleIstruzioniDeiChiamanti) {
    int id = 10;
    for (const char* t : Insidiosi) {
        const QString testo = QString::fromUtf8(t);
        db->Esegui("INSERT INTO Note (Id, Testo) VALUES (" + UtilDbase::FormattaSql(id) + ", " +
                   UtilDbase::FormattaSql(testo) + ")");
        const QString k =
            rs.ApriRs(*gConn, gsNomeDb, {},
                      "SELECT * FROM Note WHERE Testo = " + UtilDbase::FormattaSql(testo), false,
                      kRsSoloLettura);
        ASSERT_EQ(rs.NumRecord(k), 1) << t;
        EXPECT_EQ(rs.LeggiCampo(k, u"Testo"), Variant(testo)) << t;
        EXPECT_EQ(rs.LeggiCampo(k, u"Id"), Variant(id)) << t;
        // The same text as a search criterion on the rows held.
        const QString tutte =
            rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Note", false, kRsSoloLettura);
        EXPECT_TRUE(rs.CercaPrimo(tutte, "Testo = " + UtilDbase::FormattaSql(testo))) << t;
        EXPECT_EQ(rs.LeggiCampo(tutte, u"Id"), Variant(id)) << t;
        ++id;
    }
    EXPECT_EQ(db->Conta("Note"), 2 + static_cast<int>(std::size(Insidiosi)));
}

// "WHERE 0 = 1" opens an empty but writable recordset with Note's columns. Rows are then added
// through it with ids 100 to 111 and read back in id order.
TEST_P(TestiInsidiosi, RestanoDatiNelRecordset) {
    const QString k = rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Note WHERE 0 = 1");
    int id = 100;
    for (const char* t : Insidiosi) {
        rs.Aggiungi(k);
        rs.ScriviCampo(k, u"Id", id++);
        rs.ScriviCampo(k, u"Testo", QString::fromUtf8(t));
        rs.Aggiorna(k);
    }
    const QString letti =
        rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Note WHERE Id >= 100 ORDER BY Id", false,
                  kRsSoloLettura);
    for (const char* t : Insidiosi) {
        EXPECT_EQ(rs.LeggiCampo(letti, u"Testo"), Variant(QString::fromUtf8(t)));
        rs.MuoviSucc(letti);
    }
    EXPECT_EQ(db->Conta("Note"), 2 + static_cast<int>(std::size(Insidiosi)));
    // A NUL is refused, whatever road it takes.
    const QString conNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    rs.Aggiungi(k);
    rs.ScriviCampo(k, u"Id", 999);
    EXPECT_EQ(NumeroErrore([&] { rs.ScriviCampo(k, u"Testo", conNul); }), ErrDriver);
    EXPECT_EQ(
        NumeroErrore([&] {
            db->Esegui("INSERT INTO Note VALUES (998, " + UtilDbase::FormattaSql(conNul) + ")");
        }),
        ErrDriver);
    // One statement per call: a second one is refused, not run.
    EXPECT_EQ(NumeroErrore([&] { db->Esegui("DELETE FROM Note WHERE Id = 1; DELETE FROM Note"); }),
              ErrDriver);
    EXPECT_EQ(db->Conta("Note"), 2 + static_cast<int>(std::size(Insidiosi)));
    // A trailing ";" or comment is no second statement.
    EXPECT_EQ(db->Esegui("UPDATE Note SET Testo = 'terza' WHERE Id = 2; -- DELETE FROM Note"), 1);
    EXPECT_EQ(db->Esegui("UPDATE Note SET Testo = 'quarta' WHERE Id = 2 ;; "), 1);
    EXPECT_EQ(db->Conta("Note"), 2 + static_cast<int>(std::size(Insidiosi)));
}

using Confronti = ProvaMotore;

// ASCII letters compare without case in =, LIKE and IN, and in the primary key too: ('p', 2026, 1)
// collides with ('P', 2026, 1).
TEST_P(Confronti, CodiciSenzaRiguardoAlleMaiuscole) {
    DbProva db(Opzioni({"LockGest"}));
    db.Inserisci("LockGest",
                 "Tipo | Anno | NumReg | Utente\nP | 2026 | 1 | Mario\nP | 2026 | 2 | è");
    EXPECT_EQ(db.Conta("LockGest", "Tipo = 'p' AND Utente = 'MARIO'"), 1);
    EXPECT_EQ(db.Conta("LockGest", "Utente LIKE 'mar%'"), 1);
    EXPECT_EQ(db.Conta("LockGest", "Utente IN ('mario', 'x')"), 1);
    // Only ASCII letters fold: "È" and "è" stay apart.
    EXPECT_EQ(db.Conta("LockGest", "Utente = 'È'"), 0);
    EXPECT_EQ(db.Conta("LockGest", "Utente = 'è'"), 1);
    // A key that differs only in case is the same key.
    EXPECT_EQ(NumeroErrore([&] {
                  db.Esegui("INSERT INTO LockGest (Tipo, Anno, NumReg) VALUES ('p', 2026, 1)");
              }),
              ErrChiaveDuplicata);
    // Expressions compare the same way through the dialect.
    const Dialetto& d = gConn->DialettoDb(gsNomeDb);
    // Tipo joined to Utente gives "PMario", which equals 'pmario' without case. "Mario" < "MARIZ"
    // holds because o comes before z, while "è" sorts after, so one row matches.
    EXPECT_EQ(
        db.Conta("LockGest", d.ConfrontoTesto(d.Concatena({"Tipo", "Utente"}), u"=", "'pmario'")),
        1);
    EXPECT_EQ(db.Conta("LockGest", d.ConfrontoTesto("Utente", u"<", "'MARIZ'")), 1);
}

// PrimeRighe keeps the first row of a descending order, so 7 is the highest NumReg for 2026.
// Concatena treats the Null Varie as "", giving "B". No row sets Ora, so IS NULL matches all 3.
TEST_P(Confronti, PezziCheCambianoTraMotori) {
    DbProva db(Opzioni({"LockGest"}));
    db.Inserisci("LockGest",
                 "Tipo | Anno | NumReg | Stato | Varie\nP | 2026 | 1 | A | x\nP | 2026 | 7 | B "
                 "|\nM | 2025 | 3 | C | y");
    const Dialetto& d = gConn->DialettoDb(gsNomeDb);
    // The suite's "Select top 1 ... order by ... desc".
    EXPECT_EQ(db.Valore(d.PrimeRighe(
                  "SELECT NumReg FROM LockGest WHERE Anno = 2026 ORDER BY NumReg DESC", 1)),
              Variant(7));
    // Null joins as "".
    EXPECT_EQ(
        db.Valore("SELECT " + d.Concatena({"Stato", "Varie"}) + " FROM LockGest WHERE NumReg = 7"),
        Variant("B"));
    EXPECT_EQ(db.Valore("SELECT count(*) FROM LockGest WHERE Ora IS NULL OR Ora < " +
                        d.LetteraleData(Data::daGma(2030, 1, 1), true)),
              Variant(3));
}

// Lega binds ?1 at index 0 and ?2 at index 1. Azzera is called after each case, before the next
// binding. "Mari" matches nothing because = compares whole texts, not prefixes.
TEST_P(Confronti, UnValoreLegatoSiConfrontaSenzaRiguardoAlleMaiuscole) {
    DbProva db(Opzioni({"LockGest"}));
    db.Inserisci("LockGest",
                 "Tipo | Anno | NumReg | Utente\nP | 2026 | 1 | Mario\nP | 2026 | 2 | è");
    // The layer's own statements bind their values (reading a row again by its key, ...):
    // a bound text compares with a text column as a literal does.
    IstruzioneDb& st = gConn->Db(gsNomeDb).Istruzione(
        "SELECT count(*) FROM LockGest WHERE Utente = ?1 AND Tipo = ?2");
    const struct {
        const char* utente;
        const char* tipo;
        int righe;
    } casi[] = {
        {"MARIO", "p", 1}, {"mario", "P", 1}, {"È", "P", 0}, {"è", "p", 1}, {"Mari", "P", 0}};
    for (const auto& c : casi) {
        st.Lega(0, Variant(c.utente), TipoCampo::Testo);
        st.Lega(1, Variant(c.tipo), TipoCampo::Testo);
        ASSERT_TRUE(st.Passo());
        EXPECT_EQ(st.Valore(0, TipoCampo::Intero).intero(), c.righe) << c.utente;
        st.Azzera();
    }
}

}  // namespace
