// Ticking and unticking a quote: the lock, the rows copied into the user's work tables, the
// run's delivery and article bounds, what a failure leaves. Run once per engine: SQLite in
// Spunta_test.cpp, PostgreSQL in Spunta_pg_test.cpp.
#pragma once

#include "AmbienteSelezione.h"

#include "company/BloccoRecord.h"

#include <functional>

namespace {

class SpuntaTest : public ProvaSelezione {
protected:
    QString Lunga255() { return NotaLunga().left(255); }
};

// Every open row and open level, the quantity to deliver being all that is still open; a
// descriptive row closes; kind "C" and evaded rows stay out; a summary row for the row with
// levels; an article missing from the master gives no article code. Both expenses unticked.
TEST_P(SpuntaTest, LeRigheApertePassanoConTuttaLaQuantita) {
    Testa(20, "S");
    EXPECT_EQ(Dett(), (QStringList{
                          "1| | |ART1|Sedia|NR|5|0|N|5",
                          "2| | |-|" + Lunga255() + "|-|0|0|S|0",
                          "5|*liv| |MAGLIA|Maglia|PZ|10|3|N|7",
                          "5|L|BLU|MAGLIA|Maglia|PZ|4|0|N|4",
                          "5|M|BLU|MAGLIA|Maglia|PZ|4|1|N|3",
                          "6| | |-|Pezzo speciale|NR|3|1|N|2",
                          "7| | |-|Contributo RAEE|NR|3|1|N|2",
                      }));
    EXPECT_EQ(Spese(), (QStringList{"20|1|N", "20|2|N"}));
    EXPECT_EQ(a->Lock(), (QStringList{"P|2026|20|mario|0"}));
    EXPECT_EQ(a->db
                  .Valore("SELECT ValUnitario FROM PreVenEvaDett WHERE RigLiv = 5 AND "
                          "Livello1 = 'L'")
                  .numero(),
              31);
    EXPECT_EQ(a->db.Valore("SELECT RigLivRAEE FROM PreVenEvaDett WHERE RigLiv = 6").intero(), 7);
    EXPECT_EQ(vista.ricostruite,
              (std::vector<int>{VistaPreEvaManu::Corpo | VistaPreEvaManu::Spese}));
    EXPECT_TRUE(a->box->boxes.empty());
}

// "EvadeTutto" N: the same rows, nothing to deliver yet. Without levels managed no summary row.
TEST_P(SpuntaTest, DaZeroESenzaTaglie) {
    a->host.parametri.insert("Mag.GesTaglie", QStringLiteral("n"));
    Testa(20, "S", "N");
    EXPECT_EQ(Dett(), (QStringList{
                          "1| | |ART1|Sedia|NR|5|0|N|0",
                          "2| | |-|" + Lunga255() + "|-|0|0|S|0",
                          "5|L|BLU|MAGLIA|Maglia|PZ|4|0|N|0",
                          "5|M|BLU|MAGLIA|Maglia|PZ|4|1|N|0",
                          "6| | |-|Pezzo speciale|NR|3|1|N|0",
                          "7| | |-|Contributo RAEE|NR|3|1|N|0",
                      }));
}

// The "PartitaEnse" setting appends the article's attributes to every description: the first 5
// characters of the class-1 attribute's description, the first 3 of attributes 2 and 4.
TEST_P(SpuntaTest, AttributiDellArticoloNellaDescrizione) {
    a->db.Inserisci("ArtClasseAttr", R"(
        ArtClasse | ArtClasseAttr | Descrizione
        1         | LEG           | Legno di faggio
        2         | LEG           | Altro)");
    a->db.Esegui(
        "UPDATE Articoli SET ArtClasseAttr1 = 'LEG', ArtClasseAttr2 = 'NATURALE', "
        "ArtClasseAttr4 = 'XY' WHERE Articolo = 'ART1'");
    a->host.parametri.insert("Personal.Ddt.§PartitaEnse", QStringLiteral("s"));
    a->e.olNumRifDa = 20;
    a->e.olNumRifA = 20;
    sel->EvasioneManuale();
    Testa(20, "S");
    const QStringList righe = Dett();
    ASSERT_EQ(righe.size(), 7);
    EXPECT_EQ(righe[0], "1| | |ART1|Sedia -Legno-NAT-XY|NR|5|0|N|5");
    EXPECT_EQ(righe[5], "6| | |-|Pezzo speciale ---|NR|3|1|N|2");
}

struct CasoLimiti {
    const char* nome;
    std::function<void(scEvaPrev&)> imposta;
    const char* righe;  // RigLiv copied
};

// Quote 20: row 1 due 10/04, row 5 due 20/05, the others without a date; header due 15/05.
const std::vector<CasoLimiti> kCasiLimiti = {
    {"nessun limite", [](scEvaPrev&) {}, "1,2,5,6,7"},
    {"dal 01/05: righe senza data con la testata",
     [](scEvaPrev& e) { e.ovDataConsDa = Data::daGma(2026, 5, 1); }, "2,5,6,7"},
    {"dal 16/05: testata fuori, righe senza data escluse",
     [](scEvaPrev& e) { e.ovDataConsDa = Data::daGma(2026, 5, 16); }, "5"},
    {"fino al 10/04 compreso", [](scEvaPrev& e) { e.ovDataConsA = Data::daGma(2026, 4, 10); }, "1"},
    {"dal 01/04 al 15/05, testata al limite",
     [](scEvaPrev& e) {
         e.ovDataConsDa = Data::daGma(2026, 4, 1);
         e.ovDataConsA = Data::daGma(2026, 5, 15);
     },
     "1,2,6,7"},
    {"articolo da ART2: senza articolo esclusa",
     [](scEvaPrev& e) { e.osArticoloDa = QStringLiteral("ART2"); }, "5,6,7"},
    {"articolo fino a ECO", [](scEvaPrev& e) { e.osArticoloA = QStringLiteral("eco"); }, "1,7"},
};

TEST_P(SpuntaTest, ILimitiDiConsegnaEArticoloDellEvasione) {
    for (const CasoLimiti& caso : kCasiLimiti) {
        SCOPED_TRACE(caso.nome);
        a->e.ovDataConsDa = Variant();
        a->e.ovDataConsA = Variant();
        a->e.osArticoloDa.clear();
        a->e.osArticoloA.clear();
        caso.imposta(a->e);
        Testa(20, "S");
        EXPECT_EQ(RigheCopiate(), QString::fromLatin1(caso.righe));
        Testa(20, "N");
    }
}

// Held by another workstation: asked again and again while the answer is "Riprova"; "Esci"
// unticks it, copies nothing and leaves the other lock alone. Once the other lets go, "Riprova"
// takes it. A lock row of the same user that this selection did not take counts as in use.
TEST_P(SpuntaTest, UnPreventivoInUso) {
    a->LockDi(QStringLiteral("luigi"), 20);
    int domande = 0;
    a->box->risposta = [&](const ArgomentiMsgCom&) { return ++domande < 3 ? 1 : 2; };
    Testa(20, "S");
    EXPECT_EQ(domande, 3);
    EXPECT_EQ(a->box->Testi().value(0), "Preventivo n.rif 20 anno 2026 in uso da luigi");
    EXPECT_EQ(a->box->boxes.at(0).pulsanti, (QStringList{"Riprova", "Esci"}));
    EXPECT_EQ(Teste(), (QStringList{"20|N|N"}));
    EXPECT_TRUE(Dett().isEmpty());
    EXPECT_TRUE(Spese().isEmpty());
    EXPECT_EQ(a->Lock(), (QStringList{"P|2026|20|luigi|5"}));
    EXPECT_EQ(vista.ricostruite, (std::vector<int>{VistaPreEvaManu::Testa}));

    a->box->boxes.clear();
    a->box->risposta = [&](const ArgomentiMsgCom&) {
        a->db.Esegui("DELETE FROM LockGest");
        return 1;
    };
    Testa(20, "S");
    EXPECT_EQ(a->box->boxes.size(), 1u);
    EXPECT_EQ(a->Lock(), (QStringList{"P|2026|20|mario|0"}));
    EXPECT_EQ(Dett().size(), 7);

    a->box->boxes.clear();
    a->box->risposta = [](const ArgomentiMsgCom&) { return 2; };
    a->LockDi(QStringLiteral("mario"), 2);
    Testa(2, "S");
    EXPECT_EQ(a->box->Testi(), (QStringList{"Preventivo n.rif 2 anno 2026 in uso da mario"}));
    EXPECT_TRUE(Dett(2).isEmpty());
}

// A lock the database refuses: no holder to name, and "Esci" leaves the quote unticked.
TEST_P(SpuntaTest, UnLockRifiutato) {
    a->db.Esegui("DROP TABLE LockGest");
    a->box->risposta = [](const ArgomentiMsgCom&) { return 2; };
    Testa(20, "S");
    EXPECT_EQ(a->box->Testi(), (QStringList{"Preventivo n.rif 20 anno 2026 in uso da "}));
    EXPECT_EQ(Teste(), (QStringList{"20|N|N"}));
    EXPECT_TRUE(Dett().isEmpty());
    EXPECT_TRUE(sel->LockPresi().empty());
}

// Ticked again (after a change of "EvadeTutto"): the lock is already its own, the rows are
// copied afresh.
TEST_P(SpuntaTest, SpuntatoDiNuovo) {
    Testa(20, "S", "N");
    a->db.Esegui("UPDATE PreVenEvaDett SET QtaDaEva = 1 WHERE RigLiv = 1");
    Testa(20, "S", "S");
    EXPECT_EQ(Dett().value(0), "1| | |ART1|Sedia|NR|5|0|N|5");
    EXPECT_EQ(a->Lock(), (QStringList{"P|2026|20|mario|0"}));
    EXPECT_TRUE(a->box->boxes.empty());
    EXPECT_EQ(sel->LockPresi().size(), 1u);
}

// The keys of the locks go to the run, which then holds them: the selection's clearing no
// longer releases them, and the key releases the lock as this program's own.
TEST_P(SpuntaTest, LeChiaviDeiLockPassanoAllEvasione) {
    Testa(20, "S");
    scPreEvaManu::ChiaviLock chiavi = sel->PrendiLock();
    ASSERT_EQ(chiavi.size(), 1u);
    QString chiave = chiavi.at({2026, 20});
    EXPECT_TRUE(RsLock().Aperto(chiave));
    EXPECT_TRUE(sel->LockPresi().empty());
    EXPECT_TRUE(sel->PulisciSelezione());
    EXPECT_EQ(a->Lock(), (QStringList{"P|2026|20|mario|0"}));
    SbloccaRecord(&chiave, true);
    EXPECT_TRUE(a->Lock().isEmpty());
}

// Unticked: the lock released and this user's rows of the quote deleted; another user's rows
// of the same quote are not touched.
TEST_P(SpuntaTest, TogliereLaSpunta) {
    Testa(20, "S");
    a->db.Esegui(
        "INSERT INTO PreVenEvaDett (Utente, Anno, NumRif, RigDet, RigLiv, Livello1, "
        "Livello2, QtaDaEva) VALUES ('luigi', 2026, 20, 1, 1, ' ', ' ', 2)");
    a->db.Esegui(
        "INSERT INTO PreVenEvaSpese (Utente, Anno, NumRif, Riga, Selez) VALUES "
        "('luigi', 2026, 20, 1, 'S')");
    Testa(20, "N");
    EXPECT_TRUE(Dett().isEmpty());
    EXPECT_TRUE(Spese().isEmpty());
    EXPECT_EQ(Dett(20, "luigi").size(), 1);
    EXPECT_EQ(Spese("luigi"), (QStringList{"20|1|S"}));
    EXPECT_TRUE(a->Lock().isEmpty());
    EXPECT_TRUE(sel->LockPresi().empty());
    EXPECT_TRUE(a->box->boxes.empty());
}

// Unticking a quote whose lock another user holds: reported, the lock and that user's rows
// stay; only this user's rows go.
TEST_P(SpuntaTest, TogliereLaSpuntaDiUnPreventivoAltrui) {
    a->LockDi(QStringLiteral("luigi"), 20);
    for (const char* utente : {"mario", "luigi"}) {
        a->db.Esegui(QStringLiteral("INSERT INTO PreVenEvaDett (Utente, Anno, NumRif, RigDet, "
                                    "RigLiv, Livello1, Livello2) VALUES ('%1', 2026, 20, 1, 1, "
                                    "' ', ' ')")
                         .arg(QLatin1String(utente)));
    }
    Testa(20, "N");
    EXPECT_EQ(a->box->Testi(),
              (QStringList{"Errore N°0 Errore nella riapertura del recordset di lock, Movimento "
                           "n.rif 20 anno 2026 in uso da luigi : "}));
    EXPECT_EQ(a->Lock(), (QStringList{"P|2026|20|luigi|5"}));
    EXPECT_TRUE(Dett().isEmpty());
    EXPECT_EQ(Dett(20, "luigi").size(), 1);
}

// A copy that fails half-way (the expenses cannot be read) leaves nothing: the rows copied
// before it, and those of the earlier tick, are gone, the quote unticked and its lock released.
TEST_P(SpuntaTest, UnaSpuntaFallitaNonLasciaNulla) {
    Testa(20, "S", "N");
    a->db.Esegui("DROP TABLE PreVenSpese");
    vista.ricostruite.clear();
    Testa(20, "S", "S");
    EXPECT_TRUE(Dett().isEmpty());
    EXPECT_TRUE(Spese().isEmpty());
    EXPECT_EQ(Teste(), (QStringList{"20|N|S"}));
    EXPECT_TRUE(a->Lock().isEmpty());
    EXPECT_TRUE(sel->LockPresi().empty());
    ASSERT_EQ(a->box->boxes.size(), 1u);
    EXPECT_TRUE(a->box->boxes[0].testo.startsWith("Errore N° "));
    EXPECT_TRUE(a->box->boxes[0].testo.endsWith(" in EvasioneManuale (AfterUpdate)"));
    EXPECT_EQ(vista.ricostruite, (std::vector<int>{VistaPreEvaManu::Testa | VistaPreEvaManu::Corpo |
                                                   VistaPreEvaManu::Spese}));
}

}  // namespace
