// A quote row that reaches a run without a quantity, as an import or another program of the
// suite may leave it: its quote fails whole, with one log line naming it and the field, and
// the run goes on with the next quote; the quantities a row may lack (nothing delivered yet, a
// descriptive row) convert. A whole run with the program's rows (the header a stand-in), once
// per engine: SQLite in QuantitaVuota_test.cpp, PostgreSQL in QuantitaVuota_pg_test.cpp.
#pragma once

#include "details/DettagliEvasione.h"
#include "run/AmbienteRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The user's manual choice, as the selection leaves it: the quotes ticked, then one line per
// row or level, "NumRif|RigLiv|Livello1|QtaDaEva|ASaldo" ("-": no level; QtaDaEva "" empty).
void SceltaManuale(AmbienteRun& a, const QList<int>& preventivi, const QStringList& righe) {
    a.e.obEvasManule = true;
    QString teste = QStringLiteral("Utente | Anno | NumRif | Selez");
    for (int n : preventivi) {
        teste += QStringLiteral("\nmario | 2026 | %1 | S").arg(n);
    }
    a.db.Inserisci("PreVenEvaTest", teste);
    QString dett = QStringLiteral(
        "Utente | Anno | NumRif | RigDet | RigLiv | Livello1 | Livello2 | QtaDaEva | ASaldo");
    for (const QString& r : righe) {
        const QStringList c = r.split(u'|');
        const bool livello = c[2] != u"-";
        dett += QStringLiteral("\nmario | 2026 | %1 | %2 | %2 | %3 | %4 | %5 | %6")
                    .arg(c[0], c[1], livello ? c[2] : QStringLiteral("\" \""),
                         livello ? QStringLiteral("BLU") : QStringLiteral("\" \""), c[3], c[4]);
    }
    a.db.Inserisci("PreVenEvaDett", dett);
}

// Quote 1 with a descriptive row at its end, without quantities as such a row is stored.
void RigaDescrittivaSenzaQuantita(AmbienteRun& a) {
    a.db.Inserisci("PreVenDett", R"(
        Anno | NumRif | RigLiv | RigDet | TipoRiga | Descrizione       | Qta | QtaEvasa
        2026 | 1      | 5      | 5      | D        | Consegna al piano |     |)");
}

// Sizes managed, and quote 3's USD rate on the header, as the header phase copies it.
void LivelliGestiti(AmbienteRun& a) {
    a.host.parametri[QStringLiteral("Mag.GesTaglie")] = QStringLiteral("S");
    a.finti.testata->campi[QStringLiteral("Cambio")] = 1.08;
}

struct CasoQuantitaVuota {
    const char* nome;
    int da, a;                                  // the run's quotes
    std::function<void(AmbienteRun&)> prepara;  // the rows as they reach the run
    int guasto;                                 // the quote that fails (0: none)
    const char* riga;                           // its log line
    QStringList fattura;  // "Articolo|Qta" of the invoice rows, by quote and RigDet
};

// The rows of the fixture's quotes that each run converts: quote 1 ART1 5, ART2 1, ART1 3
// (its fourth row delivered before); quote 2 ART1 6 - 2 = 4 and ART1 1; quote 3's MAGLIA by
// its levels L 4 + M 4 (XL delivered before).
const QStringList kFatturaDi2 = {"ART1|4", "ART1|1"};

