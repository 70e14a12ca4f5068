// Supplier data of a posted row (movement 2026/1 of 2 April 2026, supplier 20 01 000007, in
// Euro). SQLite in ArticoliFor_test.cpp, PostgreSQL in ArticoliFor_pg_test.cpp.
#pragma once

#include "AmbienteArticoli.h"
#include "common/ProvaAmbiente.h"
#include "stock/ArticoliFor.h"

#include <gtest/gtest.h>

namespace {

const QStringList kFor{QStringLiteral("Articolo"),   QStringLiteral("Livello1"),
                       QStringLiteral("Livello2"),   QStringLiteral("ContoFor"),
                       QStringLiteral("DataUltAcq"), QStringLiteral("CostoUltimo"),
                       QStringLiteral("UltUM"),      QStringLiteral("Moneta")};

class DatiFornitore : public ProvaAmbiente<AmbienteArticoli> {
protected:
    void Prepara() override {
        a->Causale({QStringLiteral("CarScar=C"), QStringLiteral("Prov=F"),
                    QStringLiteral("RipartSpese=V")});
    }
    void Aggiorna(bool livello = false, double base = 0, const char* modo = "") {
        a->Apri(livello);
        AggArticoliFor(a->az, a->recs, a->tes, a->dett,
                       livello ? QStringLiteral("L") : QStringLiteral("D"), a->tab, base,
                       QString::fromLatin1(modo));
    }
    QStringList For() { return a->Valori(QStringLiteral("ArticoliFor"), kFor); }
};

// Only a positive unit value with a stock quantity that is not negative writes; a quantity 0
// does.
TEST_P(DatiFornitore, SoloValoriPositivi) {
    struct Caso {
        double qta, unitario;
        bool scrive;
    };
    for (const Caso& c : {Caso{3, 0, false}, Caso{3, -2, false}, Caso{-1, 5, false},
                          Caso{0, 5, true}, Caso{3, 12, true}}) {
        a->db.Esegui(QStringLiteral("delete from ArticoliFor"));
        a->Riga(c.qta, c.qta * c.unitario, 0, c.unitario);
        Aggiorna();
        EXPECT_EQ(a->db.Conta(QStringLiteral("ArticoliFor")), c.scrive ? 1 : 0)
            << c.qta << " " << c.unitario;
    }
    EXPECT_EQ(For(), QStringList{QStringLiteral("ART1|~ç~|~ç~|000007|02/04/2026|12|PZ|Euro")});
}

// A later movement's row stays; the same date, or no stored date, is rewritten (currency and
// cost together); the expense share is added to the unit value (2,5 per unit: 250 of 1000,
// times 100, over 10 pieces).
TEST_P(DatiFornitore, DateEQuotaSpese) {
    a->db.Inserisci(QStringLiteral("ArticoliFor"), QStringLiteral(R"(
        Articolo | Livello1 | Livello2 | GruppoFor | MastroFor | ContoFor | DataUltAcq | CostoUltimo | UltUM | Moneta | PrezzoAcq
        ART1     | ~ç~      | ~ç~      | 20        | 01        | 000007   | 2026-05-01 | 9           | CF    | USD    | 8)"));
    a->Riga(10, 250, 0, 25);
    Aggiorna();
    EXPECT_EQ(For(), QStringList{QStringLiteral("ART1|~ç~|~ç~|000007|01/05/2026|9|CF|USD")});

    a->db.Esegui(QStringLiteral("update ArticoliFor set DataUltAcq = '2026-04-02'"));
    a->db.Esegui(QStringLiteral("update MovMagTes set ImportoSpese = 100"));
    Aggiorna(false, 1000, "V");
    EXPECT_EQ(For(), QStringList{QStringLiteral("ART1|~ç~|~ç~|000007|02/04/2026|27,5|PZ|Euro")});

    a->db.Esegui(QStringLiteral("update ArticoliFor set DataUltAcq = NULL, Moneta = 'USD'"));
    a->db.Esegui(QStringLiteral("update MovMagTes set ImportoSpese = 0, DataReg = '2026-01-10'"));
    Aggiorna(false, 1000, "V");
    EXPECT_EQ(For(), QStringList{QStringLiteral("ART1|~ç~|~ç~|000007|10/01/2026|25|PZ|Euro")});
    EXPECT_EQ(a->db.Valore(QStringLiteral("select PrezzoAcq from ArticoliFor")).numero(), 8);
}

// Price levels: a level row of an article priced by its first level keeps that level; without
// level management it shares the placeholder row, found and created under the same key. A
// second supplier gets its own row.
TEST_P(DatiFornitore, LivelliEFornitori) {
    a->RigaLivello(QStringLiteral("M"), QStringLiteral("Rosso"), 2, 20, 0, 10);
    Aggiorna(true);
    a->host.parametri[QStringLiteral("Mag.GesTaglie")] = QStringLiteral("N");
    Aggiorna(true);
    Aggiorna(true);
    a->db.Esegui(QStringLiteral("update MovMagTes set ContoCliFor = '000008'"));
    Aggiorna(true);
    EXPECT_EQ(For(), (QStringList{QStringLiteral("ART2|M|~ç~|000007|02/04/2026|10|PZ|Euro"),
                                  QStringLiteral("ART2|~ç~|~ç~|000007|02/04/2026|10|PZ|Euro"),
                                  QStringLiteral("ART2|~ç~|~ç~|000008|02/04/2026|10|PZ|Euro")}));
}

}  // namespace
