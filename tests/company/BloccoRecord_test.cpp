/*
 * Exercises Blocco::Esegui and SbloccaRecord against a test database that holds a LockGest table.
 * Each test sets fields of a Blocco, runs it, and checks four things: the result code, the
 * holder's fields read back, the boxes recorded in avvisi, and the rows left in LockGest. The
 * default fields land on the row P/2026/15, which Campo reads. A later Esegui on the same Blocco
 * with nuovo cleared acts on the lock it already took, and release goes through the key left in
 * chiave, so the order of take, change and release inside a test matters.
 */
#include "company/BloccoRecord.h"

#include "AmbienteProva.h"
#include "PostazioniProva.h"
#include "suite/values/Data.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

// The busy notice expected for P/2026/15 held by mario with kind P, compared verbatim, including
// the double space before the parenthesis and the CR LF line breaks.
const QString kOccupatoDaMario = QStringLiteral(
    "Il Preventivo  (anno: 2026 - Num.: 15) è in uso da:\r\nmario\r\n"
    "Impossibile effettuare variazioni\r\n"
    "Se nessuno lo sta usando sbloccare con l'utility: \r\n"
    "Gestione Preventivi Interrotti");

// Every test starts from a fresh database. Boxes shown by Esegui are gathered in avvisi, so the
// tests read avvisi.testi and avvisi.tipi instead of seeing dialogs.
class BloccoTest : public ::testing::Test {
protected:
    // Counts LockGest rows matching condizione; called without one, it counts every row.
    int Righe(const QString& condizione = {}) {
        return db.Conta(QStringLiteral("LockGest"), condizione);
    }
    // campo is spliced into the SQL unquoted, so it must be a column name; date columns come back
    // formatted, as 02/01/2026 08:00:00 in a later test.
    QString Campo(const char* campo) {
        return db
            .Valore(QStringLiteral("select %1 from LockGest where Tipo = 'P' and Anno = 2026 "
                                   "and NumReg = 15")
                        .arg(QString::fromLatin1(campo)))
            .testo();
    }

    DbProva db{{"LockGest"}};
    Postazioni p{db};
    // Declared after db and p, so it is built last and destroyed first.
    AvvisiRegistrati avvisi;
};

TEST_F(BloccoTest, RecordLiberoPresoConIDatiDelTitolare) {
    Blocco b;
    b.stato = QStringLiteral("2");
    b.padreTipo = QStringLiteral("F");
    b.padreAnno = 2025;
    b.padreNumReg = 9;
    // One second of slack on each side keeps the Ora check from failing on a stored time cut to
    // whole seconds.
    const QDateTime prima = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_EQ(b.Esegui(p.Az()), BloccoPreso);
    EXPECT_FALSE(b.chiave.isEmpty());
    EXPECT_EQ(Righe(), 1);
    EXPECT_EQ(Campo("Utente"), u"mario");
    EXPECT_EQ(Campo("Stato"), u"2");
    EXPECT_EQ(Campo("Gestione"), u"P");
    EXPECT_EQ(Campo("Varie"), QString());
    EXPECT_EQ(Campo("PadreTipo"), u"F");
    EXPECT_EQ(Campo("PadreAnno"), u"2025");
    EXPECT_EQ(Campo("PadreNumReg"), u"9");
    const QDateTime ora = db.Valore(QStringLiteral("select Ora from LockGest")).data().qdatetime();
    EXPECT_GE(ora, prima);
    EXPECT_LE(ora, QDateTime::currentDateTime().addSecs(1));
    EXPECT_TRUE(avvisi.testi.isEmpty());

    // Only testing a free record takes nothing.
    Blocco t;
    // Number 16 is a different, free record, so soloTest gives BloccoAssente, turns nuovo back to
    // true and still fills chiave, while LockGest keeps its one row.
    t.numero = 16;
    t.nuovo = false;
    t.soloTest = true;
    EXPECT_EQ(t.Esegui(p.Az()), BloccoAssente);
    EXPECT_TRUE(t.nuovo);
    EXPECT_FALSE(t.chiave.isEmpty());
    EXPECT_EQ(Righe(), 1);
}

// Locks of other kinds or numbers are other locks; the same three fields are one lock.
TEST_F(BloccoTest, UnicoSuiTreCampiChiave) {
    Blocco a;
    EXPECT_EQ(a.Esegui(p.Az()), BloccoPreso);
    // Each tuple differs from the first lock in exactly one of Tipo, Anno and NumReg, and each is
    // taken as its own row, four in all.
    for (auto [tipo, anno, numero] :
         {std::tuple{"M", 2026, 15}, std::tuple{"P", 2025, 15}, std::tuple{"P", 2026, 16}}) {
        Blocco b;
        b.tipo = QString::fromLatin1(tipo);
        b.anno = static_cast<int16_t>(anno);
        b.numero = numero;
        EXPECT_EQ(b.Esegui(p.Az()), BloccoPreso) << tipo << anno << numero;
    }
    EXPECT_EQ(Righe(), 4);
    // A direct insert of P/2026/15 throws, so the table itself refuses a second row on the three
    // fields, not only Esegui.
    EXPECT_ANY_THROW(db.Esegui(QStringLiteral(
        "insert into LockGest (Tipo, Anno, NumReg, Utente) values ('P', 2026, 15, 'x')")));
}