const CasoQuantitaVuota kCasiQuantitaVuota[] = {
    // Rows 1 and 2 of quote 1 are in its invoice when row 3 is reached: they go with it.
    {"QtaVuota", 1, 2,
     [](AmbienteRun& a) {
         a.db.Esegui("update PreVenDett set Qta = NULL where NumRif = 1 and RigLiv = 3");
     },
     1,
     "Errore n°94 : Preventivo n.rif 1 anno 2026 non evaso: quantità mancante "
     "(PreVenDett.Qta) nella riga 3 in Ricerca ultimo RigDet e RigLiv di Evasione Preventivi",
     kFatturaDi2},
    // A row closed "a saldo" with no quantity to deliver typed.
    {"QtaDaEvaVuotaASaldo", 1, 2,
     [](AmbienteRun& a) {
         SceltaManuale(a, {1, 2}, {"1|1|-|5|N", "1|2|-||S", "1|3|-|3|N", "2|2|-|4|N", "2|3|-|1|N"});
     },
     1,
     "Errore n°94 : Preventivo n.rif 1 anno 2026 non evaso: quantità mancante "
     "(PreVenEvaDett.QtaDaEva) nella riga 2 in Ricerca ultimo RigDet e RigLiv di Evasione "
     "Preventivi",
     kFatturaDi2},
    // Level L has its level row when M is reached.
    {"LivelloQtaVuota", 2, 3,
     [](AmbienteRun& a) {
         LivelliGestiti(a);
         a.db.Esegui("update PreVenLiv set Qta = NULL where NumRif = 3 and Livello1 = 'M'");
     },
     3,
     "Errore n°94 : Preventivo n.rif 3 anno 2026 non evaso: quantità mancante (PreVenLiv.Qta) "
     "nella riga 1, livello M BLU in Evasione dettagli: Creazione dettagli documento: "
     "Creazione livello di Evasione Preventivi",
     kFatturaDi2},
    {"LivelloQtaDaEvaVuotaASaldo", 2, 3,
     [](AmbienteRun& a) {
         LivelliGestiti(a);
         SceltaManuale(a, {2, 3}, {"2|2|-|4|N", "2|3|-|1|N", "3|1|L|4|N", "3|1|M||S", "3|2|-|2|N"});
     },
     3,
     "Errore n°94 : Preventivo n.rif 3 anno 2026 non evaso: quantità mancante "
     "(PreVenEvaDett.QtaDaEva) nella riga 1, livello M BLU in Evasione dettagli: Creazione "
     "dettagli documento: Creazione livello di Evasione Preventivi",
     kFatturaDi2},
    // Guards: an empty delivered quantity is nothing delivered yet (row 3 delivers all 3); a
    // descriptive row has no quantity, automatic or as the manual selection hands it over
    // (closed "a saldo", no quantity to deliver).
    {"QtaEvasaVuota", 1, 2,
     [](AmbienteRun& a) {
         a.db.Esegui("update PreVenDett set QtaEvasa = NULL where NumRif = 1 and RigLiv = 3");
     },
     0, "", QStringList{"ART1|5", "ART2|1", "ART1|3"} + kFatturaDi2},
    {"RigaDescrittiva", 1, 2, RigaDescrittivaSenzaQuantita, 0, "",
     QStringList{"ART1|5", "ART2|1", "ART1|3", "-|-"} + kFatturaDi2},
    {"RigaDescrittivaManuale", 1, 2,
     [](AmbienteRun& a) {
         RigaDescrittivaSenzaQuantita(a);
         SceltaManuale(
             a, {1, 2},
             {"1|1|-|5|N", "1|2|-|1|N", "1|3|-|3|N", "1|5|-||S", "2|2|-|4|N", "2|3|-|1|N"});
     },
     0, "", QStringList{"ART1|5", "ART2|1", "ART1|3", "-|-"} + kFatturaDi2},
};

class QuantitaVuotaTest : public ProvaMotore {};

TEST_P(QuantitaVuotaTest, PreventivoNonEvasoELaCorsaProsegue) {
    for (const CasoQuantitaVuota& c : kCasiQuantitaVuota) {
        SCOPED_TRACE(c.nome);
        AmbienteRun a(GetParam());
        a.finti.testata->tabella = QStringLiteral("FatTest");
        ServiziEvasione s = a.finti.Servizi();
        s.dettagli = std::make_shared<DettagliEvasione>();
        a.e.ImpostaServizi(s);
        a.e.olNumRifDa = c.da;
        a.e.olNumRifA = c.a;
        c.prepara(a);
        const QStringList prima = c.guasto ? a.Preventivo(c.guasto) : QStringList();

        a.e.LanciaEvasionePrev();

        for (int n = c.da; n <= c.a; ++n) {
            if (n == c.guasto) {
                EXPECT_EQ(a.Preventivo(n), prima) << n;
            } else {
                EXPECT_EQ(a.Stato(n), u"E") << n;
            }
        }
        EXPECT_EQ(a.Righe("select Articolo, Qta from FatDett order by NumRif, RigDet",
                          {"Articolo", "Qta"}),
                  c.fattura);
        // A header for each quote converted; the failed one's went with it.
        EXPECT_EQ(a.db.Conta("FatTest"), c.a - c.da + 1 - (c.guasto ? 1 : 0));
        EXPECT_EQ(a.Lock(), QStringList());
        const QString riga = QString::fromUtf8(c.riga);
        if (c.guasto) {
            EXPECT_EQ(a.e.osErrori, riga + QStringLiteral("\r\n"));
            EXPECT_EQ(a.box->Testi(),
                      (QStringList{riga + QStringLiteral("\r\n"), "Elaborazione terminata"}));
        } else {
            EXPECT_EQ(a.e.osErrori, QString());
            EXPECT_EQ(a.box->Testi(), QStringList{"Elaborazione terminata"});
        }
    }
}

}  // namespace
