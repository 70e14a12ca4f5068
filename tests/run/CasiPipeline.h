// The per-quote pipeline by kind of run: the quote's state, the release of its lock, the
// purchase orders, manual, close-only and retail-receipt runs. Run once per
// engine: SQLite in PipelinePreventivo_test.cpp, PostgreSQL in PipelinePreventivo_pg_test.cpp.
#pragma once

#include "AccessoEvaPrev.h"
#include "AmbienteRun.h"

#include <gtest/gtest.h>

namespace {

const QString kFinePipeline = QStringLiteral("Elaborazione terminata");

// The user's manual choice: the quotes and, per quote row, quantity to evade and "close".
void ScegliPreventivo(AmbienteRun& a, int numRif) {
    a.db.Esegui(QStringLiteral("insert into PreVenEvaTest (Utente, Anno, NumRif, Selez) values "
                               "('mario', 2026, %1, 'S')")
                    .arg(numRif));
}
void ScegliRiga(AmbienteRun& a, int numRif, int rigLiv, double qta, bool saldo = false) {
    a.db.Esegui(QStringLiteral("insert into PreVenEvaDett (Utente, Anno, NumRif, RigDet, RigLiv, "
                               "Livello1, Livello2, QtaDaEva, ASaldo) values ('mario', 2026, %1, "
                               "%2, %2, ' ', ' ', %3, '%4')")
                    .arg(numRif)
                    .arg(rigLiv)
                    .arg(qta)
                    .arg(saldo ? QStringLiteral("S") : QStringLiteral("N")));
}

struct CasoManuale {
    const char* nome;
    std::vector<std::tuple<int, double, bool>> righe;  // RigLiv, QtaDaEva, ASaldo of quote 1
    bool rigaDescrittiva;                              // an open descriptive row in the quote
    const char* stato;
};

class PipelineTest : public ProvaMotore {};

const CasoManuale kCasiManuali[] = {
    {"riga ancora aperta", {{1, 5, false}, {2, 0.5, false}}, false, "P"},
    {"tutte evase", {{1, 5, false}, {2, 1, false}, {3, 3, false}}, false, "E"},
    {"una chiusa a saldo", {{1, 5, false}, {2, 1, false}, {3, 1, true}}, false, "E"},
    {"riga descrittiva non conta", {{1, 5, false}, {2, 1, false}, {3, 3, false}}, true, "E"},
};

// In manual mode a quote stays "P" while an article or goods row is open.
TEST_P(PipelineTest, StatoManualeDelPreventivo) {
    for (const CasoManuale& c : kCasiManuali) {
        SCOPED_TRACE(c.nome);
        AmbienteRun a(GetParam());
        a.e.obEvasManule = true;
        if (c.rigaDescrittiva) {
            a.db.Esegui(
                QStringLiteral("insert into PreVenDett (Anno, NumRif, RigLiv, RigDet, "
                               "TipoRiga, Qta, QtaEvasa) values (2026, 1, 9, 9, 'D', 0, 0)"));
        }
        ScegliPreventivo(a, 1);
        for (const auto& [rigLiv, qta, saldo] : c.righe) {
            ScegliRiga(a, 1, rigLiv, qta, saldo);
        }
        a.e.LanciaEvasionePrev();
        EXPECT_EQ(a.Stato(1), QString::fromLatin1(c.stato));
        EXPECT_EQ(a.finti.testata->chiamate, QStringList{QStringLiteral("1:S")});
        // No lock was there: the run took one for the quote and released it.
        EXPECT_EQ(a.Lock(), QStringList{});
        EXPECT_EQ(a.box->Testi(), QStringList{kFinePipeline});
    }
}

// The manual selection hands over the locks it took: released with each quote. A lock row of
// the same user that nobody handed over is not the run's: the quote is left alone.
TEST_P(PipelineTest, ManualeLockConsegnatiERigheNonProprie) {
    AmbienteRun a(GetParam());
    a.e.obEvasManule = true;
    for (int n : {1, 2}) {
        ScegliPreventivo(a, n);
    }
    ScegliRiga(a, 1, 1, 5);
    ScegliRiga(a, 2, 3, 1);
    QString chiave;
    bool nuovo = true;
    QString utente, gestione = QStringLiteral("5"), varie, statoLetto;
    ASSERT_EQ(BloccaRecord(a.ctx.az, QStringLiteral("5"), QStringLiteral("P"), 2026, 1, nuovo,
                           false, chiave, QString(), utente, gestione, varie, false, QString(), 0,
                           0, 0, statoLetto),
              BloccoPreso);
    a.e.ConsegnaLockPre(2026, 1, chiave);
    a.LockDi(QStringLiteral("mario"), 2);
    a.e.LanciaEvasionePrev();

    EXPECT_EQ(a.Stato(1), u"P");
    EXPECT_EQ(a.Stato(2), u"P");
    EXPECT_EQ(a.PreventiviNeiDocumenti(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(a.Lock(), QStringList{QStringLiteral("P|2026|2|mario|5")});
    EXPECT_TRUE(a.e.osErrori.contains(QStringLiteral("Doc. n.rif 2 anno 2026 in uso da mario")));
}

TEST_P(PipelineTest, StatoPreventivoApertoSenzaRigheERighe) {
    struct Caso {
        const char* nome;
        bool aperto;
        bool vuoto;
        const char* stato;
        bool spese;
    };
    for (const Caso& c :
         {Caso{"normale", false, false, "E", true}, Caso{"aperto", true, false, "-", true},
          Caso{"senza righe", false, true, "-", false}}) {
        AmbienteRun a(GetParam());
        a.e.olNumRifA = 1;
        if (c.aperto) {
            a.db.Esegui(QStringLiteral("update PreVenTest set PrevAperto = 's' where NumRif = 1"));
        }
        if (c.vuoto) {
            a.finti.dettagli->vuoti = {1};
        }
        a.e.LanciaEvasionePrev();
        EXPECT_EQ(a.Stato(1), QString::fromLatin1(c.stato)) << c.nome;
        EXPECT_EQ(a.finti.dettagli->chiamate.contains(QStringLiteral("EvadeSpese:1")), c.spese)
            << c.nome;
        // The lock goes in every case.
        EXPECT_EQ(a.Lock(), QStringList{}) << c.nome;
    }
}

TEST_P(PipelineTest, SoloASaldoChiudeLeRigheSenzaDocumento) {
    AmbienteRun a(GetParam());
    a.e.obEvasManule = true;
    a.e.obSoloASaldo = true;
    ScegliPreventivo(a, 1);
    ScegliRiga(a, 1, 1, 0, true);
    ScegliRiga(a, 1, 2, 0, true);
    ScegliRiga(a, 1, 3, 0, true);
    a.e.LanciaEvasionePrev();
    EXPECT_EQ(a.finti.dettagli->chiamate, QStringList{QStringLiteral("EvadeDettSoloASaldo:1")});
    EXPECT_TRUE(a.finti.testata->chiamate.isEmpty());
    EXPECT_EQ(a.Stato(1), u"E");
    EXPECT_EQ(a.db.Conta(QStringLiteral("DocFinto")), 0);
    EXPECT_EQ(a.finti.chiusura->documenti, 0);
    EXPECT_EQ(a.Lock(), QStringList{});
    EXPECT_EQ(a.box->Testi(), QStringList{kFinePipeline});
}

// The retail step writes the quote's state itself, once its movement is posted: the pipeline
// never does, not even on a close-only group (both flags on: the retail road goes first), nor
// with the flag a close-only group left behind.
TEST_P(PipelineTest, CorrispettivoSenzaFamigliaNeStatoDalPipeline) {
    struct Caso {
        const char* nome;
        bool manuale, soloASaldo;
        QStringList chiamate;
    };
    const QStringList tutti = {"LetCtrFatDocOrdErr", "EvadeDettCorrisp:1", "EvadeDettCorrisp:2",
                               "EvadeDettCorrisp:3"};
    const Caso casi[] = {
        {"automatica", false, false, tutti},
        {"automatica a saldo", false, true, tutti},
        {"manuale a saldo", true, true, {"LetCtrFatDocOrdErr", "EvadeDettCorrisp:1"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        AmbienteRun a(GetParam());
        a.e.obEvACorrisp = true;
        a.e.osTipoDocEva = QStringLiteral("PRE");  // a type of no target family
        a.e.oiCreAcq = 2;
        a.e.obEvasManule = c.manuale;
        a.e.obSoloASaldo = c.soloASaldo;
        if (c.manuale) {
            ScegliPreventivo(a, 1);
            for (int rigLiv : {1, 2, 3}) {
                ScegliRiga(a, 1, rigLiv, 0, true);
            }
        }
        const QStringList prima = {a.Stato(1), a.Stato(2), a.Stato(3)};
        ASSERT_EQ(prima[0], u"-");
        a.e.LanciaEvasionePrev();
        EXPECT_EQ(a.finti.dettagli->chiamate, c.chiamate);
        EXPECT_EQ(a.finti.acquisti->chiamate.size(), c.chiamate.size() - 1);
        // The receipt writes the quote's state itself.
        EXPECT_EQ((QStringList{a.Stato(1), a.Stato(2), a.Stato(3)}), prima);
        EXPECT_EQ(a.finti.chiusura->documenti, 0);
        EXPECT_EQ(a.Lock(), QStringList{});
        EXPECT_EQ(a.box->Testi(), QStringList{kFinePipeline});
    }
}

// A retail set-up found incomplete at the start (changed since the form checked it): the
// run does not start, the user reads why, no quote is locked or touched.
TEST_P(PipelineTest, CorrispettivoImpostazioneIncompletaNonParte) {
    AmbienteRun a(GetParam());
    a.e.obEvACorrisp = true;
    a.finti.dettagli->erroreCorrisp = QStringLiteral(
        "Manca nei parametri iniziali (Conti comuni) "
        "il codice cliente per corrispettivo");
    a.e.LanciaEvasionePrev();
    EXPECT_EQ(a.finti.dettagli->chiamate, QStringList{QStringLiteral("LetCtrFatDocOrdErr")});
    EXPECT_EQ(a.box->Testi(), QStringList{a.finti.dettagli->erroreCorrisp});
    EXPECT_EQ(a.db.Conta(QStringLiteral("LockGest")), 0);
    EXPECT_EQ(a.Stato(1), u"-");
}

// Without a quote transaction a failure stops the run, as it always did.
TEST_P(PipelineTest, CorrispettivoUnErroreFermaLaRun) {
    AmbienteRun a(GetParam());
    a.e.obEvACorrisp = true;
    a.e.oiCreAcq = 1;
    a.finti.acquisti->esci = true;
    a.e.LanciaEvasionePrev();
    EXPECT_EQ(a.finti.dettagli->chiamate, QStringList{QStringLiteral("LetCtrFatDocOrdErr")});
    EXPECT_EQ(a.finti.acquisti->chiamate.size(), 1);
    EXPECT_FALSE(a.box->Testi().contains(kFinePipeline));
    EXPECT_EQ(a.Selezione(), 28);
    // The locks of the quotes not converted are released; the one stopped keeps its lock.
    EXPECT_EQ(a.db.Conta(QStringLiteral("LockGest")), 1);
}

// The retail detail step of quote 1 fails: the run stops there. Once that step has run, the
// quote's own lock row goes whatever its outcome (what could not be posted stays under the
// movement's lock, which the step keeps); an error escaping the steps stops the quote before
// its lock is dealt with, and the row stays for the recovery. Quotes 2 and 3 are released.
TEST_P(PipelineTest, CorrispettivoDettagliFallitiFermanoLaRun) {
    struct Caso {
        const char* nome;
        bool sfugge;         // the error escapes the step instead of being logged by it
        const char* errore;  // the run log's line
        QStringList lock;    // the lock rows left, "Tipo|NumReg"
    };
    for (const Caso& c :
         {Caso{"riga non stadiata", false, "riga non stadiata", {}},
          Caso{"errore che sfugge", true, "corrispettivo guasto", {QStringLiteral("P|1")}}}) {
        SCOPED_TRACE(c.nome);
        AmbienteRun a(GetParam());
        a.e.obEvACorrisp = true;
        (c.sfugge ? a.finti.dettagli->guasti : a.finti.dettagli->esci).insert(1);
        a.e.LanciaEvasionePrev();
        EXPECT_EQ(a.finti.dettagli->chiamate,
                  (QStringList{"LetCtrFatDocOrdErr", "EvadeDettCorrisp:1"}));
        EXPECT_FALSE(a.box->Testi().contains(kFinePipeline));
        EXPECT_EQ(a.e.oiNumErrori, 1) << a.e.osErrori.toStdString();
        EXPECT_TRUE(a.e.osErrori.contains(QLatin1String(c.errore))) << a.e.osErrori.toStdString();
        EXPECT_EQ(a.Stato(1), u"-");
        EXPECT_EQ(a.Righe(QStringLiteral("select * from LockGest order by Tipo, NumReg"),
                          {QStringLiteral("Tipo"), QStringLiteral("NumReg")}),
                  c.lock);
    }
}

// The creator's notices wait for the quote's commit and go with its rollback; on the retail
// road, which has no quote transaction, they show as soon as the creator returns.
TEST_P(PipelineTest, CreaAcqAvvisiDopoLaConferma) {
    struct Caso {
        const char* nome;
        bool corrispettivo, esci;
        QStringList attesi;
    };
    const QString promo = QStringLiteral("Articolo con prezzo in promozione: \r\nEstate");
    for (const Caso& c : {Caso{"normale",
                               false,
                               false,
                               {QStringLiteral("1: ") + promo, QStringLiteral("2: ") + promo,
                                QStringLiteral("3: ") + promo, kFinePipeline}},
                          Caso{"annullato", false, true, {kFinePipeline}},
                          Caso{"corrispettivo",
                               true,
                               false,
                               {QStringLiteral("1: ") + promo, QStringLiteral("2: ") + promo,
                                QStringLiteral("3: ") + promo, kFinePipeline}}}) {
        SCOPED_TRACE(c.nome);
        AmbienteRun a(GetParam());
        a.e.obEvACorrisp = c.corrispettivo;
        a.e.oiCreAcq = 1;
        a.finti.acquisti->avvisi = {promo};
        a.finti.acquisti->esci = c.esci;
        a.e.LanciaEvasionePrev();
        QStringList avvisi = a.box->Testi();
        avvisi.removeIf([&](const QString& t) { return !t.contains(promo) && t != kFinePipeline; });
        EXPECT_EQ(avvisi, c.attesi);
    }
}

TEST_P(PipelineTest, CreaAcqSenzaAcquistiNessunSegno) {
    AmbienteRun a(GetParam());
    a.e.LanciaEvasionePrev();
    EXPECT_TRUE(a.finti.acquisti->chiamate.isEmpty());
    EXPECT_EQ(a.db.Conta(QStringLiteral("OrdineFinto")), 0);
}

// The creator's log is appended whole, after the engine's own lines and past their cap.
TEST_P(PipelineTest, CreaAcqRegistroDelCreatoreOltreIlTetto) {
    AmbienteRun a(GetParam());
    a.finti.acquisti->errori = 3;
    a.e.oiCreAcq = 3;
    a.e.obSuDispon = true;
    AccessoEvaPrev::ImpostaGesTaglie(a.e, QStringLiteral("N"));
    AccessoEvaPrev::SuPreventivo(a.e, 2026, 1);
    for (int i = 0; i < 31; ++i) {
        AccessoEvaPrev::AggiungiErrore(a.e, 3022, QStringLiteral("riga %1").arg(i));
    }
    bool esci = false;
    a.e.CreaAcq(esci, false);
    EXPECT_FALSE(esci);
    EXPECT_EQ(a.e.oiNumErrori, 34);
    EXPECT_TRUE(a.e.osErrori.endsWith(
        QStringLiteral("..............Errore n°3022 : ordine 1 in Acquisti\r\nErrore n°3022 : "
                       "ordine 2 in Acquisti\r\nErrore n°3022 : ordine 3 in Acquisti\r\n")));
    EXPECT_EQ(a.finti.acquisti->chiamate, QStringList{QStringLiteral("1|0|3|0|1")});
    // The quote's open rows were marked for the creator.
    EXPECT_EQ(a.db.Conta(QStringLiteral("PreVenDett"), QStringLiteral("FlagStato = 'N'")), 3);
    EXPECT_EQ(a.db.Conta(QStringLiteral("OrdineFinto")), 3);
}

}  // namespace