// The same record asked for after p.B() is busy, and utente, gestione and statoLetto come from the
// holder's row, overwriting the M the caller set in gestione.
TEST_F(BloccoTest, OccupatoDaUnAltroUtente) {
    Blocco a;
    a.stato = QStringLiteral("3");
    ASSERT_EQ(a.Esegui(p.Az()), BloccoPreso);
    p.B();
    Blocco b;
    b.gestione = QStringLiteral("M");
    EXPECT_EQ(b.Esegui(p.Az()), BloccoOccupato);
    EXPECT_EQ(b.utente, u"mario");
    EXPECT_EQ(b.gestione, u"P");
    EXPECT_EQ(b.statoLetto, u"3");
    EXPECT_EQ(b.varie, QString());
    ASSERT_EQ(avvisi.testi.size(), 1);
    EXPECT_EQ(avvisi.tipi[0], TipoBox::Notizia);
    EXPECT_EQ(avvisi.testi[0], kOccupatoDaMario);

    // Without the message flag: the same answer, no box.
    avvisi.Svuota();
    Blocco c;
    c.messaggio = false;
    EXPECT_EQ(c.Esegui(p.Az()), BloccoOccupato);
    EXPECT_EQ(c.utente, u"mario");
    EXPECT_TRUE(avvisi.testi.isEmpty());
    // The refused attempts leave the holder's row as it was.
    EXPECT_EQ(Righe(), 1);
    EXPECT_EQ(Campo("Utente"), u"mario");
}

// The holder's free text and kind of work come from the row; a kind without a utility
// ends the notice with "Gestione ".
TEST_F(BloccoTest, OccupatoConGestioneSenzaUtility) {
    // Inserisci takes a header line of column names, then one line per row, with cells separated
    // by bars.
    db.Inserisci(QStringLiteral("LockGest"),
                 QStringLiteral("Tipo | Anno | NumReg | Utente | Stato | Gestione | Varie\n"
                                "M | 2026 | 7 | anna | B | 5 | in stampa"));
    Blocco b;
    b.tipo = QStringLiteral("M");
    b.numero = 7;
    b.descrizione = QStringLiteral("Il movimento");
    EXPECT_EQ(b.Esegui(p.Az()), BloccoOccupato);
    EXPECT_EQ(b.utente, u"anna");
    EXPECT_EQ(b.varie, u"in stampa");
    EXPECT_EQ(b.statoLetto, u"B");
    EXPECT_EQ(b.gestione, u"5");
    ASSERT_EQ(avvisi.testi.size(), 1);
    EXPECT_EQ(avvisi.testi[0],
              QStringLiteral("Il movimento (anno: 2026 - Num.: 7) è in uso da:\r\nanna\r\n"
                             "Impossibile effettuare variazioni\r\n"
                             "Se nessuno lo sta usando sbloccare con l'utility: \r\nGestione "));
}

// With stessoUtente = 1, a record held under the same name, differing only in case, gives
// BloccoStessoUtente and no box; without the option it is busy as for anyone else.
TEST_F(BloccoTest, StessoUtente) {
    Blocco a;
    ASSERT_EQ(a.Esegui(p.Az()), BloccoPreso);
    // The user's name compares without regard to case.
    p.hostA.utente = QStringLiteral("MARIO");
    Blocco b;
    b.stessoUtente = 1;
    EXPECT_EQ(b.Esegui(p.Az()), BloccoStessoUtente);
    EXPECT_TRUE(avvisi.testi.isEmpty());
    Blocco c;
    EXPECT_EQ(c.Esegui(p.Az()), BloccoOccupato);
    EXPECT_EQ(avvisi.testi.size(), 1);
    avvisi.Svuota();
    // soloTest on a record this same user holds reports BloccoPreso for both option values, shows
    // nothing and adds no row.
    for (int16_t opzione : {0, 1}) {
        Blocco t;
        t.soloTest = true;
        t.stessoUtente = opzione;
        EXPECT_EQ(t.Esegui(p.Az()), BloccoPreso) << opzione;
    }
    EXPECT_TRUE(avvisi.testi.isEmpty());
    EXPECT_EQ(Righe(), 1);
}

