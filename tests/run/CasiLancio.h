// A run from start to end: selection, in-progress check, quote locks, the quotes one by one
// (each whole or not at all), the closing and the messages. Run once per engine: SQLite in
// LanciaEvasione_test.cpp, PostgreSQL in LanciaEvasione_pg_test.cpp.
#pragma once

#include "AmbienteRun.h"

#include <gtest/gtest.h>

namespace {

const QString kFineLancio = QStringLiteral("Elaborazione terminata");
const QString kInterrotte = QStringLiteral(
    "(DocDaElab) Risultano delle elaborazioni interrotte. Lanciare il programma di ripristino.");

class LanciaEvasioneTest : public ProvaRun {};

TEST_P(LanciaEvasioneTest, TrePreventiviEvasi) {
    a->db.Esegui(QStringLiteral("update PreVenTest set RagOrd = NULL where NumRif = 3"));
    a->e.oiCreAcq = 1;
    a->e.LanciaEvasionePrev();

    // Each quote: evaded, its rows delivered, its lock gone; one invoice each, closed.
    for (int n : {1, 2, 3}) {
        EXPECT_EQ(a->Stato(n), u"E") << n;
    }
    EXPECT_EQ(a->PreventiviNeiDocumenti(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(a->Righe(QStringLiteral("select * from DocFinto order by NumRif"),
                       {QStringLiteral("NumRif"), QStringLiteral("TotDocum")}),
              (QStringList{"1|9", "2|5", "3|12"}));
    EXPECT_EQ(a->Preventivo(2), (QStringList{"E", "1|1|E|-", "2|6|E|0", "3|1|E|0"}));
    EXPECT_DOUBLE_EQ(a->Impegnato("ART1"), 100 - 8 - 5 - 2);
    EXPECT_DOUBLE_EQ(a->Impegnato("ART2"), 49);
    EXPECT_DOUBLE_EQ(a->Impegnato("MAGLIA"), 20);
    EXPECT_EQ(a->db.Conta(QStringLiteral("OrdineFinto")), 7);
    EXPECT_EQ(a->Lock(), QStringList{});
    EXPECT_EQ(a->db.Conta(QStringLiteral("DocDaElab")), 0);
    EXPECT_EQ(a->finti.chiusura->documenti, 3);
    // Expenses after the rows of each quote; the creator told the quote's lock.
    EXPECT_EQ(a->finti.dettagli->chiamate,
              (QStringList{"EvadoPreDett:1", "EvadeSpese:1", "EvadoPreDett:2", "EvadeSpese:2",
                           "EvadoPreDett:3", "EvadeSpese:3"}));
    EXPECT_EQ(a->finti.acquisti->chiamate, (QStringList{"1|1|1|0|0", "2|1|1|0|0", "3|1|1|0|0"}));
    // Empty grouping mode counts as "N".
    EXPECT_EQ(a->finti.testata->chiamate, (QStringList{"1:S", "2:S", "3:N"}));
    // Progress: 3 x 3 + 1; one step a quote in the lock pass, one in the processing.
    EXPECT_EQ(a->finti.testata->avanzamento,
              (QStringList{"5/10 Elaborazione Preventivi", "6/10 Elaborazione Preventivi",
                           "7/10 Elaborazione Preventivi"}));

    EXPECT_EQ(a->e.oiNumErrori, 0);
    EXPECT_EQ(a->Selezione(), 0);
    ASSERT_EQ(a->box->boxes.size(), 1u);
    EXPECT_EQ(a->box->boxes[0].testo, kFineLancio);
    EXPECT_EQ(a->box->boxes[0].font, 24.0);
    EXPECT_EQ(a->box->boxes[0].pulsanti, QStringList{QStringLiteral("&Ok")});
}

TEST_P(LanciaEvasioneTest, SelezioneVuota) {
    a->e.olNumRifDa = 50;
    a->e.olNumRifA = 60;
    a->e.LanciaEvasionePrev();
    EXPECT_EQ(a->box->Testi(),
              QStringList{QStringLiteral("Non ci sono Preventivi vendita nell'intervallo")});
    // The selection the setup stored stays until the next run.
    EXPECT_EQ(a->Selezione(), 28);
    EXPECT_EQ(a->Lock(), QStringList{});
    EXPECT_TRUE(a->finti.testata->chiamate.isEmpty());
}

// A DocDaElab row stops the run of its own user, program and year only.
TEST_P(LanciaEvasioneTest, ElaborazioniInterrotteSoloDelloStessoUtenteProgrammaEAnno) {
    struct Caso {
        const char* utente;
        const char* programma;
        int anno;
        bool blocca;
    };
    const Caso casi[] = {
        {"mario", "EvaPreEvPr", 2026, true},  {"MARIO", "EvaPreEvPr", 2026, true},
        {"luigi", "EvaPreEvPr", 2026, false}, {"mario", "EvaPreAltro", 2026, false},
        {"mario", "EvaPreEvPr", 2025, false},
    };
    for (const Caso& c : casi) {
        AmbienteRun r(GetParam());
        r.db.Esegui(QStringLiteral("insert into DocDaElab (Utente, Programma, Anno, NumReg, "
                                   "Comando) values ('%1', '%2', %3, 77, 'C')")
                        .arg(QLatin1String(c.utente), QLatin1String(c.programma))
                        .arg(c.anno));
        r.e.LanciaEvasionePrev();
        const QString caso = QStringLiteral("%1 %2 %3").arg(c.utente, c.programma).arg(c.anno);
        EXPECT_EQ(r.box->Testi().contains(kInterrotte), c.blocca) << caso.toStdString();
        EXPECT_EQ(r.Stato(1), c.blocca ? u"-" : u"E") << caso.toStdString();
        // Refused before any lock; the row found stays.
        if (c.blocca) {
            EXPECT_EQ(r.Lock(), QStringList{}) << caso.toStdString();
            EXPECT_EQ(r.Selezione(), 28);
        }
        EXPECT_EQ(r.db.Conta(QStringLiteral("DocDaElab"), QStringLiteral("NumReg = 77")), 1);
    }
}

TEST_P(LanciaEvasioneTest, PreventivoInUsoEsci) {
    a->LockDi(QStringLiteral("luigi"), 2);
    a->box->risposta = [](const ArgomentiMsgCom&) { return 2; };
    a->e.LanciaEvasionePrev();

    EXPECT_EQ(a->box->Testi(),
              QStringList{QStringLiteral("Preventivi n.rif 2 anno 2026 in uso da luigi")});
    EXPECT_EQ(a->box->boxes[0].pulsanti, (QStringList{"Riprova", "Esci"}));
    // Only the other user's lock is left; nothing was converted.
    EXPECT_EQ(a->Lock(), QStringList{QStringLiteral("P|2026|2|luigi|5")});
    EXPECT_TRUE(a->finti.testata->chiamate.isEmpty());
    EXPECT_EQ(a->Stato(1), u"-");
    EXPECT_EQ(a->Selezione(), 28);
}

// A quote found evaded in the lock pass (here by another workstation while the user was
// answering about a busy one) stops the run; the quotes locked before are free again.
TEST_P(LanciaEvasioneTest, PreventivoGiaEvasoNelPassaggioDeiLock) {
    a->LockDi(QStringLiteral("luigi"), 2);
    a->box->risposta = [this](const ArgomentiMsgCom& arg) {
        if (arg.psLabel.contains(QStringLiteral("in uso"))) {
            a->db.Esegui(QStringLiteral("delete from LockGest where Utente = 'luigi'"));
            a->db.Esegui(QStringLiteral("update PreVenTest set Stato = 'E' where NumRif = 2"));
        }
        return 1;
    };
    a->e.LanciaEvasionePrev();
    EXPECT_TRUE(a->box->Testi().contains(QStringLiteral("Prev. n.rif 2 anno 2026 Già evaso. ")));
    EXPECT_FALSE(a->box->Testi().contains(kFineLancio));
    EXPECT_EQ(a->Lock(), QStringList{});
    EXPECT_TRUE(a->finti.testata->chiamate.isEmpty());
    EXPECT_EQ(a->Selezione(), 28);
}

// A quote lock the run took and lost while it waited on the user (quote 1's row moved to the
// user who holds quote 2): "Esci" leaves it to its new holder and tells which quote it is.
TEST_P(LanciaEvasioneTest, LockPresoDaAltriMentreSiChiedeEsci) {
    a->LockDi(QStringLiteral("luigi"), 2);
    a->box->risposta = [this](const ArgomentiMsgCom& arg) {
        if (arg.psLabel.contains(QStringLiteral("in uso"))) {
            a->db.Esegui(
                QStringLiteral("update LockGest set Utente = 'luigi' where Tipo = 'P' "
                               "and Anno = 2026 and NumReg = 1"));
            return 2;
        }
        return 1;
    };
    a->e.LanciaEvasionePrev();

    const QString log = QStringLiteral(
        "Errore n°0 : Errore nella riapertura del recordset di lock, Prev. n.rif 1 anno 2026 in "
        "uso da luigi :  in Evasione Preventivi: Sblocco testate Preventivi dopo un errore in "
        "Lock di Evasione Preventivi\r\n");
    EXPECT_EQ(a->e.oiNumErrori, 1);
    EXPECT_EQ(a->e.osErrori, log);
    EXPECT_EQ(a->box->Testi(),
              (QStringList{QStringLiteral("Preventivi n.rif 2 anno 2026 in uso da luigi"), log}));
    EXPECT_EQ(a->Lock(), (QStringList{QStringLiteral("P|2026|1|luigi|5"),
                                      QStringLiteral("P|2026|2|luigi|5")}));
    EXPECT_TRUE(a->finti.testata->chiamate.isEmpty());
    EXPECT_EQ(a->Stato(1), u"-");
    EXPECT_EQ(a->Selezione(), 28);
}

// An error inside quote 2 takes back everything of it; the run goes on with quote 3.
TEST_P(LanciaEvasioneTest, ErroreSulSecondoDiTrePreventivi) {
    for (bool eccezione : {true, false}) {
        AmbienteRun r(GetParam());
        r.e.oiCreAcq = 1;
        if (eccezione) {
            r.finti.dettagli->guasti = {2};
        } else {
            r.finti.dettagli->esci = {2};
        }
        const QStringList prima = r.Preventivo(2);
        r.e.LanciaEvasionePrev();

        EXPECT_EQ(r.Preventivo(2), prima);
        EXPECT_EQ(r.Stato(1), u"E");
        EXPECT_EQ(r.Stato(3), u"E");
        EXPECT_EQ(r.PreventiviNeiDocumenti(), (QStringList{"1", "3"}));
        EXPECT_EQ(r.db.Conta(QStringLiteral("DocFinto")), 2);
        EXPECT_EQ(r.db.Conta(QStringLiteral("OrdineFinto"), QStringLiteral("PrevNumRif = 2")), 0);
        EXPECT_DOUBLE_EQ(r.Impegnato("ART1"), 100 - 8 - 2);
        EXPECT_EQ(r.Lock(), QStringList{});
        EXPECT_EQ(r.db.Conta(QStringLiteral("DocDaElab")), 0);
        EXPECT_EQ(r.e.oiNumErrori, 1);
        EXPECT_EQ(r.e.osErrori,
                  eccezione ? QStringLiteral("Errore n°3146 : righe guaste in Evasione dettagli di "
                                             "Evasione Preventivi\r\n")
                            : QStringLiteral("Errore n°3146 : riga non copiata in Evasione "
                                             "dettagli di Evasione Preventivi\r\n"));
        EXPECT_EQ(r.box->Testi(), (QStringList{r.e.osErrori, kFineLancio}));
        EXPECT_EQ(r.Selezione(), 0);
    }
}

// "Doc. in uso": asked once the quote has been taken back; "Riprova" converts it again from
// its start.
TEST_P(LanciaEvasioneTest, DocumentoInUsoRiprova) {
    a->finti.testata->domande = {{2, 1}};
    a->e.LanciaEvasionePrev();
    EXPECT_EQ(a->box->Testi(), (QStringList{QStringLiteral("Doc. in uso da luigi"), kFineLancio}));
    EXPECT_EQ(a->box->boxes[0].pulsanti, (QStringList{"Riprova", "Esci"}));
    EXPECT_EQ(a->finti.testata->chiamate, (QStringList{"1:S", "2:S", "2:S", "3:N"}));
    // The header written before the question went with the rollback.
    EXPECT_EQ(a->db.Conta(QStringLiteral("DocFinto")), 3);
    EXPECT_EQ(a->Righe(QStringLiteral("select NumRif from DocFinto order by NumRif"),
                       {QStringLiteral("NumRif")}),
              (QStringList{"1", "2", "3"}));
    EXPECT_EQ(a->Stato(2), u"E");
    EXPECT_EQ(a->e.oiNumErrori, 0);
    EXPECT_EQ(a->Lock(), QStringList{});
}

// "Esci": the run stops; what quote 1 produced stays listed and locked, so the next run is
// refused; the quotes not converted are free.
TEST_P(LanciaEvasioneTest, DocumentoInUsoEsci) {
    a->finti.testata->domande = {{2, 1}};
    a->box->risposta = [](const ArgomentiMsgCom& arg) {
        return arg.psLabel.startsWith(QStringLiteral("Doc. in uso")) ? 2 : 1;
    };
    a->e.LanciaEvasionePrev();
    EXPECT_EQ(a->box->Testi(), QStringList{QStringLiteral("Doc. in uso da luigi")});
    EXPECT_EQ(a->Stato(1), u"E");
    EXPECT_EQ(a->Stato(2), u"P");
    EXPECT_EQ(a->Stato(3), u"-");
    EXPECT_EQ(a->db.Conta(QStringLiteral("DocFinto")), 1);
    EXPECT_EQ(a->Lock(), QStringList{QStringLiteral("F|2026|1|mario|0")});
    EXPECT_EQ(a->db.Conta(QStringLiteral("DocDaElab"), QStringLiteral("NumReg = 1")), 1);
    EXPECT_EQ(a->finti.chiusura->documenti, 0);
    EXPECT_EQ(a->Selezione(), 28);

    a->box->boxes.clear();
    a->e.LanciaEvasionePrev();
    EXPECT_EQ(a->box->Testi(), QStringList{kInterrotte});
    EXPECT_EQ(a->Lock(), QStringList{QStringLiteral("F|2026|1|mario|0")});
}

// A quote whose lock row was taken from the run (removed and taken by another user) is left
// to its holder: logged, not converted, the other user's row untouched.
TEST_P(LanciaEvasioneTest, LockPersoDuranteLaRun) {
    // While quote 1 is converted, another workstation's utility swaps quote 2's lock.
    struct Sottrai : TestataFinta {
        bool fatto = false;
        EsitoTestata EvadoPreTest(scEvaPrev& e, bool& pbEsci) override {
            if (!fatto) {
                fatto = true;
                Azienda(e).db.EseguiSql(
                    QStringLiteral("update LockGest set Utente = 'luigi' where Tipo "
                                   "= 'P' and NumReg = 2"));
            }
            return TestataFinta::EvadoPreTest(e, pbEsci);
        }
    };
    auto sottrai = std::make_shared<Sottrai>();
    ServiziEvasione s = a->finti.Servizi();
    s.testata = sottrai;
    a->e.ImpostaServizi(s);
    a->e.LanciaEvasionePrev();

    EXPECT_EQ(a->Stato(1), u"E");
    EXPECT_EQ(a->Stato(2), u"P");
    EXPECT_EQ(a->Stato(3), u"E");
    EXPECT_EQ(a->Lock(), QStringList{QStringLiteral("P|2026|2|luigi|5")});
    EXPECT_EQ(a->e.oiNumErrori, 1);
    EXPECT_EQ(a->e.osErrori,
              QStringLiteral("Errore n°0 : Errore nella riapertura del recordset di lock, Doc. "
                             "n.rif 2 anno 2026 in uso da luigi :  in Dopo Evasione Spese di "
                             "Evasione Preventivi\r\n"));
}

TEST_P(LanciaEvasioneTest, DocumentiUnitiRestanoDellaRunFinoAllaChiusura) {
    // Quotes 1 and 2 are of different customers; a fourth of customer 01 01 000001 joins 1.
    a->db.Esegui(
        QStringLiteral("update PreVenTest set GruppoCli = '01', MastroCli = '01', "
                       "ContoCli = '000001' where NumRif = 3"));
    a->finti.testata->unisci = true;
    a->e.LanciaEvasionePrev();
    EXPECT_EQ(a->db.Conta(QStringLiteral("DocFinto")), 2);
    EXPECT_EQ(a->Righe(QStringLiteral("select * from DocFinto order by NumRif"),
                       {QStringLiteral("NumRif"), QStringLiteral("TotDocum")}),
              (QStringList{"1|21", "2|5"}));
    EXPECT_EQ(a->finti.chiusura->documenti, 2);
    EXPECT_EQ(a->Lock(), QStringList{});
    EXPECT_EQ(a->box->Testi(), QStringList{kFineLancio});
}

TEST_P(LanciaEvasioneTest, ErroreFuoriDaiPreventivi) {
    a->finti.chiusura->guasto = true;
    a->e.oiCreAcq = 1;
    a->e.LanciaEvasionePrev();
    const QString log = QStringLiteral(
        "Errore n°3260 : chiusura guasta in Dopo Evasione Spese di Evasione Preventivi\r\n");
    EXPECT_EQ(a->e.osErrori, log);
    EXPECT_EQ(a->box->Testi(), QStringList{log});
    EXPECT_EQ(a->Selezione(), 28);
    // The documents stay listed and locked for the recovery.
    EXPECT_EQ(a->db.Conta(QStringLiteral("DocDaElab")), 3);
    // Each marked "N" while its purchase orders were made.
    EXPECT_EQ(a->Lock(), (QStringList{"F|2026|1|mario|N", "F|2026|2|mario|N", "F|2026|3|mario|N"}));
}

TEST_P(LanciaEvasioneTest, LancioInSolaLettura) {
    a->host.lancio.osParam = QStringLiteral("/H:help.chm /RO:/RO");
    a->e.LanciaEvasionePrev();
    EXPECT_EQ(
        a->box->Testi(),
        QStringList{QStringLiteral(
            "Programma aperto in sola lettura: l'evasione dei preventivi non è consentita.")});
    EXPECT_EQ(a->Selezione(), 0);
    EXPECT_EQ(a->Lock(), QStringList{});
    EXPECT_EQ(a->Stato(1), u"-");
}

// Only "/RO" makes a launch read-only, as the form load reads it: any other value converts.
TEST_P(LanciaEvasioneTest, UnAltroValoreDiROConverte) {
    a->host.lancio.osParam = QStringLiteral("/H:help.chm /RO:RO");
    a->e.LanciaEvasionePrev();
    EXPECT_FALSE(a->box->Testi().contains(QStringLiteral(
        "Programma aperto in sola lettura: l'evasione dei preventivi non è consentita.")));
    EXPECT_EQ(a->Stato(1), u"E");
}

}  // namespace
