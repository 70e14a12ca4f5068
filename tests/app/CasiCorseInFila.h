// Two runs in a row from one parameter form, started as the user starts them ("&Ok", a manual
// run's groups through the selection): the second must find in the form's engine nothing of
// the first that a new form's engine would not have. For each pair of runs, two databases from
// the same company (the quotes 11 to 16 of PostazioneProva.h): on the first both runs from one
// form, on the second the first run the same way and the second from a new form. The two must
// end the same, every row of every table, the boxes of each run too.
//
// Run once per engine: SQLite in CorseInFila_test.cpp, PostgreSQL in CorseInFila_pg_test.cpp.
#pragma once

#include "AvvioPostazione.h"
#include "common/ContenutoDb.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Rossi's quotes 11, 13 and 15 closed by a close-only group: state "E", rows "E" with nothing
// delivered, nothing of theirs in a document.
void RossiChiusiSenzaEvasione(DbProva& db) {
    EXPECT_EQ(db.Conta("PreVenTest", "NumRif in (11, 13, 15) and Stato = 'E'"), 3);
    EXPECT_EQ(db.Conta("PreVenDett",
                       "NumRif in (11, 13, 15) and StatoRiga = 'E' and coalesce(QtaEvasa, 0) = 0"),
              6);
    EXPECT_EQ(db.Conta("FatTest", "ContoCli = '000001'"), 0);
}

// Bianchi's quotes 12, 14 and 16 in one invoice, worked out by hand: 42 chairs at 45 and 3
// tables at 380, 3.030 + VAT 22 % 666,60 = 3.696,60, six rows.
void FatturaBianchi(DbProva& db) {
    for (const int n : {12, 14, 16}) {
        EXPECT_TRUE(ControllaPreventivo(db, n, 0)) << n;
    }
    EXPECT_EQ(db.Conta("FatTest", "ContoCli = '000002'"), 1);
    EXPECT_EQ(db.Conta("FatTest",
                       "ContoCli = '000002' and TotMerce = 3030 and TotIva = 666.6 "
                       "and TotDocum = 3696.6"),
              1);
    EXPECT_EQ(db.Valore("select count(*) from FatDett d join FatTest t on t.Anno = d.Anno and "
                        "t.NumRif = d.NumRif where t.ContoCli = '000002'")
                  .intero(),
              6);
}

struct CasoCorseInFila {
    const char* nome;
    std::function<void(DbProva&)> prepara;  // before the first run, on both databases
    CorsaForm prima, seconda;
    // Checks worked out by hand, on both databases; the boxes of the second run.
    std::function<void(DbProva&, const QStringList&)> verifica;
};

const CorsaForm kSoloASaldoRossi = {CorsaForm::Manuale, 11, 16, AzioneGruppo::SoloASaldo,
                                    AzioneGruppo::Annulla};

