#pragma once
// Runs whose produced documents are closed for real: the header stand-in writes the real
// target headers (FatTest, DdtTest) and lists them; the footer is the scripted calculator of
// ServiziFinti.h. The cases shared by both engines are the functions below.

#include "AmbienteRun.h"
#include "run/ChiusuraDocumenti.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The program's closing, with something done just before it (another workstation at work).
class ChiusuraConPrologo : public ServizioChiusura {
public:
    std::function<void()> prima;
    ChiusuraDocumenti vera;

    void ChiudiDocumenti(scEvaPrev& e, QString& psKeyDocDaElab, bool& pbEsci) override {
        if (prima) {
            prima();
        }
        vera.ChiudiDocumenti(e, psKeyDocDaElab, pbEsci);
    }
};

class AmbienteChiusura : public AmbienteRun {
public:
    explicit AmbienteChiusura(DbProva::Motore motore = DbProva::Motore::Sqlite,
                              const char* tabella = "FatTest")
        : AmbienteRun(motore) {
        finti.testata->tabella = QLatin1String(tabella);
        ServiziEvasione s = finti.Servizi();
        s.chiusura = chiusura;
        e.ImpostaServizi(s);
    }

    std::shared_ptr<ChiusuraConPrologo> chiusura = std::make_shared<ChiusuraConPrologo>();

    // Header totals "NumRif|TotMerce|TotSpese|TotIva|TotDocum|TotImpon|ImponRitAcc".
    QStringList Totali(const QString& tabella = QStringLiteral("FatTest")) {
        return Righe(
            QStringLiteral("select * from %1 order by NumRif").arg(tabella),
            {QStringLiteral("NumRif"), QStringLiteral("TotMerce"), QStringLiteral("TotSpese"),
             QStringLiteral("TotIva"), QStringLiteral("TotDocum"), QStringLiteral("TotImpon"),
             QStringLiteral("ImponRitAcc")});
    }
    QStringList Listati() {
        return Righe(QStringLiteral("select * from DocDaElab order by NumReg"),
                     {QStringLiteral("Utente"), QStringLiteral("Anno"), QStringLiteral("NumReg")});
    }
};

// A lock row of another user in place of the run's own: the closing leaves it as it is, and
// the document listed, and the run does not end as if all went well.
inline void CasoLockAltrui(DbProva::Motore motore) {
    AmbienteChiusura a(motore);
    a.e.olNumRifA = 1;
    a.finti.piede->totali[1] = {
        Currency::daIntero(100), {}, Currency::daIntero(22), {}, {}, {}, {}};
    a.chiusura->prima = [&a] {
        // An unlock utility removed the run's row and luigi took the invoice meanwhile.
        a.db.Esegui(QStringLiteral("delete from LockGest where Tipo = 'F'"));
        a.LockDi(QStringLiteral("luigi"), 1, QStringLiteral("F"));
    };
    a.e.LanciaEvasionePrev();

    EXPECT_EQ(a.Lock(), QStringList{QStringLiteral("F|2026|1|luigi|5")});
    EXPECT_EQ(a.Listati(), QStringList{QStringLiteral("mario|2026|1")});
    EXPECT_EQ(a.Totali(), QStringList{QStringLiteral("1|-|-|-|-|-|-")});
    EXPECT_TRUE(a.e.osErrori.startsWith(
        QStringLiteral("Errore n°3021 : Doc. n.rif 1 anno 2026 non chiuso: ")))
        << a.e.osErrori.toStdString();
    EXPECT_TRUE(a.e.osErrori.endsWith(
        QStringLiteral(" in Chiusura delle fatture/bolle di Evasione Preventivi\r\n")));
    EXPECT_EQ(a.e.oiNumErrori, 1);
    // The run log is shown; no "Elaborazione terminata"; the selection stays for the recovery.
    EXPECT_EQ(a.box->Testi(), QStringList{a.e.osErrori});
    EXPECT_GT(a.Selezione(), 0);
}

// Two quotes of one customer joined into one invoice: one closing of it, its totals
// written as the footer computed them, its lock row and DocDaElab row gone.
inline void CasoDuePreventiviUnaFattura(DbProva::Motore motore) {
    AmbienteChiusura a(motore);
    a.db.Esegui(
        QStringLiteral("update PreVenTest set GruppoCli = '01', MastroCli = '01', "
                       "ContoCli = '000001' where NumRif = 2"));
    a.e.olNumRifA = 2;
    a.finti.testata->unisci = true;
    // 1.234,56 of goods, 2,00 of expenses; VAT 22% of 1.236,56 = 272,0432; total 1.508,6032.
    a.finti.piede->totali[1] = {Currency::daDecimillesimi(12345600),
                                Currency::daIntero(2),
                                Currency::daDecimillesimi(2720432),
                                Currency::daDecimillesimi(15086032),
                                Currency::daDecimillesimi(12365600),
                                Currency::daDecimillesimi(12345600),
                                {}};
    a.e.LanciaEvasionePrev();

    EXPECT_EQ(a.finti.piede->chiamate,
              QStringList{QStringLiteral("2026/1|FatTest,FatDett,FatLiv,FatSpese|0|-1|omesso")});
    EXPECT_EQ(a.Totali(),
              QStringList{QStringLiteral("1|1234,56|2|272,0432|1508,6032|1236,56|1234,56")});
    EXPECT_EQ(a.Lock(), QStringList{});
    EXPECT_EQ(a.Listati(), QStringList{});
    EXPECT_EQ(a.e.oiNumErrori, 0) << a.e.osErrori.toStdString();
    EXPECT_EQ(a.box->Testi(), QStringList{QStringLiteral("Elaborazione terminata")});
    EXPECT_EQ(a.Selezione(), 0);
}

// A footer that fails leaves its invoice listed without totals. The user's next run, over a
// range whose only quote that one run converted, is refused for the interrupted run (not told
// there is nothing to do) and changes nothing.
inline void CasoPiedeFallitoRifiutaAncheSenzaPreventivi(DbProva::Motore motore) {
    AmbienteChiusura a(motore);
    a.e.olNumRifA = 1;
    a.finti.piede->totali[1] = {Currency::daIntero(50), {}, Currency::daIntero(11), {}, {}, {}, {}};
    a.finti.piede->errori.insert(1);
    a.e.LanciaEvasionePrev();
    ASSERT_EQ(a.Listati(), QStringList{QStringLiteral("mario|2026|1")});
    ASSERT_EQ(a.Stato(1), QStringLiteral("E"));

    const auto istantanea = [&a] {
        return a.Totali() + a.Lock() + a.Listati() + a.Preventivo(1) + a.Preventivo(2);
    };
    const QStringList prima = istantanea();
    a.box->boxes.clear();
    a.e.LanciaEvasionePrev();
    EXPECT_EQ(a.box->Testi(),
              QStringList{QStringLiteral("(DocDaElab) Risultano delle elaborazioni interrotte. "
                                         "Lanciare il programma di ripristino.")});
    EXPECT_EQ(istantanea(), prima);
    // The second run closed nothing.
    EXPECT_EQ(a.finti.piede->chiamate.size(), 1);
}
