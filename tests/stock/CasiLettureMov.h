// The movement totals and the posting error window's values, read from a small movement on
// one engine: SQLite in LettureMov_test.cpp, PostgreSQL in LettureMov_pg_test.cpp.
#pragma once

#include "AmbienteStock.h"
#include "common/ProvaAmbiente.h"
#include "common/RiquadriFinti.h"
#include "stock/ErrAggMov.h"
#include "stock/TotaliMovMag.h"

#include <gtest/gtest.h>

namespace {

// Movement 2026/5 (reason VBA, no destination, price list or rate) with two staged detail
// rows of 2 and 6 pieces worth 100 and 300, the second with a level row; movement 2026/6
// has no rows.
class LettureMov : public ProvaAmbiente<AmbienteStock> {
protected:
    void Prepara() override {
        a->db.Inserisci(QStringLiteral("MagCausali"), QStringLiteral(R"(
            MagCausale | Descrizione      | CarScar | RipartSpese
            VBA        | Vendita al banco | S       | V)"));
        a->db.Inserisci(QStringLiteral("Articoli"), QStringLiteral(R"(
            Articolo | Descrizione | ArtMag
            ART1     | Sedia       | S
            ART2     | Tavolo      | S)"));
        a->db.Inserisci(QStringLiteral("MovMagTes"), QStringLiteral(R"(
            Anno | NumReg | DataReg    | MagCausale | MagazzinoProv | MagazzinoDest | Listino | Moneta | Cambio
            2026 | 5      | 2026-04-02 | VBA        | 01            | NULL          | NULL    | Euro   | NULL
            2026 | 6      | 2026-04-02 | VBA        | 01            | NULL          | NULL    | Euro   | 1936.27)"));
        a->db.Inserisci(QStringLiteral("MovMagDettApp"), QStringLiteral(R"(
            Anno | NumReg | RigLiv | Articolo | Qta | QtaAggMag | ValUnitario | ValTotale | ValLire | ValEuro | FlagStato
            2026 | 5      | 1      | ART1     | 2   | NULL      | 50          | 100       | NULL    | 100     | 0
            2026 | 5      | 2      | ART2     | 6   | 6         | 1234.5      | 300       | 580881  | 300     | 0)"));
        a->db.Inserisci(QStringLiteral("MovMagLivApp"), QStringLiteral(R"(
            Anno | NumReg | RigLiv | Livello1 | Livello2 | Qta | QtaAggMag | ValUnitario | ValTotale | ValLire | ValEuro | FlagStato
            2026 | 5      | 2      | M        | ~ç~      | 1.5 | 1.5       | 50          | 75        | 145220  | 75      | 0)"));
    }

    // The header with its reason, and a row selection, as the posting loops open them.
    QString ApriTestata() {
        return recs.ApriRs(a->db.Conn(), a->db.Nome(), {},
                           QStringLiteral("Select MovMagTes.*,MagCausali.* from  MovMagTes INNER "
                                          "JOIN MagCausali ON MovMagTes.MagCausale = "
                                          "MagCausali.MagCausale Where MovMagTes.anno = 2026 And "
                                          "MovMagTes.numreg = 5"),
                           false, kRsModificabile);
    }
    QString ApriDettagli() {
        return recs.ApriRs(
            a->db.Conn(), a->db.Nome(), {},
            QStringLiteral("Select MovMagDettApp.*, Articoli.LivGruppo1, Articoli.ArtMag from  "
                           "MovMagDettApp Inner Join Articoli ON (MovMagDettApp.Articolo = "
                           "Articoli.Articolo) Where MovMagDettApp.Anno = 2026 AND "
                           "MovMagDettApp.NumReg = 5 order by MovMagDettApp.RigLiv"),
            false, kRsModificabile);
    }
    QString ApriLivelli() {
        return recs.ApriRs(
            a->db.Conn(), a->db.Nome(), {},
            QStringLiteral(
                "Select MovMagLivApp.*, MovMagDettApp.Articolo, Articoli.ArtMag from  "
                "(MovMagLivApp Inner Join MovMagDettApp ON (MovMagDettApp.NumReg = "
                "MovMagLivApp.NumReg) AND (MovMagDettApp.Anno = MovMagLivApp.Anno) AND "
                "(MovMagDettApp.RigLiv = MovMagLivApp.RigLiv)) Inner Join Articoli ON "
                "(MovMagDettApp.Articolo = Articoli.Articolo) Where MovMagDettApp.Anno = 2026 "
                "AND MovMagDettApp.NumReg = 5"),
            false, kRsModificabile);
    }

    GestRecordset recs;
};

// The total of the staged rows by value or by quantity, codes in any case; no total for other
// bases, without reading anything (the staging table is gone and nothing complains).
TEST_P(LettureMov, TotaliPerTipo) {
    RiquadriRegistrati box;
    EXPECT_DOUBLE_EQ(
        TotaliMovMag(a->az, QStringLiteral("V"), 2026, 5, QStringLiteral("App")).numero(), 400);
    EXPECT_DOUBLE_EQ(
        TotaliMovMag(a->az, QStringLiteral("q"), 2026, 5, QStringLiteral("App")).numero(), 8);
    EXPECT_TRUE(TotaliMovMag(a->az, QStringLiteral("V"), 2026, 6, QStringLiteral("App")).isNull());
    a->db.Esegui(QStringLiteral("drop table MovMagDettApp"));
    for (const char* tipo : {"", "N", "X"}) {
        EXPECT_DOUBLE_EQ(
            TotaliMovMag(a->az, QString::fromLatin1(tipo), 2026, 5, QStringLiteral("App")).numero(),
            0)
            << tipo;
    }
    EXPECT_TRUE(box.righe.isEmpty()) << box.righe.join(u'\n').toStdString();
}

// A query that fails: 0, and the error once in the error box, or, for a caller inside a
// transaction, in the text it passes. A suffix naming no movement table is such a failure.
TEST_P(LettureMov, TotaliInErrore) {
    RiquadriRegistrati box;
    a->db.Esegui(QStringLiteral("drop table MovMagDettApp"));
    EXPECT_DOUBLE_EQ(
        TotaliMovMag(a->az, QStringLiteral("V"), 2026, 5, QStringLiteral("App")).numero(), 0);
    ASSERT_EQ(box.righe.size(), 1);
    EXPECT_TRUE(box.righe[0].startsWith(QStringLiteral("MSGBOX|&Ok|Errore(")))
        << box.righe[0].toStdString();

    QString errore;
    EXPECT_DOUBLE_EQ(
        TotaliMovMag(a->az, QStringLiteral("Q"), 2026, 5, QStringLiteral("App"), &errore).numero(),
        0);
    EXPECT_TRUE(errore.startsWith(QStringLiteral("Errore("))) << errore.toStdString();
    EXPECT_EQ(box.righe.size(), 1);

    errore.clear();
    EXPECT_DOUBLE_EQ(TotaliMovMag(a->az, QStringLiteral("Q"), 2026, 5,
                                  QStringLiteral(" where 1=1; delete from MovMagTes --"), &errore)
                         .numero(),
                     0);
    EXPECT_TRUE(errore.contains(QStringLiteral("Tabella dei movimenti non valida")))
        << errore.toStdString();
    EXPECT_EQ(a->db.Conta(QStringLiteral("MovMagTes")), 2);
}

// The window's values of a failed detail row and of a failed level row: Nulls show empty,
// numbers with the masks, quantities with the company's 3 decimals; the level row shows its
// own quantity and values and the article of its detail row.
TEST_P(LettureMov, ValoriFinestraErrore) {
    const QString tes = ApriTestata();
    const QString dett = ApriDettagli();
    const ErrAggMov d = PreparaErrAggMov(a->az, QStringLiteral("Errore (3146) guasto"),
                                         QStringLiteral("Errore durante l'Aggiornamento"), recs,
                                         tes, dett, QStringLiteral("MovMagDett"));
    EXPECT_EQ(d.titolo, QStringLiteral("Errore durante l'Aggiornamento"));
    EXPECT_EQ(d.messaggio, QStringLiteral("Errore (3146) guasto"));
    const QStringList attesi{QStringLiteral("5"),
                             QStringLiteral("02/04/2026"),
                             QStringLiteral("VBA"),
                             QStringLiteral("01"),
                             QString(),
                             QString(),
                             QStringLiteral("Euro"),
                             QString(),
                             QStringLiteral("ART1"),
                             QStringLiteral("2,000"),
                             QStringLiteral("50"),
                             QStringLiteral("100"),
                             QString(),
                             QString(),
                             QStringLiteral("100")};
    EXPECT_EQ(QStringList(d.valori.begin(), d.valori.end()), attesi);

    recs.MuoviSucc(dett);
    const ErrAggMov d2 = PreparaErrAggMov(a->az, QString(), QString(), recs, tes, dett,
                                          QStringLiteral("MovMagDett"));
    EXPECT_EQ(d2.Lab(110), QStringLiteral("1.234,5"));
    EXPECT_EQ(d2.Lab(130), QStringLiteral("6,000"));
    EXPECT_EQ(d2.Lab(140), QStringLiteral("580.881"));

    const QString liv = ApriLivelli();
    const ErrAggMov l = PreparaErrAggMov(a->az, QStringLiteral("x"),
                                         QStringLiteral("Errore durante il Disaggiornamento"), recs,
                                         tes, liv, QStringLiteral("MovMagLiv"));
    EXPECT_EQ(l.tabRiga, QStringLiteral("MovMagLiv"));
    EXPECT_EQ(l.Lab(90), QStringLiteral("ART2"));
    EXPECT_EQ(l.Lab(100), QStringLiteral("1,500"));
    EXPECT_EQ(l.Lab(120), QStringLiteral("75"));
    EXPECT_EQ(l.Lab(140), QStringLiteral("145.220"));
    EXPECT_EQ(l.Lab(150), QStringLiteral("75"));
}

// Nothing to read (keys not open, past the last row, a header whose rate is a number): the
// window still comes, with what can be shown.
TEST_P(LettureMov, FinestraSenzaDatiNonFallisce) {
    const ErrAggMov vuota =
        PreparaErrAggMov(a->az, Variant::Null(), Variant::Null(), recs, QString(),
                         QStringLiteral("x"), QStringLiteral("MovMagDett"));
    for (const QString& v : vuota.valori) {
        EXPECT_EQ(v, QString());
    }
    const QString tes = recs.ApriRs(a->db.Conn(), a->db.Nome(), {},
                                    QStringLiteral("Select * from MovMagTes where NumReg = 6"),
                                    false, kRsSoloLettura);
    const QString dett = ApriDettagli();
    recs.MuoviUlt(dett);
    recs.MuoviSucc(dett);
    const ErrAggMov d = PreparaErrAggMov(a->az, QStringLiteral("x"), QStringLiteral("t"), recs, tes,
                                         dett, QStringLiteral("MovMagDett"));
    EXPECT_EQ(d.Lab(10), QStringLiteral("6"));
    EXPECT_EQ(d.Lab(80), QStringLiteral("1.936,27"));
    EXPECT_EQ(d.Lab(90), QString());
}

}  // namespace
