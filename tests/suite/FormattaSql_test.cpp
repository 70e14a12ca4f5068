#include "common/DbProva.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/Dialetto.h"
#include "suite/Errore.h"
#include "suite/GestRecordset.h"
#include "suite/UtilDbase.h"

#include <gtest/gtest.h>

namespace {

int NumeroErrore(const std::function<void()>& f) {
    try {
        f();
    } catch (const Errore& e) {
        return e.numero();
    }
    return 0;
}

struct CasoLetterale {
    Variant valore;
    int tipo;
    const char* atteso;
};

TEST(FormattaSql, LetteraliDiOgniTipo) {
    const CasoLetterale casi[] = {
        {Variant("abc"), 0, "'abc'"},
        {Variant("l'una"), 0, "'l''una'"},
        {Variant("x' OR '1'='1"), 0, "'x'' OR ''1''=''1'"},
        {Variant("c:\\dir\\"), 0, "'c:\\dir\\'"},
        {Variant(""), 0, "''"},
        {Variant(), 0, "''"},
        {Variant::Null(), 0, "NULL"},
        {Variant(42), 0, "42"},
        {Variant(int16_t{-7}), 0, "-7"},
        {Variant(2.5), 0, "2.5"},
        {Variant(0.1 + 0.2), 0, "0.3"},
        {Variant(-1234567.891), 0, "-1234567.891"},
        {Variant(Currency::daDecimillesimi(-12345)), 0, "-1.2345"},
        {Variant(Currency::daDecimillesimi(250000)), 0, "25"},
        {Variant(Data::daGma(2026, 1, 5)), 0, "'2026-01-05'"},
        {Variant(Data(Data::daGma(2026, 1, 5).giorno(), 3661)), 0, "'2026-01-05 01:01:01'"},
        {Variant(true), 0, "-1"},
        {Variant(false), 0, "0"},
        // Type codes convert first.
        {Variant("12"), 3, "12"},
        {Variant("2,6"), 2, "3"},
        {Variant(Variant::Null()), 3, "0"},
        {Variant(12), 8, "'12'"},
        {Variant::Null(), 8, "''"},
        {Variant("1.234,5"), 6, "1234.5"},
        {Variant("31/12/2025"), 7, "'2025-12-31'"},
        {Variant(7), 11, "-1"},
    };
    for (const CasoLetterale& c : casi) {
        EXPECT_EQ(UtilDbase::FormattaSql(c.valore, c.tipo), QString::fromUtf8(c.atteso))
            << c.atteso;
    }
    EXPECT_EQ(NumeroErrore([] { UtilDbase::FormattaSql(QStringLiteral("a") + QChar(0)); }),
              ErrDriver);
    EXPECT_EQ(NumeroErrore([] { UtilDbase::FormattaSql("dodici", 3); }), ErrTipo);
    EXPECT_EQ(NumeroErrore([] { UtilDbase::FormattaSql(std::numeric_limits<double>::infinity()); }),
              ErrOverflow);
}

class TestiInsidiosi : public ::testing::Test {
protected:
    TestiInsidiosi() {
        db.CreaTabelle(R"(
table Note
    Id    integer
    Testo text
    primary key Id
)");
        db.Inserisci("Note", "Id | Testo\n1 | prima\n2 | seconda");
    }
    DbProva db;
    GestRecordset rs;
};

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

TEST_F(TestiInsidiosi, RestanoDatiNelleIstruzioniDeiChiamanti) {
    int id = 10;
    for (const char* t : Insidiosi) {
        const QString testo = QString::fromUtf8(t);
        db.Esegui("INSERT INTO Note (Id, Testo) VALUES (" + UtilDbase::FormattaSql(id) + ", " +
                  UtilDbase::FormattaSql(testo) + ")");
        const QString k = rs.ApriRs(
            *gConn, gsNomeDb, {},
            "SELECT * FROM Note WHERE Testo = " + UtilDbase::FormattaSql(testo), false, 4);
        ASSERT_EQ(rs.NumRecord(k), 1) << t;
        EXPECT_EQ(rs.LeggiCampo(k, u"Testo"), Variant(testo)) << t;
        EXPECT_EQ(rs.LeggiCampo(k, u"Id"), Variant(id)) << t;
        // The same text as a search criterion on the rows held.
        const QString tutte = rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Note", false, 4);
        EXPECT_TRUE(rs.CercaPrimo(tutte, "Testo = " + UtilDbase::FormattaSql(testo))) << t;
        EXPECT_EQ(rs.LeggiCampo(tutte, u"Id"), Variant(id)) << t;
        ++id;
    }
    EXPECT_EQ(db.Conta("Note"), 2 + static_cast<int>(std::size(Insidiosi)));
}

TEST_F(TestiInsidiosi, RestanoDatiNelRecordset) {
    const QString k = rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Note WHERE 0 = 1");
    int id = 100;
    for (const char* t : Insidiosi) {
        rs.Aggiungi(k);
        rs.ScriviCampo(k, u"Id", id++);
        rs.ScriviCampo(k, u"Testo", QString::fromUtf8(t));
        rs.Aggiorna(k);
    }
    const QString letti =
        rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Note WHERE Id >= 100 ORDER BY Id", false, 4);
    for (const char* t : Insidiosi) {
        EXPECT_EQ(rs.LeggiCampo(letti, u"Testo"), Variant(QString::fromUtf8(t)));
        rs.MuoviSucc(letti);
    }
    EXPECT_EQ(db.Conta("Note"), 2 + static_cast<int>(std::size(Insidiosi)));
    // A NUL is refused, whatever road it takes.
    const QString conNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    rs.Aggiungi(k);
    rs.ScriviCampo(k, u"Id", 999);
    EXPECT_EQ(NumeroErrore([&] { rs.ScriviCampo(k, u"Testo", conNul); }), ErrDriver);
    EXPECT_EQ(
        NumeroErrore([&] {
            db.Esegui("INSERT INTO Note VALUES (998, " + UtilDbase::FormattaSql(conNul) + ")");
        }),
        ErrDriver);
    // One statement per call: a second one is refused, not run.
    EXPECT_EQ(NumeroErrore([&] { db.Esegui("DELETE FROM Note WHERE Id = 1; DELETE FROM Note"); }),
              ErrDriver);
    EXPECT_EQ(db.Conta("Note"), 2 + static_cast<int>(std::size(Insidiosi)));
    // A trailing ";" or comment is no second statement.
    EXPECT_EQ(db.Esegui("UPDATE Note SET Testo = 'terza' WHERE Id = 2; -- DELETE FROM Note"), 1);
    EXPECT_EQ(db.Esegui("UPDATE Note SET Testo = 'quarta' WHERE Id = 2 ;; "), 1);
    EXPECT_EQ(db.Conta("Note"), 2 + static_cast<int>(std::size(Insidiosi)));
}

TEST(Confronti, CodiciSenzaRiguardoAlleMaiuscole) {
    DbProva db({"LockGest"});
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
    EXPECT_EQ(
        db.Conta("LockGest", d.ConfrontoTesto(d.Concatena({"Tipo", "Utente"}), u"=", "'pmario'")),
        1);
    EXPECT_EQ(db.Conta("LockGest", d.ConfrontoTesto("Utente", u"<", "'MARIZ'")), 1);
}

TEST(Dialetto, PezziCheCambianoTraMotori) {
    DbProva db({"LockGest"});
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
    // An update over a join writes the target table from the other.
    db.Esegui(
        d.AggiornaConJoin("LockGest", {"LockGest.Varie = L2.Stato"}, "LockGest AS L2",
                          "L2.Tipo = LockGest.Tipo AND L2.Anno = LockGest.Anno AND L2.NumReg = 1 "
                          "AND LockGest.NumReg = 7"));
    EXPECT_EQ(db.Valore("SELECT Varie FROM LockGest WHERE NumReg = 7"), Variant("A"));
    EXPECT_EQ(db.Valore("SELECT Varie FROM LockGest WHERE NumReg = 3"), Variant("y"));
}

}  // namespace
