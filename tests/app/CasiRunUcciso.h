// A run killed at a chosen point of the program's own steps: each of mario's four quotes (11 to
// 14, two invoices) is converted whole or untouched; each invoice is closed, or still listed in
// DocDaElab under its lock; and the next run, even one over quotes all converted, is refused
// until the recovery has dealt with it.
// A retail-receipt run of the same quotes killed in the middle of a posting leaves each quote
// closed with its movement posted, untouched, or with its movement partly posted or staged
// under the movement's and the quote's locks; every quantity booked on a quote row has its
// staged or posted movement row, and the stock moved is what was posted.
// The steps are the program's, wrapped by decorators of this test that stop the process at the
// point (the test then kills it).
//
// Run once per engine: SQLite in RunUcciso_test.cpp, PostgreSQL in RunUcciso_pg_test.cpp.
#pragma once

#include "PostazioneProva.h"
#include "common/AltraPostazione.h"
#include "stock/CicloMovimenti.h"
#include "suite/ui/IndicatoreAvanz.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QThread>
#include <memory>

namespace {

const char* const kPunto = "EVASPRE_UCCISO_PUNTO";
const OpzioniCorsa kCorrispettivi = [] {
    OpzioniCorsa o;
    o.evasione = Evasione::Corrispettivi;
    return o;
}();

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
    EsitoTestata EvadoPreTest(scEvaPrev& e, bool& pbEsci) override {
        EsitoTestata esito = m_vero->EvadoPreTest(e, pbEsci);
        if (++m_n == m_alla) {
            Fermati();
        }
        return esito;
    }
    bool DopoDettagli(scEvaPrev& e, int16_t piRigheCreate, bool& pbEsci) override {
        return m_vero->DopoDettagli(e, piRigheCreate, pbEsci);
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
    QString EvadeDettCorrisp(scEvaPrev& e, bool& pbEsci, bool pbRipri) override {
        return m_vero->EvadeDettCorrisp(e, pbEsci, pbRipri);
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

// The posting of the retail movements, stopped as the n-th detail row of the run is about to be
// posted: the rows before it are posted (each in a transaction of its own), the others are still
// staged. The program's progress window, watched: the posting shows each row on its bar before
// it posts it.
void FermaPostazioneAllaRiga(int alla) {
    const std::function<QWidget*()> vera = InstallaFinestraInElab(nullptr);
    auto n = std::make_shared<int>(0);
    InstallaFinestraInElab([vera, alla, n]() -> QWidget* {
        QWidget* finestra = vera ? vera() : nullptr;
        auto* barra =
            finestra ? finestra->findChild<QProgressBar*>(QStringLiteral("proDaFare")) : nullptr;
        if (barra && !barra->property("osservata").toBool()) {
            barra->setProperty("osservata", true);
            QObject::connect(barra, &QProgressBar::valueChanged, [alla, n](int valore) {
                const IndicatoreAvanz& a = AvanzMovimenti();
                if (valore > 0 && a.ValoreAttuale() == valore &&
                    a.TestoMessaggio() == u"Aggiornamento movimenti in corso: Righe di dettaglio" &&
                    ++*n == alla) {
                    Fermati();
                }
            });
        }
        return finestra;
    });
}

// ---- The workstation that is killed: mario's run of quotes 11 to 14, stopped at the point
// "step:n" ----

TEST(AiutoUcciso, Esegui) {
    const QStringList punto = qEnvironmentVariable(kPunto).split(u':');
    if (punto.size() != 2) {
        GTEST_SKIP() << "only as the process the killed-run tests kill";
    }
    const int alla = punto[1].toInt();
    const ConnessioneProgramma connessione(qEnvironmentVariable("EVASPRE_UCCISO_DB"));
    if (punto[0] == u"corrispettivo") {
        FermaPostazioneAllaRiga(alla);
        CorsaPostazione(QStringLiteral("mario"), 11, 14, kCorrispettivi);
        SegnalaRiga(QStringLiteral("FINITA"));
        return;
    }
    OpzioniCorsa corsa;
    corsa.decora = [&](ServiziEvasione& s) {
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
    };
    CorsaPostazione(QStringLiteral("mario"), 11, 14, corsa);
    SegnalaRiga(QStringLiteral("FINITA"));  // the point was never reached
}

// ---- This side ----

struct PuntoUccisione {
    const char* punto;
    QStringList evasi;   // the quotes converted before the kill
    int elencati;        // the invoices left listed
    QStringList chiuse;  // the invoices closed: "customer|goods|VAT|total"
};

class RunUccisoTest : public ProvaMotore {
protected:
    // Starts mario's run stopped at the point, and kills it there.
    static void UccidiAlPunto(DbProva& db, const char* punto) {
        AltraPostazione mario(QStringLiteral("AiutoUcciso.Esegui"),
                              {{QString::fromLatin1(kPunto), QString::fromLatin1(punto)},
                               {QStringLiteral("EVASPRE_UCCISO_DB"), db.Nome()}});
        ASSERT_TRUE(mario.Attendi("DENTRO"));
        mario.Uccidi();
    }
};

TEST_P(RunUccisoTest, OgniPreventivoInteroONullaEIlRunDopoERifiutato) {
    const std::vector<PuntoUccisione> punti = {
        {"testata:2", {"11"}, 1, {}},         // the second quote's header just written
        {"dettagli:3", {"11", "12"}, 2, {}},  // the third quote's rows just written
        // The first invoice closed, not the second: Rossi's quotes 11 and 13, 24 chairs at 45
        // and two tables at 380, VAT at 22%.
        {"chiusura:2", {"11", "12", "13", "14"}, 1, {"000001|1840|404,8|2244,8"}},
    };
    for (const PuntoUccisione& p : punti) {
        SCOPED_TRACE(p.punto);
        DbProva db(Opzioni({}, true));
        AggiungiPreventivi(db);
        UccidiAlPunto(db, p.punto);
        if (HasFatalFailure()) {
            return;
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
        EXPECT_EQ(Righe(db,
                        "select * from FatTest where not exists (select 1 from DocDaElab d where "
                        "d.Anno = FatTest.Anno and d.NumReg = FatTest.NumRif) order by NumRif",
                        {"ContoCli", "TotMerce", "TotIva", "TotDocum"}),
                  p.chiuse);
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
        const QStringList rifiuto{QStringLiteral(
            "(DocDaElab) Risultano delle elaborazioni interrotte. Lanciare il programma di "
            "ripristino.")};
        EXPECT_EQ(CorsaPostazione(QStringLiteral("mario"), 11, 16), rifiuto);
        EXPECT_EQ(istantanea(), prima);
        // So is a run over quotes all converted already (quote 11 in every case): the user
        // learns of the documents left open, not that there is nothing to do.
        EXPECT_EQ(CorsaPostazione(QStringLiteral("mario"), 11, 11), rifiuto);
        EXPECT_EQ(istantanea(), prima);
    }
}

struct PuntoCorrispettivo {
    const char* punto;
    QStringList chiusi;  // the quotes closed, their movements posted whole
    int inCorso;         // the quote whose movement was being posted
    int postate;         // its detail rows posted (the others staged)
    double sedie;        // chairs and tables unloaded from warehouse 01
    double tavoli;
};

TEST_P(RunUccisoTest, CorrispettivoPostatoInSospesoONullaConIBlocchi) {
    // Each quote's movement has its chair row first, then its table row.
    const std::vector<PuntoCorrispettivo> punti = {
        {"corrispettivo:2", {}, 11, 1, 11, 0},      // quote 11's chairs posted, its table not
        {"corrispettivo:3", {"11"}, 12, 0, 11, 1},  // quote 11 closed, quote 12 staged whole
        {"corrispettivo:4", {"11"}, 12, 1, 23, 1},  // quote 12's chairs posted, its table not
    };
    const auto scaricato = [](DbProva& db, const char* articolo) {
        return db
            .Valore(QStringLiteral("select coalesce(sum(QtaSCarico), 0) from ArticoliProg "
                                   "where Articolo = '%1' and Magazzino = '01'")
                        .arg(QLatin1String(articolo)))
            .numero();
    };
    for (const PuntoCorrispettivo& p : punti) {
        SCOPED_TRACE(p.punto);
        DbProva db(Opzioni({}, true));
        AggiungiPreventivi(db);
        const double sediePrima = scaricato(db, "SEDIA01");
        const double tavoliPrima = scaricato(db, "TAVOLO01");
        UccidiAlPunto(db, p.punto);
        if (HasFatalFailure()) {
            return;
        }

        QStringList lock;
        for (int n = 11; n <= 14; ++n) {
            SCOPED_TRACE(n);
            const bool chiuso = p.chiusi.contains(QString::number(n));
            const bool toccato = chiuso || n == p.inCorso;
            EXPECT_EQ(db.Valore(QStringLiteral("select Stato from PreVenTest where Anno = 2026 "
                                               "and NumRif = %1")
                                    .arg(n))
                          .testo(),
                      chiuso ? QStringLiteral("E") : QString());
            // What each row booked has its movement row, staged or posted; a quote the run
            // reached had both its rows staged before the posting began.
            for (const auto& [riga, qta] : {std::pair{1, n}, std::pair{2, 1}}) {
                const QString dove =
                    QStringLiteral(
                        " where TipoProv = 'P' and AnnoRifProv = 2026 and NumRifProv = "
                        "%1 and RigaRifProv = %2")
                        .arg(n)
                        .arg(riga);
                const double inAttesa =
                    db.Valore("select coalesce(sum(Qta), 0) from MovMagDettApp" + dove).numero();
                const double postata =
                    db.Valore("select coalesce(sum(Qta), 0) from MovMagDett" + dove).numero();
                const double evasa =
                    db.Valore(QStringLiteral("select QtaEvasa from PreVenDett where Anno = 2026 "
                                             "and NumRif = %1 and RigLiv = %2")
                                  .arg(n)
                                  .arg(riga))
                        .numero();
                EXPECT_EQ(evasa, toccato ? qta : 0) << "row " << riga;
                EXPECT_EQ(inAttesa + postata, evasa) << "row " << riga;
                const bool postataAttesa = chiuso || (n == p.inCorso && riga <= p.postate);
                EXPECT_EQ(postata, postataAttesa ? qta : 0) << "row " << riga;
            }
            if (!chiuso) {
                lock << QStringLiteral("P|2026|%1|mario").arg(n);
            }
        }
        // The movement being posted keeps its lock, as does each quote not closed (the lock
        // pass's rows, for the recovery); the closed quote and its movement keep none.
        const QStringList movimento =
            Righe(db,
                  QStringLiteral("select distinct Anno, NumReg from MovMagDettApp where "
                                 "NumRifProv = %1 union select distinct Anno, NumReg from "
                                 "MovMagDett where NumRifProv = %1")
                      .arg(p.inCorso),
                  {"Anno", "NumReg"});
        ASSERT_EQ(movimento.size(), 1) << movimento.join(u' ').toStdString();
        lock.prepend(QStringLiteral("M|%1|mario").arg(movimento[0]));
        EXPECT_EQ(Righe(db, "select * from LockGest order by Tipo, Anno, NumReg",
                        {"Tipo", "Anno", "NumReg", "Utente"}),
                  lock);
        EXPECT_EQ(db.Conta("MovMagDettApp"), 2 - p.postate);
        // The stock moved is what was posted.
        EXPECT_EQ(scaricato(db, "SEDIA01") - sediePrima, p.sedie);
        EXPECT_EQ(scaricato(db, "TAVOLO01") - tavoliPrima, p.tavoli);

        // mario's next run changes nothing.
        const auto istantanea = [&db] {
            return Righe(db, "select * from PreVenTest order by NumRif", {"NumRif", "Stato"}) +
                   Righe(db, "select * from PreVenDett order by NumRif, RigLiv",
                         {"NumRif", "RigLiv", "QtaEvasa"}) +
                   Righe(db, "select * from MovMagDett order by Anno, NumReg, RigLiv",
                         {"NumReg", "RigLiv", "Qta"}) +
                   Righe(db, "select * from MovMagDettApp order by Anno, NumReg, RigLiv",
                         {"NumReg", "RigLiv", "Qta"}) +
                   Righe(db, "select * from MovMagTes order by Anno, NumReg", {"NumReg"}) +
                   Righe(db, "select * from LockGest order by Tipo, NumReg",
                         {"Tipo", "NumReg", "Utente"}) +
                   Righe(db, "select * from ArticoliProg order by Articolo, Magazzino",
                         {"Articolo", "Magazzino", "QtaSCarico"});
        };
        const QStringList prima = istantanea();
        // Its lock pass finds the first quote not closed in use: its lock row is still there.
        EXPECT_EQ(
            CorsaPostazione(QStringLiteral("mario"), 11, 16, kCorrispettivi),
            QStringList{
                QStringLiteral("Preventivi n.rif %1 anno 2026 in uso da mario").arg(p.inCorso)});
        EXPECT_EQ(istantanea(), prima);
    }
}

}  // namespace