const CasoCorseInFila kCasiCorseInFila[] = {
    {"gruppo solo a saldo, poi fatture",
     nullptr,
     kSoloASaldoRossi,
     {CorsaForm::Fatture, 11, 16},
     [](DbProva& db, const QStringList& testi) {
         EXPECT_TRUE(testi.contains(QStringLiteral("Elaborazione terminata")))
             << testi.join(u'\n').toStdString();
         RossiChiusiSenzaEvasione(db);
         FatturaBianchi(db);
         EXPECT_EQ(db.Conta("FatTest"), 1);
         EXPECT_EQ(db.Conta("LockGest"), 0);
         EXPECT_EQ(db.Conta("DocDaElab"), 0);
     }},
    // The retail movement of quote 12, the first left, fails on its table row: the run stops
    // and quote 12 stays open.
    {"gruppo solo a saldo, poi corrispettivo che fallisce",
     RigaStadiataVecchia,
     kSoloASaldoRossi,
     {CorsaForm::Corrispettivi, 11, 16},
     [](DbProva& db, const QStringList&) {
         RossiChiusiSenzaEvasione(db);
         for (const int n : {12, 14, 16}) {
             EXPECT_EQ(db.Conta("PreVenTest", QStringLiteral("NumRif = %1 and Stato = 'E'").arg(n)),
                       0)
                 << n;
         }
         EXPECT_EQ(db.Conta("MovMagDett"), 0);
         // Only the movement's lock is left, for the recovery.
         EXPECT_EQ(db.Conta("LockGest"), 1);
         EXPECT_EQ(db.Conta("LockGest", "Tipo = 'M' and Anno = 2026 and NumReg = 1"), 1);
     }},
    {"gruppo manuale, poi fatture",
     nullptr,
     {CorsaForm::Manuale, 11, 16, AzioneGruppo::Tutto, AzioneGruppo::Annulla},
     {CorsaForm::Fatture, 11, 16},
     [](DbProva& db, const QStringList&) {
         // Rossi: 39 chairs and 3 tables, 2.895 + 636,90 = 3.531,90.
         for (const int n : {11, 13, 15}) {
             EXPECT_TRUE(ControllaPreventivo(db, n, 0)) << n;
         }
         EXPECT_EQ(db.Conta("FatTest",
                            "ContoCli = '000001' and TotMerce = 2895 and TotIva = "
                            "636.9 and TotDocum = 3531.9"),
                   1);
         FatturaBianchi(db);
         EXPECT_EQ(db.Conta("FatTest"), 2);
     }},
    {"fatture, poi gruppi manuali",
     nullptr,
     {CorsaForm::Fatture, 11, 13},
     {CorsaForm::Manuale, 11, 16, AzioneGruppo::SoloASaldo, AzioneGruppo::Tutto},
     [](DbProva& db, const QStringList&) {
         for (const int n : {11, 12, 13, 14, 16}) {
             EXPECT_TRUE(ControllaPreventivo(db, n, 0)) << n;
         }
         EXPECT_EQ(db.Conta("PreVenTest", "NumRif = 15 and Stato = 'E'"), 1);
         EXPECT_EQ(db.Conta("PreVenDett", "NumRif = 15 and QtaEvasa = 0 and StatoRiga = 'E'"), 2);
     }},
    // Quote 11's movement fails on its table row; the next retail run goes on from there.
    {"corrispettivo che fallisce, poi corrispettivo",
     RigaStadiataVecchia,
     {CorsaForm::Corrispettivi, 11, 16},
     {CorsaForm::Corrispettivi, 11, 16},
     nullptr},
};

// What a pair of runs left: the database, the boxes of each run, the groups of the manual ones.
struct EsitoCorseInFila {
    std::map<QString, QStringList> contenuto;
    QStringList testiPrima, testiSeconda;
    QStringList gruppi;
};

class CorseInFilaTest : public ProvaMotore {
protected:
    EsitoCorseInFila Esegui(const CasoCorseInFila& caso, bool nuovaForm) {
        DbProva db(Opzioni({}, true));
        AggiungiPreventivi(db);
        if (caso.prepara) {
            caso.prepara(db);
        }
        EsitoCorseInFila esito;
        {
            const ConnessioneProgramma connessione(db.Nome());
            PostazioneAvvio p;
            esito.testiPrima = p.Ok(caso.prima);
            if (p.selezione) {
                esito.gruppi << p.selezione->gruppi;
            }
            if (nuovaForm) {
                p.NuovaForm();
            }
            p.selezione.reset();
            esito.testiSeconda = p.Ok(caso.seconda);
            if (p.selezione) {
                esito.gruppi << p.selezione->gruppi;
            }
        }
        if (caso.verifica) {
            SCOPED_TRACE(nuovaForm ? "new form" : "same form");
            caso.verifica(db, esito.testiSeconda);
        }
        esito.contenuto = ContenutoDb(db);
        return esito;
    }
};

TEST_P(CorseInFilaTest, LaStessaFormComeUnaNuova) {
    for (const CasoCorseInFila& caso : kCasiCorseInFila) {
        SCOPED_TRACE(caso.nome);
        const EsitoCorseInFila stessa = Esegui(caso, false);
        const EsitoCorseInFila nuova = Esegui(caso, true);
        EXPECT_EQ(stessa.testiPrima, nuova.testiPrima);
        EXPECT_EQ(stessa.testiSeconda, nuova.testiSeconda)
            << "same form:\n"
            << stessa.testiSeconda.join(u'\n').toStdString() << "\nnew form:\n"
            << nuova.testiSeconda.join(u'\n').toStdString();
        EXPECT_EQ(stessa.gruppi, nuova.gruppi);
        const QStringList differenze = DifferenzeDb(stessa.contenuto, nuova.contenuto);
        EXPECT_TRUE(differenze.isEmpty()) << "- same form, + new form:\n"
                                          << differenze.join(u'\n').toStdString();
    }
}

}  // namespace