// A second Esegui with nuovo false on a lock already held writes only Stato: Gestione, Utente and
// Ora keep what the first call stored.
TEST_F(BloccoTest, AggiornaSoloLoStatoDelProprioBlocco) {
    Blocco a;
    ASSERT_EQ(a.Esegui(p.Az()), BloccoPreso);
    const QString ora = Campo("Ora");
    a.nuovo = false;
    a.stato = QStringLiteral("5");
    a.gestione = QStringLiteral("X");
    EXPECT_EQ(a.Esegui(p.Az()), BloccoPreso);
    EXPECT_EQ(Campo("Stato"), u"5");
    EXPECT_EQ(Campo("Gestione"), u"P");
    EXPECT_EQ(Campo("Utente"), u"mario");
    EXPECT_EQ(Campo("Ora"), ora);
    EXPECT_EQ(Righe(), 1);
}

// A key that found the record held, or only tested it, never changes or removes the row.
TEST_F(BloccoTest, RilasciaSoloIlProprietario) {
    Blocco a;
    a.stato = QStringLiteral("3");
    ASSERT_EQ(a.Esegui(p.Az()), BloccoPreso);
    p.B();
    Blocco occupato;
    occupato.messaggio = false;
    ASSERT_EQ(occupato.Esegui(p.Az()), BloccoOccupato);
    Blocco provato;
    provato.soloTest = true;
    ASSERT_EQ(provato.Esegui(p.Az()), BloccoPreso);

    // The busy Blocco reused as an update gets BloccoErrore and, with messaggio on, one Errore
    // box.
    occupato.nuovo = false;
    occupato.stato = QStringLiteral("N");
    occupato.messaggio = true;
    EXPECT_EQ(occupato.Esegui(p.Az()), BloccoErrore);
    ASSERT_EQ(avvisi.testi.size(), 1);
    EXPECT_EQ(avvisi.tipi[0], TipoBox::Errore);
    // The key of a soloTest run cannot update either, even with soloTest now cleared.
    provato.nuovo = false;
    provato.soloTest = false;
    provato.messaggio = false;
    EXPECT_EQ(provato.Esegui(p.Az()), BloccoErrore);
    EXPECT_EQ(Campo("Stato"), u"3");

    // Neither foreign key removes the row, yet a release with true still empties occupato.chiave.
    SbloccaRecord(&provato.chiave);
    SbloccaRecord(&occupato.chiave, true);
    EXPECT_TRUE(occupato.chiave.isEmpty());
    EXPECT_EQ(Righe(), 1);
    EXPECT_EQ(Campo("Utente"), u"mario");

    // Only after p.A(), through the owner's a.chiave, does the release delete the row and empty
    // the key.
    p.A();
    SbloccaRecord(&a.chiave, true);
    EXPECT_TRUE(a.chiave.isEmpty());
    EXPECT_EQ(Righe(), 0);
    // Released once: the key holds nothing any more.
    SbloccaRecord(&a.chiave, true);
    EXPECT_EQ(Righe(), 0);
}

// Removed by the unlock utility and taken by someone else: the old holder's key no longer
// reaches the row.
TEST_F(BloccoTest, RigaRipresaDaAltri) {
    Blocco a;
    ASSERT_EQ(a.Esegui(p.Az()), BloccoPreso);
    // Deleting the row by hand stands for the unlock utility; the row b then takes has Utente
    // luigi and Stato 0.
    db.Esegui(QStringLiteral("delete from LockGest"));
    p.B();
    Blocco b;
    ASSERT_EQ(b.Esegui(p.Az()), BloccoPreso);
    p.A();
    a.nuovo = false;
    a.stato = QStringLiteral("N");
    a.messaggio = false;
    // a's key no longer matches the row, so both the update and the release leave luigi's row
    // alone.
    EXPECT_EQ(a.Esegui(p.Az()), BloccoErrore);
    SbloccaRecord(&a.chiave, true);
    EXPECT_EQ(Righe(), 1);
    EXPECT_EQ(Campo("Utente"), u"luigi");
    EXPECT_EQ(Campo("Stato"), u"0");
}

// Removed by the unlock utility and taken again by the same user from another session: the
// user matches, the time of the lock does not, so the old key reaches nothing.
TEST_F(BloccoTest, RigaRipresaDalloStessoUtenteInUnAltraSessione) {
    Blocco a;
    ASSERT_EQ(a.Esegui(p.Az()), BloccoPreso);
    ASSERT_EQ(Campo("Utente"), u"mario");
    db.Esegui(QStringLiteral("delete from LockGest"));
    // The replacement row names mario again, but with a fixed Ora different from the time a's lock
    // was taken.
    db.Inserisci(QStringLiteral("LockGest"),
                 QStringLiteral("Tipo | Anno | NumReg | Utente | Stato | Ora\n"
                                "P | 2026 | 15 | mario | 0 | 2026-01-02 08:00:00"));
    a.nuovo = false;
    a.stato = QStringLiteral("N");
    a.messaggio = false;
    EXPECT_EQ(a.Esegui(p.Az()), BloccoErrore);
    EXPECT_EQ(Campo("Stato"), u"0");
    SbloccaRecord(&a.chiave, true);
    EXPECT_EQ(Righe(), 1);
    // Ora survives the failed update and the release, and it reads back with the day first.
    EXPECT_EQ(Campo("Ora"), u"02/01/2026 08:00:00");
}

