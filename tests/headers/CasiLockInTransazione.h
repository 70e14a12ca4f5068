// A document lock taken inside a quote's transaction, seen from another workstation. Mario's
// run (the real header phase) stops in the rows of the quote, after the header created and
// locked a new invoice and before the quote commits; Luigi, a copy of this test program
// started as the other process (test AiutoLockTrans.Esegui, skipped unless started so),
// tries to lock that invoice meanwhile. He waits for the commit and then finds the invoice
// busy; when the commit comes later than his wait he gets the "data locked" error. Mario's
// lock row is left as he wrote it either way. And the "in use" message of a lock comes only
// after the lock's own transaction has ended.
//
// The SQLite instance is in LockInTransazione_test.cpp, the PostgreSQL one in
// LockInTransazione_pg_test.cpp.
#pragma once

#include "AmbienteTestata.h"
#include "common/AltraPostazione.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace {

const char* const kAzioneLock = "EVASPRE_LOCKTRANS_DB";
const char* const kAttesaLock = "EVASPRE_LOCKTRANS_ATTESA";

// ---- The other workstation (luigi) ----

// Commands on standard input, one a line:
//   "VEDI anno numero"   tests the invoice's lock: "VISTO esito utente"
//   "BLOCCA anno numero" says "PROVO", takes the invoice's lock: "ESITO esito errore ms utente"
//                        (errore: UltimoErroreBlocco; ms: how long the call took)
void AiutoLock() {
    std::string riga;
    while (std::getline(std::cin, riga)) {
        std::istringstream in(riga);
        std::string comando;
        int anno = 0, numero = 0;
        in >> comando >> anno >> numero;
        const bool prova = comando == "VEDI";
        if (!prova && comando != "BLOCCA") {
            continue;
        }
        QElapsedTimer tempo;
        tempo.start();
        if (!prova) {
            finti::Segnala("PROVO");
        }
        QString chiave, utente, gestione = QStringLiteral("5"), varie, statoLetto;
        bool nuovo = true;
        const int esito = BloccaRecord(AziendaPrg(), QStringLiteral("0"), QStringLiteral("F"),
                                       static_cast<int16_t>(anno), numero, nuovo, false, chiave,
                                       QStringLiteral("La fattura"), utente, gestione, varie, prova,
                                       QString(), 0, 0, 0, statoLetto);
        const qint64 ms = tempo.elapsed();
        const QString chi = utente.isEmpty() ? QStringLiteral("-") : utente;
        const QString risposta = prova ? QStringLiteral("VISTO %1 %2").arg(esito).arg(chi)
                                       : QStringLiteral("ESITO %1 %2 %3 %4")
                                             .arg(esito)
                                             .arg(UltimoErroreBlocco())
                                             .arg(ms)
                                             .arg(chi);
        finti::Segnala(risposta.toUtf8().constData());
        RsLock().ChiudiRs(chiave);
    }
}

TEST(AiutoLockTrans, Esegui) {
    const QString nomeDb = qEnvironmentVariable(kAzioneLock);
    if (nomeDb.isEmpty()) {
        GTEST_SKIP() << "only as the other process of the two-process tests";
    }
    MenuClientFinto host;
    PreparaHost(host, QStringLiteral("luigi"));
    const PostazioneAltra postazione(host, nomeDb, qEnvironmentVariableIntValue(kAttesaLock));
    AiutoLock();
}

// ---- This side (mario) ----

// Luigi, waiting at most `secondiAttesa` for a lock.
AltraPostazione LuigiLock(const DbProva& db, int secondiAttesa) {
    return AltraPostazione(QStringLiteral("AiutoLockTrans.Esegui"),
                           {{QString::fromLatin1(kAzioneLock), db.Nome()},
                            {QString::fromLatin1(kAttesaLock), QString::number(secondiAttesa)}});
}

// Luigi's answer to "BLOCCA".
struct EsitoLuigi {
    int esito = -1;
    int errore = -1;
    qint64 ms = -1;
    QString utente;

    static std::optional<EsitoLuigi> Da(const std::optional<QStringList>& parole) {
        if (!parole || parole->size() != 4) {
            ADD_FAILURE() << "bad answer: " << (parole ? parole->join(u' ').toStdString() : "");
            return std::nullopt;
        }
        const QStringList& p = *parole;
        return EsitoLuigi{p[0].toInt(), p[1].toInt(), p[2].toLongLong(), p[3]};
    }
};

