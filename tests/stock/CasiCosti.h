// Article costs of a posted row, worked by hand (unit costs: euro 4 decimals, lire 0).
// SQLite in Costi_test.cpp, PostgreSQL in Costi_pg_test.cpp.
#pragma once

#include "AmbienteArticoli.h"
#include "common/ProvaAmbiente.h"
#include "stock/ArticoliCosti.h"

#include <gtest/gtest.h>

namespace {

const QStringList kCosti{QStringLiteral("MedioPonderale"),  QStringLiteral("MedioPonderaleLire"),
                         QStringLiteral("CMPValido"),       QStringLiteral("CostoUltimo"),
                         QStringLiteral("CostoUltimoLire"), QStringLiteral("DataCostoUltimo"),
                         QStringLiteral("CostoPiu"),        QStringLiteral("DataCostoPiu")};
const QStringList kTotali{QStringLiteral("QtaAcquisti"),     QStringLiteral("ValAcquisti"),
                          QStringLiteral("ValAcquistiLire"), QStringLiteral("QtaVenduto"),
                          QStringLiteral("ValVenduto"),      QStringLiteral("QtaMedioC"),
                          QStringLiteral("ValMedioC"),       QStringLiteral("ValMedioCLire")};

class CostiArticolo : public ProvaAmbiente<AmbienteArticoli> {
protected:
    // The stock of ART1 in the year after the row (the progressives already hold it).
    void Giacenza(double qta) {
        a->db.Esegui(QStringLiteral("delete from ArticoliProg"));
        a->db.Inserisci(QStringLiteral("ArticoliProg"),
                        QStringLiteral("Anno | Magazzino | Articolo | Livello1 | Livello2 | "
                                       "QtaIniziale | QtaCarico | QtaScarico\n"
                                       "2026 | 01 | ART1 | ~ç~ | ~ç~ | 0 | %1 | 0")
                            .arg(qta));
    }
    // A row of q pieces at unit values u (euro) and ul (lire).
    void Riga(double q, double v, double vl, double u, double ul) {
        a->Riga(q, v, vl, u);
        StatoPosting().mdValUnitLire = ul;
    }
    void Costi(const char* modo, double varGiacenza, int16_t aggMedio, double base = 0,
               const char* modoRipart = "", bool livello = false) {
        a->Apri(livello);
        QString chiave;
        AggArticoliCosti(a->az, QString::fromLatin1(modo), a->recs, a->tes, a->dett,
                         livello ? QStringLiteral("L") : QStringLiteral("D"), a->tab, chiave,
                         varGiacenza, aggMedio, base, QString::fromLatin1(modoRipart), &avvisi);
        a->recs.ChiudiRs(chiave);
    }
    QStringList Valori(const QStringList& colonne) {
        return a->Valori(QStringLiteral("ArticoliCosti"), colonne);
    }