// Another workstation inserts the same lock between the look-up and the insert: the
// database refuses the second row (3022) and the answer is 2.
TEST_F(BloccoTest, InserimentoRifiutatoComeDoppio) {
    // The trigger inserts luigi's row on the same key just before mario's insert, so the insert
    // breaks the key. Esegui then returns BloccoRifiutato with a Critico box that names no holder.
    db.Esegui(QStringLiteral(
        "CREATE TRIGGER gara BEFORE INSERT ON LockGest WHEN NEW.Utente = 'mario' BEGIN "
        "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato) "
        "VALUES (NEW.Tipo, NEW.Anno, NEW.NumReg, 'luigi', '0'); END"));
    Blocco a;
    EXPECT_EQ(a.Esegui(p.Az()), BloccoRifiutato);
    ASSERT_EQ(avvisi.testi.size(), 1);
    EXPECT_EQ(avvisi.tipi[0], TipoBox::Critico);
    EXPECT_EQ(avvisi.testi[0],
              QStringLiteral("Il Preventivo  è in uso\r\nImpossibile effettuare variazioni"));
    // The refused statement leaves nothing behind (the other workstation's row went with it
    // here); once that row is there, the refused key cannot remove it.
    EXPECT_EQ(Righe(), 0);
    db.Esegui(QStringLiteral("DROP TRIGGER gara"));
    // With the trigger gone, luigi's row is put in directly, and the refused key a.chiave must not
    // remove it.
    db.Inserisci(
        QStringLiteral("LockGest"),
        QStringLiteral("Tipo | Anno | NumReg | Utente | Stato\nP | 2026 | 15 | luigi | 0"));
    SbloccaRecord(&a.chiave, true);
    EXPECT_EQ(Righe(), 1);
    EXPECT_EQ(Campo("Utente"), u"luigi");
    db.Esegui(QStringLiteral(
        "CREATE TRIGGER gara BEFORE INSERT ON LockGest WHEN NEW.Utente = 'mario' BEGIN "
        "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato) "
        "VALUES (NEW.Tipo, NEW.Anno, NEW.NumReg, 'luigi', '0'); END"));

    avvisi.Svuota();
    // With the trigger back, a lock on number 16 is refused too, and with messaggio off no box is
    // shown.
    Blocco b;
    b.numero = 16;
    b.messaggio = false;
    EXPECT_EQ(b.Esegui(p.Az()), BloccoRifiutato);
    EXPECT_TRUE(avvisi.testi.isEmpty());
}

TEST_F(BloccoTest, AltriErrori) {
    // An ErrHostNonAttivo set for Utente on hostA makes Esegui return BloccoErrore, with a box
    // beginning "Errore(5): " when messaggio is on. No row is written either way.
    p.hostA.errori[QStringLiteral("Utente")] = ErrHostNonAttivo;
    Blocco a;
    EXPECT_EQ(a.Esegui(p.Az()), BloccoErrore);
    ASSERT_EQ(avvisi.testi.size(), 1);
    EXPECT_EQ(avvisi.tipi[0], TipoBox::Errore);
    EXPECT_TRUE(avvisi.testi[0].startsWith(QStringLiteral("Errore(5): ")))
        << avvisi.testi[0].toStdString();
    avvisi.Svuota();
    a.messaggio = false;
    EXPECT_EQ(a.Esegui(p.Az()), BloccoErrore);
    EXPECT_TRUE(avvisi.testi.isEmpty());
    EXPECT_EQ(Righe(), 0);
}

// A chiave of "standard" is kept as given, while gsKeyLock is filled. SbloccaRecord with a null
// key pointer then releases the lock, empties gsKeyLock and removes the row.
TEST_F(BloccoTest, ChiaveStandard) {
    Blocco a;
    a.chiave = QStringLiteral("standard");
    ASSERT_EQ(a.Esegui(p.Az()), BloccoPreso);
    EXPECT_EQ(a.chiave, u"standard");
    EXPECT_FALSE(gsKeyLock.isEmpty());
    a.nuovo = false;
    a.stato = QStringLiteral("B");
    EXPECT_EQ(a.Esegui(p.Az()), BloccoPreso);
    EXPECT_EQ(Campo("Stato"), u"B");
    SbloccaRecord(nullptr, true);
    EXPECT_TRUE(gsKeyLock.isEmpty());
    EXPECT_EQ(Righe(), 0);
}

}  // namespace