// The rows stand-in that first hands the header of the quote to the test: the new invoice
// exists and is locked, the quote's transaction is still open.
class DettagliConPausa : public DettagliFinti {
public:
    std::function<void(int anno, int numero)> pausa;

    void EvadoPreDett(scEvaPrev& e, bool& pbEsci, int16_t& piRigheCreate, bool pbRipri) override {
        GestRecordset& recs = Recs(e);
        const PreventivoInCorso& s = Preventivo(e);
        if (pausa) {
            pausa(recs.LeggiCampo(s.msKeyTesDoc, u"Anno").intero(),
                  recs.LeggiCampo(s.msKeyTesDoc, u"NumRif").intero());
        }
        DettagliFinti::EvadoPreDett(e, pbEsci, piRigheCreate, pbRipri);
    }
};

// The closing stand-in that first lets the test look at the database: the quote has
// committed and the run still holds its document locks.
class ChiusuraConPausa : public ChiusuraRegistrata {
public:
    std::function<void()> pausa;

    void ChiudiDocumenti(scEvaPrev& e, QString& psKeyDocDaElab, bool& pbEsci) override {
        if (pausa) {
            pausa();
        }
        ChiusuraRegistrata::ChiudiDocumenti(e, psKeyDocDaElab, pbEsci);
    }
};

class LockInTransazione : public ::testing::TestWithParam<DbProva::Motore> {
protected:
    void SetUp() override { SALTA_SENZA_MOTORE(GetParam()); }

    // Mario's run of quote 2026/21 with the stand-ins that pause.
    struct Corsa {
        explicit Corsa(DbProva::Motore motore) : a(motore) {
            ServiziEvasione s = a.finti.Servizi();
            s.testata = a.testata;
            s.dettagli = dettagli;
            s.chiusura = chiusura;
            a.e.ImpostaServizi(s);
        }
        AmbienteTestata a;
        std::shared_ptr<DettagliConPausa> dettagli = std::make_shared<DettagliConPausa>();
        std::shared_ptr<ChiusuraConPausa> chiusura = std::make_shared<ChiusuraConPausa>();
    };

    // What the other workstation gets when it tried while our lock row was not yet committed:
    // on SQLite its write waits for our commit and then finds our row; on PostgreSQL its
    // insert waits on the lock table's key, fails as a duplicate, and the row is looked up
    // again. Either way the invoice is busy, and its holder named.
    static void OccupatoDopoLAttesa(const EsitoLuigi& r) {
        EXPECT_EQ(r.esito, BloccoOccupato);
        EXPECT_EQ(r.errore, 0);
        EXPECT_EQ(r.utente, u"mario");
    }
};

const QString kLockMario = QStringLiteral("F|2026|1|mario|0");