    QStringList avvisi;
};

// The weighted average: 10 in stock at 2 (lire 3873) and a load of 10 at 5 (lire 9681) give
// (2 x 10 + 5 x 10) / 20 = 3,5 and (38730 + 96810) / 20 = 6777; a value-only load of 30
// (58088) on 20 at 2 gives (40 + 30) / 20 = 3,5 and (77460 + 58088) / 20 = 6777,4 -> 6777; no
// stock after the row: the row's own unit cost for a load, 0 for an unload.
TEST_P(CostiArticolo, MedioPonderale) {
    struct Caso {
        const char* nome;
        const char* carScar;
        double giacenza, varGiacenza, q, v, vl, u, ul;
        const char* atteso;
    };
    const Caso casi[] = {
        {"Carico", "C", 20, 10, 10, 50, 96814, 5, 9681, "3,5|6777"},
        {"SoloValore", "C", 20, 0, 0, 30, 58088, 0, 0, "3,5|6777"},
        {"GiacenzaZeroCarico", "C", 0, 10, 10, 50, 96814, 5, 9681, "5|9681"},
        {"GiacenzaNegativaScarico", "S", -2, -10, 10, 50, 96814, 5, 9681, "0|0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        a->db.Esegui(QStringLiteral("delete from ArticoliCosti"));
        a->db.Inserisci(QStringLiteral("ArticoliCosti"), QStringLiteral(R"(
            Anno | Articolo | Livello1 | Livello2 | MedioPonderale | MedioPonderaleLire
            2026 | ART1     | ~ç~      | ~ç~      | 2              | 3873)"));
        a->Causale({QStringLiteral("CarScar=") + QLatin1String(c.carScar),
                    QStringLiteral("Segno=+"), QStringLiteral("AggMedioPon=s")});
        Giacenza(c.giacenza);
        Riga(c.q, c.v, c.vl, c.u, c.ul);
        Costi("A", c.varGiacenza, 0);
        EXPECT_EQ(Valori({QStringLiteral("MedioPonderale"), QStringLiteral("MedioPonderaleLire")}),
                  QStringList{QString::fromLatin1(c.atteso)});
    }
}

// Posting creates the cost row; the last cost takes the expense share (2,5 a piece) in euro
// only, moves only to a movement of the same or a later date (an empty date is the earliest),
// and the highest cost only rises. Un-posting marks the average unreliable and leaves the
// costs alone.
TEST_P(CostiArticolo, UltimoEPiuAlto) {
    a->Causale({QStringLiteral("CarScar=C"), QStringLiteral("AggMedioPon=S"),
                QStringLiteral("AggCostoUlt=S"), QStringLiteral("RipartSpese=V")});
    a->db.Esegui(QStringLiteral("update MovMagTes set ImportoSpese = 100"));
    Giacenza(10);
    Riga(10, 250, 484068, 25, 48407);
    Costi("A", 10, 0, 1000, "V");
    EXPECT_EQ(Valori(kCosti),
              QStringList{QStringLiteral("25|48407|-|27,5|48407|02/04/2026|25|02/04/2026")});

    // An earlier movement at a higher cost: the highest cost rises, the last cost stays.
    a->db.Esegui(QStringLiteral("update MovMagTes set DataReg = '2026-03-01', ImportoSpese = 0"));
    Giacenza(20);
    Riga(10, 300, 580881, 30, 58088);
    Costi("A", 10, 0);
    EXPECT_EQ(Valori(kCosti),
              QStringList{QStringLiteral("27,5|53248|-|27,5|48407|02/04/2026|30|01/03/2026")});

    // Un-posting: CMPValido "N", nothing else of the costs.
    Costi("D", -10, 0);
    EXPECT_EQ(Valori(kCosti),
              QStringList{QStringLiteral("27,5|53248|N|27,5|48407|02/04/2026|30|01/03/2026")});
}

// Totals by the reason's purchase or sales code and direction, and the average-load values:
// posting then un-posting brings them back; an opening-value row takes the replaced opening
// stock out (40 / 360 replaced by 50 / 500: +10 and +140).
TEST_P(CostiArticolo, TotaliECaricoMedio) {
    a->Causale(
        {QStringLiteral("CarScar=C"), QStringLiteral("Segno=+"), QStringLiteral("AcqVen=A")});
    Riga(4, 40, 77451, 10, 19363);
    Costi("A", 4, 1);
    EXPECT_EQ(Valori(kTotali), QStringList{QStringLiteral("4|40|77451|0|0|4|40|77451")});
    Costi("D", -4, -1);
    EXPECT_EQ(Valori(kTotali), QStringList{QStringLiteral("0|0|0|0|0|0|0|0")});

    // A return from a customer lowers the sales.
    a->Causale(
        {QStringLiteral("CarScar=C"), QStringLiteral("Segno=+"), QStringLiteral("AcqVen=v")});
    Costi("A", 4, 0);
    EXPECT_EQ(Valori(kTotali), QStringList{QStringLiteral("0|0|0|-4|-40|0|0|0")});

    a->db.Esegui(QStringLiteral("update ArticoliCosti set QtaVenduto = 0, ValVenduto = 0"));
    a->Causale({QStringLiteral("CarScar=C"), QStringLiteral("TipoMov=V"),
                QStringLiteral("AggMedioCar=S")});
    Riga(50, 500, 968135, 10, 19363);
    StatoPosting().mdQtaInizialePrec = 40;
    StatoPosting().mdValInizialePrec = 360;
    StatoPosting().mdValInizialeLirePrec = 697057;
    Costi("A", 10, 1);
    EXPECT_EQ(Valori(kTotali), QStringList{QStringLiteral("0|0|0|0|0|10|140|271078")});
}

// The sign of the year's totals by the four stock directions, for a purchase and for a sales
// reason: a load with "-" (a return to the supplier) and an unload with "+" lower the
// purchases; a load with "+" (a return from a customer) and an unload with "-" lower the
// sales. Un-posting brings every total back to 0.
TEST_P(CostiArticolo, SegnoDeiTotaliPerDirezione) {
    struct Caso {
        const char* acqVen;
        const char* carScar;
        const char* segno;
        const char* atteso;
    };
    const Caso casi[] = {
        {"A", "C", "+", "4|40|77451|0|0"},    {"A", "C", "-", "-4|-40|-77451|0|0"},
        {"A", "S", "+", "-4|-40|-77451|0|0"}, {"A", "S", "-", "4|40|77451|0|0"},
        {"V", "C", "+", "0|0|0|-4|-40"},      {"V", "C", "-", "0|0|0|4|40"},
        {"V", "S", "+", "0|0|0|4|40"},        {"V", "S", "-", "0|0|0|-4|-40"},
    };
    const QStringList colonne = kTotali.mid(0, 5);
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.acqVen) + c.carScar + c.segno);
        a->db.Esegui(QStringLiteral("delete from ArticoliCosti"));
        a->Causale({QStringLiteral("AcqVen=") + QLatin1String(c.acqVen),
                    QStringLiteral("CarScar=") + QLatin1String(c.carScar),
                    QStringLiteral("Segno=") + QLatin1String(c.segno)});
        Riga(4, 40, 77451, 10, 19363);
        Costi("A", 0, 0);
        EXPECT_EQ(Valori(colonne), QStringList{QString::fromLatin1(c.atteso)});
        Costi("D", 0, 0);
        EXPECT_EQ(Valori(colonne), QStringList{QStringLiteral("0|0|0|0|0")});
    }
}

