// The purchase order the creator writes for a quote: the search for an open order to join (an
// order differing from what the creator would write in any one of the columns it searches by
// is not joined) and the values of a row with levels. SQLite in OrdineAcquisto_test.cpp,
// PostgreSQL in OrdineAcquisto_pg_test.cpp.
#pragma once

#include "AmbienteAcquisti.h"
#include "common/ProvaAmbiente.h"
#include "company/BloccoRecord.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Quote 2026/1 with one row, three ART1 of supplier 20 01 000007 (VAT 22, bank B1, no payment
// and no carrier of its own), bought at 10 from list ACQ in euro into orders of type OFA for
// warehouse 01, carrier V1 from the purchase settings.
class OrdineAcquisto : public ProvaAmbiente<AmbienteAcquisti> {
protected:
    void Prepara() override {
        a->host.parametri[QStringLiteral("Mag.MagPrincipale")] = QStringLiteral("01");
        a->db.Esegui(QStringLiteral("update TabAcq set Vettore = 'V1'"));
        a->db.Esegui(
            QStringLiteral("update PianoConti set Iva = '22', Banca = 'B1' where Conto = "
                           "'000007'"));
        a->AcquistiAPezzi();
        a->Riga(1, QStringLiteral("ART1"), 3);
        a->db.Esegui(QStringLiteral("update PreVenDett set UM = 'PZ', Iva = '22'"));
    }

    // Buys the quote's row once more: the row marked for purchase again, the creator run.
    void Compra() {
        a->db.Esegui(QStringLiteral("update PreVenDett set FlagStato = 'N'"));
        scCreaAcq c;
        c.az = &a->ctx.az;
        c.oiAnnoPrev = 2026;
        c.olNumRifPrev = 1;
        c.oiCreAcq = 1;
        c.LanciaCreaz();
        EXPECT_FALSE(c.obEsci) << c.osErrori.toStdString();
    }
};

struct CasoColonna {
    const char* colonna;
    const char* scritto;  // what the creator writes into a new order ("-": Null)
    const char* altro;    // the open order's value instead
};

TEST_P(OrdineAcquisto, UnaColonnaDiversaNellOrdineApertoNeCreaUnoNuovo) {
    const CasoColonna casi[] = {
        {"FattDocumento", "OFA", "OFX"},
        {"GruppoFor", "20", "21"},
        {"MastroFor", "01", "02"},
        {"ContoFor", "000007", "000008"},
        {"RagOrd", "S", "N"},
        {"MagazzDest", "01", "02"},
        {"Iva", "22", "10"},
        {"Pagamento", "-", "RD60"},
        {"PrezziIvati", "N", "S"},
        {"ScontoPag", "N", "S"},
        {"Banca", "B1", "B2"},
        {"Vettore", "V1", "V2"},
        {"Moneta", "Euro", "USD"},
    };
    for (const CasoColonna& c : casi) {
        SCOPED_TRACE(c.colonna);
        a->db.Esegui(QStringLiteral("delete from OrdAcqDett"));
        a->db.Esegui(QStringLiteral("delete from OrdAcqTes"));
        // The creator's own order, then the same order with one column changed.
        Compra();
        const QString colonna = QLatin1String(c.colonna);
        ASSERT_EQ(a->db.Righe(QStringLiteral("select * from OrdAcqTes"), {"NumRif", colonna}),
                  QStringList{QStringLiteral("1|") + QLatin1String(c.scritto)});
        a->db.Esegui(QStringLiteral("update OrdAcqTes set %1 = %2")
                         .arg(colonna, AmbienteAcquisti::Lett(QString::fromLatin1(c.altro))));
        Compra();
        EXPECT_EQ(a->db.Righe(QStringLiteral("select * from OrdAcqTes order by NumRif"),
                              {"NumRif", colonna}),
                  (QStringList{QStringLiteral("1|") + QLatin1String(c.altro),
                               QStringLiteral("2|") + QLatin1String(c.scritto)}));
        EXPECT_EQ(a->db.Righe(QStringLiteral("select * from OrdAcqDett order by NumRif"),
                              {"NumRif", "Qta"}),
                  (QStringList{"1|3", "2|3"}));
    }

    // The same order unchanged is joined: its note names the quote twice.
    a->db.Esegui(QStringLiteral("delete from OrdAcqDett"));
    a->db.Esegui(QStringLiteral("delete from OrdAcqTes"));
    Compra();
    Compra();
    EXPECT_EQ(a->db.Righe(QStringLiteral("select * from OrdAcqTes"), {"NumRif", "Nota"}),
              QStringList{"1|Generato da prev. (rif.): 1/2026, 1/2026"});
    EXPECT_EQ(a->db.Conta(QStringLiteral("OrdAcqDett")), 2);
}

// A row with levels, priced by size at 2, 6 and 7 euro a piece, one piece each: each level's
// lire value is its own amount converted (3.872,54 -> 3873, 11.617,62 -> 11618, 13.553,89 ->
// 13554) and the row's is their sum, 29045, not the 15 euro of the row converted (29044).
TEST_P(OrdineAcquisto, ValoriDellaRigaConLivelliSommaDeiLivelli) {
    a->host.parametri[QStringLiteral("Mag.GesTaglie")] = QStringLiteral("S");
    a->db.Esegui(QStringLiteral("update Articoli set FlagLivLis = 1 where Articolo = 'ARTL'"));
    a->db.Inserisci(QStringLiteral("ArtListini"), QStringLiteral(R"(
        Articolo | Listino | Livello1 | Livello2 | DataInizio | DataFine   | Prezzo | PrezzoLire | ScoSomSost
        ARTL     | ACQ     | L        | ~ç~      | 2026-01-01 | 9999-12-31 | 2      | 0          | L
        ARTL     | ACQ     | M        | ~ç~      | 2026-01-01 | 9999-12-31 | 6      | 0          | L
        ARTL     | ACQ     | S        | ~ç~      | 2026-01-01 | 9999-12-31 | 7      | 0          | L)"));
    a->db.Esegui(QStringLiteral("delete from PreVenDett"));
    a->Riga(1, QStringLiteral("ARTL"), 3);
    a->db.Esegui(QStringLiteral("update PreVenDett set UM = 'PZ', Iva = '22'"));
    for (const char* livello : {"L", "M", "S"}) {
        a->Livello(1, QLatin1String(livello), QStringLiteral("U"), 1);
    }
    Compra();
    EXPECT_EQ(a->db.Righe(QStringLiteral("select * from OrdAcqLiv order by Livello1"),
                          {"Livello1", "Qta", "ValTotale", "ValEuro", "ValLire"}),
              (QStringList{"L|1|2|2|3873", "M|1|6|6|11618", "S|1|7|7|13554"}));
    EXPECT_EQ(a->db.Righe(QStringLiteral("select * from OrdAcqDett"),
                          {"Qta", "ValTotale", "ValEuro", "ValLire"}),
              QStringList{"3|15|15|29045"});
}

}  // namespace
