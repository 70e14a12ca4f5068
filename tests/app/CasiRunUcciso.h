// A run killed at a chosen point of the program's own steps: each of mario's four quotes (11 to
// 14, two invoices) is converted whole or untouched; each invoice is closed, or still listed in
// DocDaElab under its lock; and the next run is refused until the recovery has dealt with it.
// The steps are the program's, wrapped by decorators of this test that stop the process at the
// point (the test then kills it).
//
// Run once per engine: SQLite in RunUcciso_test.cpp, PostgreSQL in RunUcciso_pg_test.cpp.
#pragma once

#include "PostazioneProva.h"
#include "common/AltraPostazione.h"

#include <gtest/gtest.h>

#include <QThread>
#include <memory>

namespace {

const char* const kPunto = "EVASPRE_UCCISO_PUNTO";

// Says "DENTRO" and waits for the end the test gives it.
void Fermati() {
    SegnalaRiga(QStringLiteral("DENTRO"));
    QThread::sleep(120);
}

// The header phase, stopped after the header of the n-th quote was written.
class TestataFerma : public ServizioTestata {
public:
    TestataFerma(std::shared_ptr<ServizioTestata> vero, int alla)
        : m_vero(std::move(vero)), m_alla(alla) {}
    void EvadoPreTest(scEvaPrev& e, bool& pbEsci) override {
        m_vero->EvadoPreTest(e, pbEsci);
        if (++m_n == m_alla) {
            Fermati();
        }
    }
    void DopoDettagli(scEvaPrev& e, int16_t piRigheCreate, bool& pbEsci) override {
        m_vero->DopoDettagli(e, piRigheCreate, pbEsci);
    }

private:
    std::shared_ptr<ServizioTestata> m_vero;
    int m_alla;
    int m_n = 0;
};

// The rows, stopped after the rows of the n-th quote were written.
class DettagliFermi : public ServizioDettagli {
public:
    DettagliFermi(std::shared_ptr<ServizioDettagli> vero, int alla)
        : m_vero(std::move(vero)), m_alla(alla) {}
    bool LetCtrFatDocOrdErr(scEvaPrev& e, QString& psErrore) override {
        return m_vero->LetCtrFatDocOrdErr(e, psErrore);
    }
    void EvadoPreDett(scEvaPrev& e, bool& pbEsci, int16_t& piRigheCreate, bool pbRipri) override {
        m_vero->EvadoPreDett(e, pbEsci, piRigheCreate, pbRipri);
        if (++m_n == m_alla) {
            Fermati();
        }
    }
    void EvadeDettCorrisp(scEvaPrev& e, bool& pbEsci, bool pbRipri) override {
        m_vero->EvadeDettCorrisp(e, pbEsci, pbRipri);
    }
    void EvadeDettSoloASaldo(scEvaPrev& e, bool& pbEsci) override {
        m_vero->EvadeDettSoloASaldo(e, pbEsci);
    }
    void EvadeSpese(scEvaPrev& e, bool& pbEsci) override { m_vero->EvadeSpese(e, pbEsci); }

private:
    std::shared_ptr<ServizioDettagli> m_vero;
    int m_alla;
    int m_n = 0;
};

// The footer of the closing, stopped at the n-th document (the ones before it are closed).
class PiedeFermo : public CalcolatorePiede {
public:
    PiedeFermo(std::unique_ptr<CalcolatorePiede> vero, int alla, std::shared_ptr<int> n)
        : m_vero(std::move(vero)), m_alla(alla), m_n(std::move(n)) {}
    void CalcPiedeFat(int16_t& piAnno, int32_t& plNumRif, bool pbCalcRitAcc, double pdPercRitAcc,
                      const std::optional<Variant>& pvAddBolli) override {
        if (++*m_n == m_alla) {
            Fermati();
        }
        m_vero->osTabTesta = osTabTesta;
        m_vero->osTabDett = osTabDett;
        m_vero->osTabLiv = osTabLiv;
        m_vero->osTabSpese = osTabSpese;
        m_vero->CalcPiedeFat(piAnno, plNumRif, pbCalcRitAcc, pdPercRitAcc, pvAddBolli);
        odTotMerce = m_vero->odTotMerce;
        odTotSpese = m_vero->odTotSpese;
        odTotIva = m_vero->odTotIva;
        odTotFattura = m_vero->odTotFattura;
        odTotImponibile = m_vero->odTotImponibile;
        odTotImpRitAcc = m_vero->odTotImpRitAcc;
        odTotBolli = m_vero->odTotBolli;
        oiNumErrori = m_vero->oiNumErrori;
        osErrori = m_vero->osErrori;
    }

private:
    std::unique_ptr<CalcolatorePiede> m_vero;
    int m_alla;
    std::shared_ptr<int> m_n;
};

// ---- The workstation that is killed: mario's run of quotes 11 to 14, stopped at the point
// "step:n" ----

TEST(AiutoUcciso, Esegui) {
    const QStringList punto = qEnvironmentVariable(kPunto).split(u':');
    if (punto.size() != 2) {
        GTEST_SKIP() << "only as the process the killed-run tests kill";
    }
    const int alla = punto[1].toInt();
    gConn = std::make_unique<GestConnessione>();
    gsNomeDb = gConn->ApriDb(qEnvironmentVariable("EVASPRE_UCCISO_DB"));
    CorsaPostazione(QStringLiteral("mario"), 11, 14, [&](ServiziEvasione& s) {
        if (punto[0] == u"testata") {
            s.testata = std::make_shared<TestataFerma>(s.testata, alla);
        } else if (punto[0] == u"dettagli") {
            s.dettagli = std::make_shared<DettagliFermi>(s.dettagli, alla);
        } else if (punto[0] == u"chiusura") {
            auto n = std::make_shared<int>(0);
            s.calcPiede = [vero = s.calcPiede, alla, n] {
                return std::make_unique<PiedeFermo>(vero(), alla, n);
            };
        }
    });
    SegnalaRiga(QStringLiteral("FINITA"));  // the point was never reached
    gConn.reset();
}

// ---- This side ----

struct PuntoUccisione {
    const char* punto;
    QStringList evasi;  // the quotes converted before the kill
    int elencati;       // the invoices left listed
};

class RunUccisoTest : public ProvaMotore {};

TEST_P(RunUccisoTest, OgniPreventivoInteroONullaEIlRunDopoERifiutato) {
    const std::vector<PuntoUccisione> punti = {
        {"testata:2", {"11"}, 1},                     // the second quote's header just written
        {"dettagli:3", {"11", "12"}, 2},              // the third quote's rows just written
        {"chiusura:2", {"11", "12", "13", "14"}, 1},  // the first invoice closed, not the second
    };
    for (const PuntoUccisione& p : punti) {
        SCOPED_TRACE(p.punto);
        DbProva db(Opzioni({}, true));
        AggiungiPreventivi(db);
        {
            AltraPostazione mario(QStringLiteral("AiutoUcciso.Esegui"),
                                  {{QString::fromLatin1(kPunto), QString::fromLatin1(p.punto)},
                                   {QStringLiteral("EVASPRE_UCCISO_DB"), db.Nome()}});
            ASSERT_TRUE(mario.Attendi("DENTRO"));
            mario.Uccidi();
        }
        QStringList evasi;
        for (int n = 11; n <= 14; ++n) {
            if (ControllaPreventivo(db, n, 0)) {
                evasi << QString::number(n);
            }
        }
        EXPECT_EQ(evasi, p.evasi);
        // Each invoice left open is listed, under mario's lock; a closed one has neither.
        const QStringList elencati =
            Righe(db, "select * from DocDaElab where Utente = 'mario' order by NumReg",
                  {"Anno", "NumReg"});
        EXPECT_EQ(elencati.size(), p.elencati);
        EXPECT_EQ(Righe(db,
                        "select * from LockGest where Tipo = 'F' and Utente = 'mario' order by "
                        "NumReg",
                        {"Anno", "NumReg"}),
                  elencati);
        EXPECT_EQ(db.Conta("DocDaElab"), elencati.size());
        // The quotes not converted keep the lock pass's rows for the recovery; the converted
        // ones none.
        QStringList bloccati;
        for (int n = 11; n <= 14; ++n) {
            if (!evasi.contains(QString::number(n))) {
                bloccati << QStringLiteral("2026|%1").arg(n);
            }
        }
        EXPECT_EQ(Righe(db, "select * from LockGest where Tipo = 'P' order by NumReg",
                        {"Anno", "NumReg"}),
                  bloccati);

        // mario's next run (with quotes still to convert) is refused and changes nothing.
        const auto istantanea = [&db] {
            return Righe(db, "select * from PreVenTest order by NumRif", {"NumRif", "Stato"}) +
                   Righe(db, "select * from FatTest order by NumRif", {"NumRif", "TotDocum"}) +
                   Righe(db, "select * from FatDett order by NumRif, RigLiv",
                         {"NumRif", "RigLiv", "Qta"}) +
                   Righe(db, "select * from LockGest order by Tipo, NumReg",
                         {"Tipo", "NumReg", "Utente"});
        };
        const QStringList prima = istantanea();
        EXPECT_EQ(CorsaPostazione(QStringLiteral("mario"), 11, 16),
                  QStringList{QStringLiteral("(DocDaElab) Risultano delle elaborazioni "
                                             "interrotte. Lanciare il programma di ripristino.")});
        EXPECT_EQ(istantanea(), prima);
    }
}

}  // namespace
