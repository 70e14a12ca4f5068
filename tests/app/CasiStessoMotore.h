// One engine object that runs again: the groups of a manual selection are runs of the same
// engine, and so are the runs a user starts one after another from one parameter form. The
// steps of the program's services live as long as the engine; whatever of theirs outlives a run
// must not reach into the next one. mario converts quotes 11 to 13 and then, with the same
// engine, 14 to 16, into each kind of target document: every quote goes through, the second
// run's into the document of its customer the first run left open, whose totals then hold
// all three quotes.
//
// Run once per engine: SQLite in StessoMotore_test.cpp, PostgreSQL in StessoMotore_pg_test.cpp.
#pragma once

#include "PostazioneProva.h"

#include <gtest/gtest.h>

namespace {

struct CasoStessoMotore {
    const char* tipoDoc;   // the target type
    const char* tabTesta;  // its header and row tables
    const char* tabDett;
};

const CasoStessoMotore kCasiStessoMotore[] = {
    {"FAT", "FatTest", "FatDett"},
    {"DDT", "DdtTest", "DdtDett"},
    {"ORD", "OrdVenTest", "OrdVenDett"},
};

class StessoMotoreTest : public ProvaMotore {};

TEST_P(StessoMotoreTest, LaSecondaCorsaEvadeComeLaPrima) {
    for (const CasoStessoMotore& caso : kCasiStessoMotore) {
        SCOPED_TRACE(caso.tipoDoc);
        DbProva db(Opzioni({}, true));
        AggiungiPreventivi(db);
        QStringList testi;
        {
            const ConnessioneProgramma connessione(db.Nome());
            OpzioniCorsa corsa;
            corsa.tipoDocEva = QString::fromLatin1(caso.tipoDoc);
            corsa.poi = {{14, 16}};
            testi = CorsaPostazione(QStringLiteral("mario"), 11, 13, corsa);
        }
        EXPECT_EQ(testi, (QStringList{QStringLiteral("Elaborazione terminata"),
                                      QStringLiteral("Elaborazione terminata")}))
            << testi.join(u'\n').toStdString();
        for (int n = 11; n <= 16; ++n) {
            EXPECT_TRUE(ControllaPreventivo(db, n, 0, QString::fromLatin1(caso.tabDett))) << n;
        }
        // Worked out by hand: Rossi (11, 13, 15) 39 chairs at 45 and 3 tables at 380, 2.895 +
        // VAT 22 % 636,90; Bianchi (12, 14, 16) 42 chairs and 3 tables, 3.030 + 666,60.
        const QString tabTesta = QString::fromLatin1(caso.tabTesta);
        EXPECT_EQ(db.Conta(tabTesta), 2);
        EXPECT_EQ(db.Conta(tabTesta,
                           "ContoCli = '000001' and TotMerce = 2895 and TotIva = "
                           "636.9 and TotDocum = 3531.9"),
                  1);
        EXPECT_EQ(db.Conta(tabTesta,
                           "ContoCli = '000002' and TotMerce = 3030 and TotIva = "
                           "666.6 and TotDocum = 3696.6"),
                  1);
        EXPECT_EQ(db.Conta("DocDaElab"), 0);
        EXPECT_EQ(db.Conta("LockGest"), 0);
    }
}

}  // namespace
