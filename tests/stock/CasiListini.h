// Price lists set from a new cost, worked by hand: lira rate 1936,27, euro amounts to 2
// decimals, lire to 0, no rounding brackets. SQLite in Listini_test.cpp, PostgreSQL in
// Listini_pg_test.cpp.
#pragma once

#include "AmbienteArticoli.h"
#include "common/ProvaAmbiente.h"
#include "common/RiquadriFinti.h"
#include "stock/ListiniCosto.h"
#include "suite/db/AmbitoTrans.h"

#include <gtest/gtest.h>

namespace {

const QStringList kListino{QStringLiteral("Listino"),    QStringLiteral("DataInizio"),
                           QStringLiteral("DataFine"),   QStringLiteral("Prezzo"),
                           QStringLiteral("PrezzoLire"), QStringLiteral("Sconto")};

// Lists: EU in euro, EUI in euro with VAT, LIT in lire. ART1 has a mark-up of 20 and VAT 20;
// the supplier 20 01 000007 has no mark-up of its own, the company's is 10.
class ListiniDaCosto : public ProvaAmbiente<AmbienteArticoli> {
protected:
    void Prepara() override {
        a->db.Inserisci(QStringLiteral("Monete"), QStringLiteral(R"(
            Moneta | NumDec | NumDecGest | Operatore | Cee
            Euro   | 2      | 2          | /         | S
            L.     | 0      | 0          | /         | S)"));
        a->db.Inserisci(QStringLiteral("Listini"), QStringLiteral(R"(
            Listino | Moneta | Ivato
            EU      | Euro   | N
            EUI     | Euro   | S
            LIT     | L.     | n)"));
        a->db.Inserisci(QStringLiteral("TabIva"), QStringLiteral(R"(
            Iva | Aliquota
            20  | 20)"));
        a->db.Esegui(QStringLiteral("update Articoli set Maggior = 20, IvaVendite = '20'"));
        a->db.Inserisci(QStringLiteral("PianoConti"), QStringLiteral(R"(
            Gruppo | Mastro | Conto  | PercRicListClie
            20     | 01     | 000007 | 0
            20     | 01     | 000008 | 5)"));
        a->host.parametri[QStringLiteral("Mag.PercRicListClie")] = QStringLiteral("10");
    }

    QString Aggiorna(const char* listino, double costo, double costoLire, const char* ricarichi,
                     const char* conto = "000007",
                     const QString& articolo = QStringLiteral("ART1")) {
        QString errore;
        AggArtListini(a->az, articolo, QStringLiteral("~ç~"), QStringLiteral("~ç~"),
                      QString::fromLatin1(listino), Data::daGma(2026, 4, 2), costo, costoLire,
                      QString(), QStringLiteral("L"), QString::fromLatin1(ricarichi),
                      QStringLiteral("20"), QStringLiteral("01"), QString::fromLatin1(conto),
                      &errore);
        return errore;
    }
    QStringList Listini() { return a->Valori(QStringLiteral("ArtListini"), kListino); }
};

// The price from the cost by mark-up sequence and list: each row the new row of its list.
TEST_P(ListiniDaCosto, PrezzoPerSequenza) {
    struct Caso {
        const char* listino;
        double costo, costoLire;
        const char* ricarichi;
        const char* conto;
        const char* prezzi;  // Prezzo|PrezzoLire, "" when nothing is written
    };
    const Caso casi[] = {
        // 10 -> +20% 12 -> +10% (company's, the account has none) 13,2 -> VAT 2,64 = 15,84;
        // 15,84 x 1936,27 = 30670,5 -> 30671
        {"EUI", 10, 19363, "AF", "000007", "15,84|30671"},
        // the account's own 5%: 10,5; 10,5 x 1936,27 = 20330,835 -> 20331
        {"EU", 10, 19363, "F", "000008", "10,5|20331"},
        // no sequence: the cost itself, whatever the list
        {"EUI", 10, 19363, "", "000007", "10|19363"},
        // a list missing from Listini: the cost itself
        {"ZZ", 10, 19363, "A", "000007", "10|19363"},
        // not VAT-inclusive: kept at 8 decimals; 12,1481472 x 1936,27 = 23522,09 -> 23522
        {"EU", 10.123456, 19601, "A", "000007", "12,1481472|23522"},
        // in lire: the lire cost 19363 +20% = 23235,6; / 1936,27 = 12,0002 -> 12
        {"LIT", 10, 19363, "a", "000007", "12|23235,6"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.listino) + " " + c.ricarichi);
        a->db.Esegui(QStringLiteral("delete from ArtListini"));
        EXPECT_EQ(Aggiorna(c.listino, c.costo, c.costoLire, c.ricarichi, c.conto), QString());
        EXPECT_EQ(a->Valori(QStringLiteral("ArtListini"),
                            {QStringLiteral("Prezzo"), QStringLiteral("PrezzoLire")}),
                  QStringList{QString::fromLatin1(c.prezzi)});
    }
}

// "F" with no mark-up anywhere leaves the list untouched; "A" with no article mark-up still
// stores the cost, with VAT on a VAT-inclusive list.
TEST_P(ListiniDaCosto, SenzaRicarico) {
    a->host.parametri[QStringLiteral("Mag.PercRicListClie")] = QStringLiteral("0");
    EXPECT_EQ(Aggiorna("EU", 10, 19363, "F"), QString());
    EXPECT_EQ(a->db.Conta(QStringLiteral("ArtListini")), 0);
    a->db.Esegui(QStringLiteral("update Articoli set Maggior = 0"));
    EXPECT_EQ(Aggiorna("EUI", 10, 19363, "A"), QString());
    EXPECT_EQ(a->Valori(QStringLiteral("ArtListini"),
                        {QStringLiteral("Prezzo"), QStringLiteral("PrezzoLire")}),
              QStringList{QStringLiteral("12|23235")});
}

// The row in force is overwritten in place, however old; with none in force a new row
// starts at the reference date (or at "Mag.DataListino" when "Mag.QualeDataLis" is "d"),
// and the periods around it are closed.
TEST_P(ListiniDaCosto, RigheEValidita) {
    a->db.Inserisci(QStringLiteral("ArtListini"), QStringLiteral(R"(
        Articolo | Listino | Livello1 | Livello2 | DataInizio | DataFine   | Prezzo | PrezzoLire | Sconto
        ART1     | EU      | ~ç~      | ~ç~      | 2019-01-01 | 9999-12-31 | 5      | 9681       | 3
        ART2     | EU      | ~ç~      | ~ç~      | 2026-05-01 | 9999-12-31 | 7      | 13554      |)"));
    EXPECT_EQ(Aggiorna("EU", 10, 19363, ""), QString());
    EXPECT_EQ(Aggiorna("EU", 11, 21299, "", "000007", QStringLiteral("ART2")), QString());
    EXPECT_EQ(
        a->Valori(QStringLiteral("ArtListini"),
                  {QStringLiteral("Articolo"), QStringLiteral("DataInizio"),
                   QStringLiteral("DataFine"), QStringLiteral("Prezzo"), QStringLiteral("Sconto")}),
        (QStringList{QStringLiteral("ART1|01/01/2019|31/12/9999|10|-"),
                     QStringLiteral("ART2|02/04/2026|30/04/2026|11|-"),
                     QStringLiteral("ART2|01/05/2026|31/12/9999|7|-")}));

    a->db.Esegui(QStringLiteral("delete from ArtListini where Articolo = 'ART1'"));
    a->host.parametri[QStringLiteral("Mag.QualeDataLis")] = QStringLiteral("d");
    a->host.parametri[QStringLiteral("Mag.DataListino")] = QStringLiteral("01/03/2026");
    EXPECT_EQ(Aggiorna("EU", 10, 19363, ""), QString());
    EXPECT_EQ(a->Valori(QStringLiteral("ArtListini"),
                        {QStringLiteral("DataInizio"), QStringLiteral("DataFine")},
                        QStringLiteral("Articolo = 'ART1'")),
              QStringList{QStringLiteral("01/03/2026|31/12/9999")});
}

// A failure inside the posting's transaction undoes the price list alone: the transaction
// goes on and commits what else it wrote, and the message comes back for after it. Here the
// fixed list date is that of a later row already there (a duplicate key).
TEST_P(ListiniDaCosto, ErroreAnnullaSoloIlListino) {
    a->db.Inserisci(QStringLiteral("ArtListini"), QStringLiteral(R"(
        Articolo | Listino | Livello1 | Livello2 | DataInizio | DataFine   | Prezzo
        ART1     | EU      | ~ç~      | ~ç~      | 2026-05-01 | 9999-12-31 | 7)"));
    a->host.parametri[QStringLiteral("Mag.QualeDataLis")] = QStringLiteral("D");
    a->host.parametri[QStringLiteral("Mag.DataListino")] = QStringLiteral("01/05/2026");
    QString errore;
    {
        AmbitoTrans ambito = UtilDbase::IniziaTrans(a->db.Conn());
        a->db.Esegui(
            QStringLiteral("update Articoli set Descrizione = 'Sedia rossa' where "
                           "Articolo = 'ART1'"));
        errore = Aggiorna("EU", 10, 19363, "");
        a->db.Esegui(QStringLiteral("update Articoli set Maggior = 30 where Articolo = 'ART1'"));
        ambito.Conferma();
    }
    EXPECT_TRUE(errore.startsWith(QStringLiteral("Errore(3022)"))) << errore.toStdString();
    EXPECT_TRUE(errore.endsWith(QStringLiteral("\nListino non aggiornato")))
        << errore.toStdString();
    EXPECT_EQ(a->Valori(QStringLiteral("Articoli"),
                        {QStringLiteral("Descrizione"), QStringLiteral("Maggior")},
                        QStringLiteral("Articolo = 'ART1'")),
              QStringList{QStringLiteral("Sedia rossa|30")});
    EXPECT_EQ(Listini(), QStringList{QStringLiteral("EU|01/05/2026|31/12/9999|7|-|-")});

    // Outside a transaction, with no caller to hand it to: the error box.
    RiquadriRegistrati box;
    AggArtListini(a->az, QStringLiteral("ART1"), QStringLiteral("~ç~"), QStringLiteral("~ç~"),
                  QStringLiteral("EU"), Data::daGma(2026, 4, 2), 10, 19363, QString(), QString(),
                  QString(), QString(), QString(), QString());
    ASSERT_EQ(box.righe.size(), 1);
    EXPECT_TRUE(box.righe[0].endsWith(QStringLiteral("\\nListino non aggiornato")))
        << box.righe[0].toStdString();
}

}  // namespace