// Two movements of the same date: the row posted last sets the last cost, even when it is
// lower; the highest cost stays.
TEST_P(CostiArticolo, StessaDataVinceLUltimaPostata) {
    a->Causale({QStringLiteral("CarScar=C"), QStringLiteral("AggCostoUlt=S")});
    Giacenza(10);
    Riga(10, 250, 484068, 25, 48407);
    Costi("A", 10, 0);
    Giacenza(20);
    Riga(10, 200, 387254, 20, 38725);
    Costi("A", 10, 0);
    EXPECT_EQ(Valori({QStringLiteral("CostoUltimo"), QStringLiteral("CostoUltimoLire"),
                      QStringLiteral("DataCostoUltimo"), QStringLiteral("CostoPiu")}),
              QStringList{QStringLiteral("20|38725|02/04/2026|25")});
}

// The price lists on the row get the new cost: ListDaAgg as it is, ListDaAggClie with the
// customer mark-ups of "ListVenDaAggOrd" ("AF": 10 -> 15,84 on a VAT-inclusive list). A
// movement earlier than the last cost touches no list.
TEST_P(CostiArticolo, ListiniDallUltimoCosto) {
    a->db.Inserisci(QStringLiteral("Monete"), QStringLiteral(R"(
        Moneta | NumDec | NumDecGest
        Euro   | 2      | 2)"));
    a->db.Inserisci(QStringLiteral("Listini"), QStringLiteral(R"(
        Listino | Moneta | Ivato
        ACQ     | Euro   | N
        PUB     | Euro   | S)"));
    a->db.Inserisci(QStringLiteral("TabIva"), QStringLiteral("Iva | Aliquota\n20 | 20"));
    a->db.Esegui(QStringLiteral("update Articoli set Maggior = 20, IvaVendite = '20'"));
    a->host.parametri[QStringLiteral("Mag.PercRicListClie")] = QStringLiteral("10");
    a->host.parametri[QStringLiteral("Personal.Magazzino.§ListVenDaAggOrd")] =
        QStringLiteral(" AF ");
    a->Causale({QStringLiteral("CarScar=C"), QStringLiteral("AggCostoUlt=S")});
    Riga(1, 10, 19363, 10, 19363);
    a->db.Esegui(
        QStringLiteral("update MovMagDettApp set ListDaAgg = 'ACQ', ListDaAggClie = 'PUB'"));
    Costi("A", 1, 0);
    EXPECT_EQ(
        a->Valori(
            QStringLiteral("ArtListini"),
            {QStringLiteral("Listino"), QStringLiteral("Prezzo"), QStringLiteral("DataInizio")}),
        (QStringList{QStringLiteral("ACQ|10|02/04/2026"), QStringLiteral("PUB|15,84|02/04/2026")}));
    EXPECT_EQ(avvisi, QStringList());

    a->db.Esegui(QStringLiteral("update MovMagTes set DataReg = '2026-03-01'"));
    Riga(1, 12, 23235, 12, 23235);
    a->db.Esegui(QStringLiteral("update MovMagDettApp set ListDaAgg = 'ACQ'"));
    Costi("A", 1, 0);
    EXPECT_EQ(a->db.Conta(QStringLiteral("ArtListini")), 2);
    EXPECT_EQ(a->db.Valore(QStringLiteral("select Prezzo from ArtListini where Listino = 'ACQ'"))
                  .numero(),
              10);
}

// An opening-value row marks the weighted average unreliable when it differs from the unit
// cost of the opening stock it replaces (euro against euro: 360 / 40 = 9 against 2), and not
// when they agree (80 / 40 = 2).
TEST_P(CostiArticolo, ValoriInizialiEMedioPonderale) {
    a->Causale({QStringLiteral("CarScar=C"), QStringLiteral("TipoMov=V"),
                QStringLiteral("AggMedioPon=S")});
    for (const auto& [valorePrec, atteso] :
         {std::pair{80.0, QStringLiteral("-")}, std::pair{360.0, QStringLiteral("N")}}) {
        a->db.Esegui(QStringLiteral("delete from ArticoliCosti"));
        a->db.Inserisci(QStringLiteral("ArticoliCosti"), QStringLiteral(R"(
            Anno | Articolo | Livello1 | Livello2 | MedioPonderale | MedioPonderaleLire
            2026 | ART1     | ~ç~      | ~ç~      | 2              | 3873)"));
        Giacenza(50);
        Riga(50, 500, 968135, 10, 19363);
        StatoPosting().mdQtaInizialePrec = 40;
        StatoPosting().mdValInizialePrec = valorePrec;
        Costi("A", 10, 0);
        EXPECT_EQ(Valori({QStringLiteral("CMPValido")}), QStringList{atteso}) << valorePrec;
    }
}

// The cost row of a level row: the article's price levels (FlagLivLis 1: the first level)
// when the company manages levels; without it the placeholders, under which the row is both
// looked up and created (one row, two postings in its totals).
TEST_P(CostiArticolo, LivelliDellaRiga) {
    a->Causale({QStringLiteral("CarScar=C"), QStringLiteral("AcqVen=A")});
    a->RigaLivello(QStringLiteral("M"), QStringLiteral("Rosso"), 2, 20, 38725, 10);
    Costi("A", 2, 0, 0, "", true);
    a->host.parametri[QStringLiteral("Mag.GesTaglie")] = QStringLiteral("N");
    Costi("A", 2, 0, 0, "", true);
    Costi("A", 2, 0, 0, "", true);
    EXPECT_EQ(a->Valori(QStringLiteral("ArticoliCosti"),
                        {QStringLiteral("Articolo"), QStringLiteral("Livello1"),
                         QStringLiteral("Livello2"), QStringLiteral("QtaAcquisti")}),
              (QStringList{QStringLiteral("ART2|M|~ç~|2"), QStringLiteral("ART2|~ç~|~ç~|4")}));
}

}  // namespace