// Luigi's attempt waits while Mario's quote holds the transaction (the lock row is not even
// visible to him yet), and once Mario commits he finds the invoice busy.
TEST_P(LockInTransazione, LAltroAttendeIlCommitETrovaOccupato) {
    constexpr int kTenuta = 1500;  // ms Mario holds the quote open after Luigi started
    Corsa c(GetParam());
    AltraPostazione luigi = LuigiLock(c.a.db, 30);
    QString chiave;
    c.dettagli->pausa = [&](int anno, int numero) {
        chiave = QStringLiteral("%1 %2").arg(anno).arg(numero);
        luigi.Scrivi(QStringLiteral("VEDI ") + chiave);
        EXPECT_EQ(luigi.AttendiParole("VISTO"),
                  (QStringList{QStringLiteral("4"), QStringLiteral("-")}));
        luigi.Scrivi(QStringLiteral("BLOCCA ") + chiave);
        ASSERT_TRUE(luigi.AttendiParole("PROVO"));
        QThread::msleep(kTenuta);
    };
    std::optional<EsitoLuigi> esito;
    QStringList lockAlCommit;
    c.chiusura->pausa = [&] {
        esito = EsitoLuigi::Da(luigi.AttendiParole("ESITO"));
        lockAlCommit = c.a.Lock();
        luigi.Scrivi(QStringLiteral("VEDI ") + chiave);
        EXPECT_EQ(luigi.AttendiParole("VISTO"),
                  (QStringList{QStringLiteral("0"), QStringLiteral("mario")}));
    };
    c.a.Evadi(21, 21);
    luigi.Termina();

    EXPECT_EQ(chiave, u"2026 1");
    ASSERT_TRUE(esito);
    OccupatoDopoLAttesa(*esito);
    EXPECT_GE(esito->ms, kTenuta);
    EXPECT_EQ(lockAlCommit, QStringList{kLockMario});
    EXPECT_EQ(c.a.e.osErrori, QString());
    EXPECT_EQ(c.a.Testate(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(c.a.Stato(21), u"E");
    EXPECT_EQ(c.a.Lock(), QStringList{});
}

// Mario holds the quote open longer than Luigi's wait: Luigi's attempt ends with "data locked"
// (3260) after his wait and leaves nothing; Mario's run goes on untouched, and a new attempt
// after the commit finds the invoice busy.
TEST_P(LockInTransazione, AttesaScadutaDaErrore3260) {
    constexpr int kAttesaLuigi = 1;  // s
    Corsa c(GetParam());
    AltraPostazione luigi = LuigiLock(c.a.db, kAttesaLuigi);
    QString chiave;
    std::optional<EsitoLuigi> scaduto;
    c.dettagli->pausa = [&](int anno, int numero) {
        chiave = QStringLiteral("%1 %2").arg(anno).arg(numero);
        luigi.Scrivi(QStringLiteral("BLOCCA ") + chiave);
        scaduto = EsitoLuigi::Da(luigi.AttendiParole("ESITO"));
    };
    std::optional<EsitoLuigi> dopo;
    QStringList lockAlCommit;
    c.chiusura->pausa = [&] {
        lockAlCommit = c.a.Lock();
        luigi.Scrivi(QStringLiteral("BLOCCA ") + chiave);
        dopo = EsitoLuigi::Da(luigi.AttendiParole("ESITO"));
    };
    c.a.Evadi(21, 21);
    luigi.Termina();

    ASSERT_TRUE(scaduto);
    EXPECT_EQ(scaduto->esito, BloccoErrore);
    EXPECT_EQ(scaduto->errore, 3260);
    EXPECT_GE(scaduto->ms, kAttesaLuigi * 1000);
    EXPECT_EQ(lockAlCommit, QStringList{kLockMario});
    // Once the row is committed, every engine finds it.
    ASSERT_TRUE(dopo);
    EXPECT_EQ(dopo->esito, BloccoOccupato);
    EXPECT_EQ(dopo->errore, 0);
    EXPECT_EQ(dopo->utente, u"mario");
    EXPECT_EQ(c.a.e.osErrori, QString());
    EXPECT_EQ(c.a.Testate(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(c.a.Stato(21), u"E");
    EXPECT_EQ(c.a.Lock(), QStringList{});
}

// The lock is looked for in a transaction of its own, but the user is never kept waiting with
// it open: the "in use" message comes once it has ended (on SQLite it would stop every other
// workstation's writes meanwhile).
TEST_P(LockInTransazione, MessaggioDiOccupatoFuoriDallaTransazione) {
    AmbienteRun a(GetParam());
    a.LockDi(QStringLiteral("luigi"), 1, QStringLiteral("F"));
    int livello = -1;
    a.box->risposta = [&](const ArgomentiMsgCom&) {
        livello = a.db.Base().LivelloTrans();
        return 1;
    };
    QString chiave, utente, gestione = QStringLiteral("5"), varie, statoLetto;
    bool nuovo = true;
    EXPECT_EQ(BloccaRecord(a.ctx.az, QStringLiteral("0"), QStringLiteral("F"), 2026, 1, nuovo, true,
                           chiave, QStringLiteral("La fattura"), utente, gestione, varie, false,
                           QString(), 0, 0, 0, statoLetto),
              BloccoOccupato);
    EXPECT_EQ(utente, u"luigi");
    EXPECT_EQ(a.box->boxes.size(), 1u);
    EXPECT_EQ(livello, 0);
    EXPECT_EQ(a.db.Base().LivelloTrans(), 0);
    EXPECT_EQ(a.Lock(), QStringList{QStringLiteral("F|2026|1|luigi|5")});
}

}  // namespace
