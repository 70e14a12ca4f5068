// Retail receipts on a small company built in the test: the movement header, the staged rows
// and levels, the posting and the quote's closing, and what a failure leaves. Run once per
// engine: SQLite in Corrispettivi_test.cpp, PostgreSQL in Corrispettivi_pg_test.cpp.
//
// Figures worked by hand: euro 2 decimals (unit values 4), lire 0, VAT 22 % included in the
// quotes' prices, so a gross 122 is a net 100.
#pragma once

#include "common/ContestoProva.h"
#include "common/GlobaleProva.h"
#include "common/PiattaformaFinta.h"
#include "common/TeskAiutoFinto.h"
#include "company/BloccoRecord.h"
#include "company/ContestoAzienda.h"
#include "details/DettagliEvasione.h"
#include "run/AccessoEvaPrev.h"
#include "run/ProvaPreventivi.h"
#include "stock/ErrAggMov.h"
#include "suite/values/Dravek.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <memory>
#include <optional>

namespace {

class FinestraErrCorrisp : public FinestraErrAggMov {
public:
    explicit FinestraErrCorrisp(int& mostrate) : m_mostrate(mostrate) {}
    void Mostra(const ErrAggMov&) override { ++m_mostrate; }

private:
    int& m_mostrate;
};

// The quotes' company, plus:
//   reasons COR (unload to a customer) and RES (to another warehouse); PRE's retail reason
//   is COR; the retail customer 09 09 999999;
//   quote 2026/40, Euro, prices with VAT, customer 01 01 000001, warehouse M1, rows by RigDet:
//     1 (RigLiv 11) ART1 4 NR of 4, factor 2, 48.80 gross (lire 122000)
//     2 (RigLiv 12) a descriptive row
//     3 (RigLiv 13) ART1 10 NR, 4 delivered before, factor 0, 12.50 less 10+5
//     4 (RigLiv 14) ART2 (not a stock article) 1 NR
//   quote 2026/41, Euro, no customer, only ART2: nothing to stage;
//   quote 2026/42, Euro, prices with VAT, MAGLIA 15 NR in three levels (residuals 2, 3, 5).
class CorrispettiviTest : public ProvaPreventivi {
protected:
    void SetUp() override {
        ProvaPreventivi::SetUp();
        if (Finita()) {
            return;
        }
        ctx.az.giNumDecLire = 0;
        ctx.az.giNumDecEuro = 2;
        ctx.az.giNumDecGestEuro = 4;
        EsercizioProva(host);
        host.parametri.insert(QStringLiteral("CauCon.GruppoCliCorr"), QStringLiteral("09"));
        host.parametri.insert(QStringLiteral("CauCon.MastroCliCorr"), QStringLiteral("09"));
        host.parametri.insert(QStringLiteral("CauCon.ContoCliCorr"), QStringLiteral("999999"));
        db->Inserisci("MagCausali", R"(
            MagCausale | Descrizione   | TipoMov | Prov | Dest | CarScar | Segno | ValorizzScarico
            COR        | Corrispettivi | S       | M    | C    | S       | +     | U
            RES        | Trasferimento | S       | M    | M    | S       | +     | U)");
        aiuto.finto.Aggiungi(QStringLiteral("FattDocumento"), QStringLiteral("PRE"), QString(),
                             {{QStringLiteral("MagCausale"), QString()},
                              {QStringLiteral("MagCausaleRientro"), QStringLiteral("COR")}});
        aiuto.finto.Aggiungi(QStringLiteral("MagCausale"), QStringLiteral("COR"), QString(),
                             {{QStringLiteral("Dest"), QStringLiteral("C")}});
        aiuto.finto.Aggiungi(QStringLiteral("MagCausale"), QStringLiteral("RES"), QString(),
                             {{QStringLiteral("Dest"), QStringLiteral("M")}});
        db->Inserisci("PreVenTest", R"(
            Anno | NumRif | FattDocumento | PreDoc | NumDoc | DataDoc    | DataRif    | Stato | Interno | GruppoCli | MastroCli | ContoCli | Moneta | Cambio | Pagamento | RagOrd | MagazzProv | Listino | PrezziIvati
            2026 | 40     | PRE           | B      | 140    | 2026-03-02 | 2026-03-02 |       | N       | 01        | 01        | 000001   | Euro   | 1      | RD        | S      | M1         | L1      | S
            2026 | 41     | PRE           |        | 0      |            | 2026-03-03 |       | N       |           |           |          | Euro   | 1      | RD        | S      | M1         |         | N
            2026 | 42     | PRE           |        | 142    | 2026-03-04 | 2026-03-04 |       | N       | 01        | 01        | 000001   | Euro   | 1      | RD        | S      | M1         |         | S)");
        db->Inserisci("PreVenDett", R"(
            Anno | NumRif | RigLiv | RigDet | TipoRiga | Articolo | Descrizione | UM | Qta | QtaEvasa | FatCon | ValUnitario | ScontoTot | ValTotale | ValLire | ValEuro | Iva
            2026 | 40     | 11     | 1      | A        | ART1     | Sedia       | NR | 4   | 0        | 2      | 12,2        |           | 48,8      | 122000  | 48,8    | 22
            2026 | 40     | 12     | 2      | D        |          | Consegna    |    |     |          |        |             |           |           |         |         |
            2026 | 40     | 13     | 3      | A        | ART1     | Sedia       | NR | 10  | 4        | 0      | 12,5        | 10+5      | 106,88    | 0       | 106,88  | 22
            2026 | 40     | 14     | 4      | A        | ART2     | Tavolo      | NR | 1   | 0        | 1      | 50          |           | 50        | 0       | 50      | 22
            2026 | 41     | 1      | 1      | A        | ART2     | Tavolo      | NR | 1   | 0        | 1      | 50          |           | 50        | 0       | 50      | 22
            2026 | 42     | 1      | 1      | A        | MAGLIA   | Maglia      | NR | 15  | 5        | 1      | 12,2        |           | 183       | 0       | 183     | 22)");
        db->Inserisci("PreVenLiv", R"(
            Anno | NumRif | RigLiv | Livello1 | Livello2 | UM | FatCon | Qta | QtaEvasa | ValUnitario | ValTotale | ValLire | ValEuro
            2026 | 42     | 1      | S        | BLU      | NR | 0      | 2   | 0        | 12,2        | 24,4      | 0       | 24,4
            2026 | 42     | 1      | M        | BLU      | NR | 1      | 3   | 0        | 12,2        | 36,6      | 0       | 36,6
            2026 | 42     | 1      | L        | ROSSO    | NR | 2      | 10  | 5        | 24,4        | 122       | 0       | 122)");
        e.oiAnno = 2026;
        e.obEvACorrisp = true;
        e.osFattDocPre = QStringLiteral("PRE");
        e.ogCambi = std::make_shared<Dravek>();
        StatoEvaPrev& s = AccessoEvaPrev::Stato(e);
        s.msGesTaglie = QStringLiteral("N");
        s.msPrevAperto = QStringLiteral("N");
        m_finestra.emplace(ImpostaFinestraErrAggMov,
                           std::make_unique<FinestraErrCorrisp>(finestre));
        QString errore;
        ASSERT_FALSE(c.LetCtrFatDocOrdErr(e, errore)) << errore.toStdString();
    }

    void Converti(int numRif) {
        AccessoEvaPrev::SuPreventivo(e, 2026, numRif);
        lockMov = d.EvadeDettCorrisp(e, esci, false);
    }
    QStringList Righe(const QString& sql, const QStringList& colonne) {
        GestRecordset rs;
        const QString k = rs.ApriRs(db->Base(), QString(), sql, false, kRsSoloLettura);
        QStringList righe;
        for (; !rs.Eof(k); rs.MuoviSucc(k)) {
            QStringList r;
            for (const QString& col : colonne) {
                const Variant v = rs.ValoreCampo(k, col);
                if (v.isVuotoONull()) {
                    r << QStringLiteral("-");
                } else if (v.tipo() == Variant::Tipo::Doppio) {
                    // Whole figures written out, not in exponent form.
                    r << QString::number(v.numero(), 'f', 4)
                             .remove(QRegularExpression(QStringLiteral("\\.?0+$")))
                             .replace(u'.', u',');
                } else {
                    r << v.testo();
                }
            }
            righe << r.join(u'|');
        }
        rs.ChiudiRs(k);
        return righe;
    }
    QStringList Testata() {
        return Righe(QStringLiteral("select * from MovMagTes order by Anno, NumReg"),
                     {"Anno", "NumReg", "DataReg", "FattDocumento", "PreDoc", "NumDoc",
                      "MagCausale", "MagazzinoProv", "MagazzinoDest", "GruppoCliFor",
                      "MastroCliFor", "ContoCliFor", "Listino", "Moneta", "Cambio", "AutMan"});
    }
    // Detail rows of a movement table ("MovMagDett" or "MovMagDettApp").
    QStringList RigheMov(const char* tabella) {
        return Righe(QStringLiteral("select * from %1 order by RigReg").arg(tabella),
                     {"RigReg", "RigLiv", "RigDoc", "Articolo", "UM", "FatCon", "Qta", "QtaAggMag",
                      "ValUnitario", "ValTotale", "ValLire", "ValEuro", "FlagStato", "TipoProv",
                      "AnnoRifProv", "NumRifProv", "RigaRifProv"});
    }
    QStringList LivelliMov(const char* tabella) {
        return Righe(QStringLiteral("select * from %1 order by Qta").arg(tabella),
                     {"RigLiv", "Livello1", "Livello2", "RigLivDoc", "FatCon", "Qta", "QtaAggMag",
                      "ValUnitario", "ValTotale", "ValEuro"});
    }
    // "RigLiv|QtaEvasa|StatoRiga|FlagStato" of the rows of quote 2026/n.
    QStringList RighePrev(int numRif) {
        return Righe(QStringLiteral("select * from PreVenDett where Anno = 2026 and NumRif = %1 "
                                    "order by RigDet")
                         .arg(numRif),
                     {"RigLiv", "QtaEvasa", "StatoRiga", "FlagStato"});
    }
    QStringList LivelliPrev(int numRif) {
        return Righe(QStringLiteral("select * from PreVenLiv where Anno = 2026 and NumRif = %1 "
                                    "order by Qta")
                         .arg(numRif),
                     {"Livello1", "QtaEvasa", "StatoRiga", "FlagStato"});
    }
    QString StatoPrev(int numRif) {
        const Variant v = db->Valore(
            QStringLiteral("select Stato from PreVenTest where Anno = 2026 and NumRif = %1")
                .arg(numRif));
        return v.isVuotoONull() ? QStringLiteral("-") : v.testo();
    }

    AiutoProva aiuto;
    DettagliEvasione d;
    Corrispettivi& c = d.Corrisp();
    bool esci = false;
    QString lockMov;  // the movement's lock key the last conversion handed back
    int finestre = 0;

private:
    std::optional<Installato<FinestraErrAggMov, FinestraErrCorrisp>> m_finestra;
    // The locks the conversions take go with the fixture, before its database.
    GlobaleProva<std::unique_ptr<GestRecordset>> m_rsLock{gRsLock, nullptr};
    GlobaleProva<QString> m_keyLock{gsKeyLock, QString()};
};

// ---- The movement header ----

// Each case makes the header of one quote; the row is read back by its number. Rates: the
// quote's own for the euro and member currencies, the run's for any other; the customer: the
// quote's, or the retail one; none at all when the goods do not go to a customer.
TEST_P(CorrispettiviTest, TestataMovimento) {
    e.ogCambi->Funzione22(QStringLiteral("USD"), true, 1.25);
    struct Caso {
        const char* nome;
        int numRif;
        const char* causale;  // retail reason of PRE for this case
        const char* testata;
    };
    const Caso casi[] = {
        {"EuroConCliente", 40, "COR",
         "2026|30/06/2026|PRE|B|140|COR|M1|0101000001|01|01|000001|L1|Euro|1|A"},
        // USD is no member currency: the run's 1.25, not the quote's 1.08.
        {"ValutaEstera", 3, "COR",
         "2026|30/06/2026|PRE|-|103|COR|-|0205000010|02|05|000010|-|USD|1,25|A"},
        // No customer: the retail one; no printed number: no document reference.
        {"ClienteAlDettaglio", 41, "COR",
         "2026|30/06/2026|PRE|-|-|COR|M1|0909999999|09|09|999999|-|Euro|1|A"},
        {"NonAlCliente", 40, "RES", "2026|30/06/2026|PRE|B|140|RES|M1|-|-|-|-|L1|Euro|1|A"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        aiuto.finto.Aggiungi(
            QStringLiteral("FattDocumento"), QStringLiteral("PRE"), QString(),
            {{QStringLiteral("MagCausale"), QString()},
             {QStringLiteral("MagCausaleRientro"), QString::fromLatin1(caso.causale)}});
        QString errore;
        ASSERT_FALSE(c.LetCtrFatDocOrdErr(e, errore));
        AccessoEvaPrev::SuPreventivo(e, 2026, caso.numRif);
        c.CreaTestMovMagCorr(e, esci);
        ASSERT_FALSE(esci) << e.osErrori.toStdString();
        const QStringList riga =
            Righe(QStringLiteral("select * from MovMagTes where NumReg = %1").arg(c.NumRegMov()),
                  {"Anno", "DataReg", "FattDocumento", "PreDoc", "NumDoc", "MagCausale",
                   "MagazzinoProv", "MagazzinoDest", "GruppoCliFor", "MastroCliFor", "ContoCliFor",
                   "Listino", "Moneta", "Cambio", "AutMan"});
        EXPECT_EQ(riga, QStringList{QString::fromUtf8(caso.testata)});
        // Locked for this run, under the key the engine closes after the quote.
        EXPECT_EQ(
            db->Conta(
                "LockGest",
                QStringLiteral("Tipo = 'M' and Anno = 2026 and NumReg = %1").arg(c.NumRegMov())),
            1);
        EXPECT_FALSE(c.KeyLockMov().isEmpty());
        RsLock().ChiudiRs(c.KeyLockMov());
    }
}

// The movement's year is the warehouse year of the evasion date, not the run's.
TEST_P(CorrispettiviTest, TestataNellEsercizioDiMagazzino) {
    host.parametri.insert("Mag.AnnoCorr", QStringLiteral("2025"));
    host.parametri.insert("Mag.DataInizio", QStringLiteral("01/07/2025"));
    host.parametri.insert("Mag.DataFine", QStringLiteral("30/06/2026"));
    AccessoEvaPrev::SuPreventivo(e, 2026, 40);
    c.CreaTestMovMagCorr(e, esci);
    ASSERT_FALSE(esci) << e.osErrori.toStdString();
    EXPECT_EQ(c.AnnoMov(), 2025);
    EXPECT_EQ(db->Conta("MovMagTes", "Anno = 2025"), 1);
}

// A header that cannot be made (no rate for a foreign currency; a movement already locked by
// someone else): one log line, the quote stopped, no header left behind.
TEST_P(CorrispettiviTest, TestataNonCreata) {
    e.ogCambi.reset();
    AccessoEvaPrev::SuPreventivo(e, 2026, 3);
    c.CreaTestMovMagCorr(e, esci);
    EXPECT_TRUE(esci);
    EXPECT_EQ(e.oiNumErrori, 1);
    EXPECT_TRUE(e.osErrori.contains(u"Creazione testata mov. di magazzino"));

    esci = false;
    db->Inserisci("LockGest", R"(
        Tipo | Anno | NumReg | Utente | Stato
        M    | 2026 | 1      | luigi  | 0)");
    AccessoEvaPrev::SuPreventivo(e, 2026, 40);
    c.CreaTestMovMagCorr(e, esci);
    EXPECT_TRUE(esci);
    EXPECT_EQ(e.oiNumErrori, 2);
    EXPECT_TRUE(e.osErrori.contains(u"luigi"));
    EXPECT_EQ(db->Conta("MovMagTes"), 0);
    EXPECT_EQ(db->Conta("LockGest", "Utente = 'luigi'"), 1);
}

// ---- Rows, posting and the quote's closing ----

// Automatic run, the whole quote: stock rows staged and posted, numbered 1 and 2 in the order
// of the quote; whole row 1 takes the quote's values net of VAT (48.80 -> 40, lire 122000 ->
// 100000, unit 40 / 4 = 10); row 3 gives 6 of 10 and is priced again: 12.50 less 14.5 %
// (10+5) = 10.6875, x 6 = 64.125 -> 64.13, net 52.56 (52.57 plus its VAT 11.57 would pass
// the gross 64.13, which the company's rule never lets happen), unit 52.56 / 6 = 8.76;
// factor 0 counts as 1. The descriptive row and ART2 are not staged; every goods row is
// booked; the quote is "E" and the movement's lock gone.
TEST_P(CorrispettiviTest, ConversioneCompleta) {
    Converti(40);
    EXPECT_FALSE(esci) << e.osErrori.toStdString();
    EXPECT_EQ(e.oiNumErrori, 0);
    const QStringList attese{"1|11|1|ART1|NR|2|4|8|10|40|100000|40|0|P|2026|40|11",
                             "2|13|3|ART1|NR|1|6|6|8,76|52,56|-|52,56|0|P|2026|40|13"};
    QStringList postate = RigheMov("MovMagDett");
    for (QString& r : postate) {
        // Lire of the part-row follow the company's rate; not what this test is about.
        QStringList campi = r.split(u'|');
        if (campi[0] == u"2") {
            campi[10] = QStringLiteral("-");
        }
        r = campi.join(u'|');
    }
    EXPECT_EQ(postate, attese);
    EXPECT_EQ(db->Conta("MovMagDettApp"), 0);
    EXPECT_EQ(RighePrev(40), (QStringList{"11|4|E|0", "12|-|-|0", "13|10|E|0", "14|1|E|0"}));
    EXPECT_EQ(StatoPrev(40), u"E");
    EXPECT_EQ(db->Conta("LockGest", "Tipo = 'M'"), 0);
    EXPECT_EQ(db->Conta("MovMagTes"), 1);
    // Stock: 8 + 6 units of ART1 out of M1.
    EXPECT_EQ(db->Valore(QStringLiteral("select sum(QtaScarico) from ArticoliProg where "
                                        "Articolo = 'ART1' and Magazzino = 'M1'"))
                  .numero(),
              14.0);
}

// Nothing to stage (no stock article): no movement, no lock, the quote's state untouched;
// its goods row is booked all the same.
TEST_P(CorrispettiviTest, NessunaRigaDiMagazzino) {
    Converti(41);
    EXPECT_FALSE(esci);
    EXPECT_EQ(db->Conta("MovMagTes"), 0);
    EXPECT_EQ(db->Conta("LockGest", "Tipo = 'M'"), 0);
    EXPECT_EQ(StatoPrev(41), u"-");
    EXPECT_EQ(RighePrev(41), (QStringList{"1|1|E|0"}));
}

// Manual run: 7 asked of a residual 6 stages 7 (10.6875 x 7 = 74.8125 -> 74.81, net 61.32,
// unit 8.76) and books 6 (the row is done); a closed balance with nothing asked stages 0 with
// zero values and closes the row; ART2 left out stays open, so the quote is "P".
TEST_P(CorrispettiviTest, SceltaManuale) {
    e.obEvasManule = true;
    db->Inserisci("PreVenEvaDett", R"(
        Utente | Anno | NumRif | RigDet | RigLiv | Livello1 | Livello2 | QtaDaEva | ASaldo
        mario  | 2026 | 40     | 1      | 11     | " "      | " "      | 0        | S
        mario  | 2026 | 40     | 3      | 13     | " "      | " "      | 7        | N)");
    Converti(40);
    EXPECT_FALSE(esci) << e.osErrori.toStdString();
    EXPECT_EQ(Righe(QStringLiteral("select * from MovMagDett order by RigReg"),
                    {"RigLiv", "Qta", "QtaAggMag", "ValUnitario", "ValTotale"}),
              (QStringList{"11|0|0|0|0", "13|7|7|8,76|61,32"}));
    EXPECT_EQ(RighePrev(40), (QStringList{"11|0|E|0", "12|-|-|-", "13|10|E|0", "14|0|-|-"}));
    EXPECT_EQ(StatoPrev(40), u"P");
}

// An open quote books nothing but still gets its markers.
TEST_P(CorrispettiviTest, PreventivoAperto) {
    AccessoEvaPrev::Stato(e).msPrevAperto = QStringLiteral("S");
    Converti(40);
    EXPECT_FALSE(esci);
    EXPECT_EQ(RighePrev(40), (QStringList{"11|0|-|0", "12|-|-|0", "13|4|-|0", "14|0|-|0"}));
    EXPECT_EQ(db->Conta("MovMagDett"), 2);
}

// Levels: one staged level row each, net of VAT (24.40 -> 20, 36.60 -> 30, 122 -> 100), the
// detail row rewritten with their totals (Qta 2 + 3 + 5 = 10, stock quantity 2 + 3 + 5 x 2 =
// 15, value 150); each level booked, the row booked with the 10, every marker back to "0".
TEST_P(CorrispettiviTest, LivelliSommati) {
    AccessoEvaPrev::Stato(e).msGesTaglie = QStringLiteral("S");
    Converti(42);
    EXPECT_FALSE(esci) << e.osErrori.toStdString();
    EXPECT_EQ(LivelliMov("MovMagLiv"),
              (QStringList{"1|S|BLU|1|1|2|2|10|20|20", "1|M|BLU|1|1|3|3|10|30|30",
                           "1|L|ROSSO|1|2|5|10|20|100|100"}));
    EXPECT_EQ(Righe(QStringLiteral("select * from MovMagDett"),
                    {"RigLiv", "Qta", "QtaAggMag", "ValTotale", "ValEuro"}),
              (QStringList{"1|10|15|150|150"}));
    EXPECT_EQ(LivelliPrev(42), (QStringList{"S|2|E|0", "M|3|E|0", "L|10|E|0"}));
    EXPECT_EQ(RighePrev(42), (QStringList{"1|15|E|0"}));
    EXPECT_EQ(StatoPrev(42), u"E");
}

// A company that manages sizes, and a sweater with a level group: the stock leaves M1 by its
// own sizes, S/BLU 2 (factor 0 counts as 1), M/BLU 3 and L/ROSSO 5 x 2 = 10; its detail row
// moves none, so nothing leaves the article's row without levels.
TEST_P(CorrispettiviTest, GiacenzaPerTaglia) {
    host.parametri.insert(QStringLiteral("Mag.GesTaglie"), QStringLiteral("S"));
    AccessoEvaPrev::Stato(e).msGesTaglie = QStringLiteral("S");
    db->Esegui(QStringLiteral("update Articoli set LivGruppo1 = 'TG' where Articolo = 'MAGLIA'"));
    Converti(42);
    EXPECT_FALSE(esci) << e.osErrori.toStdString();
    EXPECT_EQ(Righe(QStringLiteral("select * from ArticoliProg where Articolo = 'MAGLIA' and "
                                   "QtaScarico <> 0 order by Livello1"),
                    {"Magazzino", "Livello1", "Livello2", "QtaScarico"}),
              (QStringList{"M1|L|ROSSO|10", "M1|M|BLU|3", "M1|S|BLU|2"}));
    EXPECT_EQ(db->Conta("MovMagLiv"), 3);
}

// Quote 2026/43, prices with VAT: a sweater row of 7 (3 delivered before) in two levels,
// S/BLU 5 of which 3 delivered (factor 2) and M/BLU 2, 12.20 gross a piece; and ART1, 3 at
// 12.20 with factor 2. The level values are those of the whole levels (5 x 12.20 = 61).
void Preventivo43(DbProva& db) {
    db.Inserisci("PreVenTest", R"(
        Anno | NumRif | FattDocumento | PreDoc | NumDoc | DataDoc    | DataRif    | Stato | Interno | GruppoCli | MastroCli | ContoCli | Moneta | Cambio | Pagamento | RagOrd | MagazzProv | Listino | PrezziIvati
        2026 | 43     | PRE           |        | 143    | 2026-03-05 | 2026-03-05 |       | N       | 01        | 01        | 000001   | Euro   | 1      | RD        | S      | M1         |         | S)");
    db.Inserisci("PreVenDett", R"(
        Anno | NumRif | RigLiv | RigDet | TipoRiga | Articolo | Descrizione | UM | Qta | QtaEvasa | FatCon | ValUnitario | ScontoTot | ValTotale | ValLire | ValEuro | Iva
        2026 | 43     | 1      | 1      | A        | MAGLIA   | Maglia      | NR | 7   | 3        | 1      | 12,2        |           | 85,4      | 0       | 85,4    | 22
        2026 | 43     | 2      | 2      | A        | ART1     | Sedia       | NR | 3   | 0        | 2      | 12,2        |           | 36,6      | 0       | 36,6    | 22)");
    db.Inserisci("PreVenLiv", R"(
        Anno | NumRif | RigLiv | Livello1 | Livello2 | UM | FatCon | Qta | QtaEvasa | ValUnitario | ValTotale | ValLire | ValEuro
        2026 | 43     | 1      | S        | BLU      | NR | 2      | 5   | 3        | 12,2        | 61        | 0       | 61
        2026 | 43     | 1      | M        | BLU      | NR | 1      | 2   | 0        | 12,2        | 24,4      | 0       | 24,4)");
}

// Automatic run: a level partly delivered before stages what it delivers, valued for that:
// S/BLU 2 of 5, 2 x 12.20 = 24.40 gross, 20 net (not the whole level's 61 -> 50), stock
// quantity 2 x 2 = 4; M/BLU whole, 24.40 -> 20. The detail row is their sum: Qta 4, stock
// quantity 6, 40 net; ART1 whole, 36.60 -> 30, unit 10.
TEST_P(CorrispettiviTest, LivelloParzialeValoreConsegnato) {
    Preventivo43(*db);
    AccessoEvaPrev::Stato(e).msGesTaglie = QStringLiteral("S");
    Converti(43);
    EXPECT_FALSE(esci) << e.osErrori.toStdString();
    QStringList livelli = LivelliMov("MovMagLiv");
    livelli.sort();
    EXPECT_EQ(livelli, (QStringList{"1|M|BLU|1|1|2|2|10|20|20", "1|S|BLU|1|2|2|4|10|20|20"}));
    EXPECT_EQ(Righe(QStringLiteral("select * from MovMagDett order by RigReg"),
                    {"RigLiv", "Qta", "QtaAggMag", "ValTotale", "ValEuro"}),
              (QStringList{"1|4|6|40|40", "2|3|6|30|30"}));
    EXPECT_EQ(LivelliPrev(43), (QStringList{"M|2|E|0", "S|5|E|0"}));
    EXPECT_EQ(RighePrev(43), (QStringList{"1|7|E|0", "2|3|E|0"}));
}

// Manual run, more asked than is open, on a level and on a plain row alike: the goods that
// leave are what is asked, valued for it; the quote books no more than was open.
//   level S/BLU (factor 2): 4 asked of 2 open: Qta 4, stock quantity 4 x 2 = 8,
//     4 x 12.20 = 48.80 gross, 40 net; booked 2 (3 + 2 = 5, done);
//   level M/BLU (factor 1): 2 of 2, the whole level: 24.40 -> 20; booked 2;
//   the sweater's detail row: Qta 6, stock quantity 10, 60 net; its row booked 4 (3 + 4 = 7);
//   ART1 (factor 2): 5 asked of 3 open: Qta 5, stock quantity 10, 5 x 12.20 = 61 gross,
//     50 net, unit 10; booked 3.
TEST_P(CorrispettiviTest, EccedenzaManualeLivelloComeRiga) {
    Preventivo43(*db);
    AccessoEvaPrev::Stato(e).msGesTaglie = QStringLiteral("S");
    e.obEvasManule = true;
    db->Inserisci("PreVenEvaDett", R"(
        Utente | Anno | NumRif | RigDet | RigLiv | Livello1 | Livello2 | QtaDaEva | ASaldo
        mario  | 2026 | 43     | 1      | 1      | S        | BLU      | 4        | N
        mario  | 2026 | 43     | 1      | 1      | M        | BLU      | 2        | N
        mario  | 2026 | 43     | 2      | 2      | " "      | " "      | 5        | N)");
    Converti(43);
    EXPECT_FALSE(esci) << e.osErrori.toStdString();
    EXPECT_EQ(LivelliMov("MovMagLiv"),
              (QStringList{"1|M|BLU|1|1|2|2|10|20|20", "1|S|BLU|1|2|4|8|10|40|40"}));
    EXPECT_EQ(Righe(QStringLiteral("select * from MovMagDett order by RigReg"),
                    {"RigLiv", "Qta", "QtaAggMag", "ValUnitario", "ValTotale", "ValEuro"}),
              (QStringList{"1|6|10|10|60|60", "2|5|10|10|50|50"}));
    EXPECT_EQ(LivelliPrev(43), (QStringList{"M|2|E|0", "S|5|E|0"}));
    EXPECT_EQ(RighePrev(43), (QStringList{"1|7|E|0", "2|3|E|0"}));
    // Out of M1: 8 + 2 of the sweater's sizes (its detail row moves none), 10 of ART1.
    EXPECT_EQ(db->Valore(QStringLiteral("select sum(QtaScarico) from ArticoliProg where "
                                        "Articolo = 'ART1' and Magazzino = 'M1'"))
                  .numero(),
              10.0);
}

// Manual run with nothing chosen on the quote: the selection of its rows is empty. The header
// made for it goes with its lock, nothing is staged or posted, no log line; the quote and its
// rows stay as they were.
TEST_P(CorrispettiviTest, SelezioneVuota) {
    e.obEvasManule = true;
    Converti(40);
    EXPECT_FALSE(esci) << e.osErrori.toStdString();
    EXPECT_EQ(e.oiNumErrori, 0);
    EXPECT_EQ(db->Conta("MovMagTes"), 0);
    EXPECT_EQ(db->Conta("LockGest", "Tipo = 'M'"), 0);
    EXPECT_EQ(db->Conta("MovMagDettApp"), 0);
    EXPECT_TRUE(lockMov.isEmpty());
    EXPECT_EQ(StatoPrev(40), u"-");
    EXPECT_EQ(RighePrev(40), (QStringList{"11|0|-|-", "12|-|-|-", "13|4|-|-", "14|0|-|-"}));
}

// ---- Failures ----

// The third level walked (S, after L and M in key order) cannot be staged: a stale staging
// row holds its key. That level is rolled back whole, the first two stay staged and booked,
// one log line, the run stops; nothing is posted and the movement keeps its header and lock
// for the recovery.
TEST_P(CorrispettiviTest, ErroreAlTerzoLivello) {
    AccessoEvaPrev::Stato(e).msGesTaglie = QStringLiteral("S");
    db->Inserisci("MovMagLivApp", R"(
        Anno | NumReg | RigLiv | Livello1 | Livello2 | Qta
        2026 | 1      | 1      | S        | BLU      | 99)");
    Converti(42);
    EXPECT_TRUE(esci);
    EXPECT_EQ(e.oiNumErrori, 1);
    EXPECT_TRUE(e.osErrori.contains(u"Creazione livello")) << e.osErrori.toStdString();
    EXPECT_EQ(LivelliMov("MovMagLivApp"),
              (QStringList{"1|M|BLU|1|1|3|3|10|30|30", "1|L|ROSSO|1|2|5|10|20|100|100",
                           "1|S|BLU|-|-|99|-|-|-|-"}));
    EXPECT_EQ(LivelliPrev(42), (QStringList{"S|0|-|4", "M|3|E|D", "L|10|E|D"}));
    EXPECT_EQ(RighePrev(42), (QStringList{"1|5|-|B"}));
    EXPECT_EQ(db->Conta("MovMagDett"), 0);
    EXPECT_EQ(db->Conta("MovMagDettApp"), 1);
    EXPECT_EQ(db->Conta("MovMagTes"), 1);
    EXPECT_EQ(db->Conta("LockGest", "Tipo = 'M'"), 1);
    EXPECT_EQ(StatoPrev(42), u"-");
}

// The first row fails (its staging key is taken): nothing was staged, so the header and its
// lock go; one log line for the row, the run stops.
TEST_P(CorrispettiviTest, ErroreSenzaRigheStadiate) {
    db->Inserisci("MovMagDettApp", R"(
        Anno | NumReg | RigLiv | Qta
        2026 | 1      | 11     | 99)");
    Converti(40);
    EXPECT_TRUE(esci);
    EXPECT_EQ(e.oiNumErrori, 1);
    EXPECT_TRUE(e.osErrori.contains(u"Evasione dei dettagli a Corrispettivo"));
    EXPECT_EQ(db->Conta("MovMagTes"), 0);
    EXPECT_EQ(db->Conta("LockGest", "Tipo = 'M'"), 0);
    EXPECT_EQ(RighePrev(40), (QStringList{"11|0|-|4", "12|-|-|4", "13|4|-|4", "14|0|-|4"}));
}

// The posting fails (the movement rows cannot be written): the failure is logged once, the
// quote stays open, the rows stay staged and the movement locked; the run stops.
TEST_P(CorrispettiviTest, PostingFallito) {
    db->Esegui(QStringLiteral("drop table MovMagDett"));
    Converti(40);
    EXPECT_TRUE(esci);
    EXPECT_EQ(e.oiNumErrori, 1) << e.osErrori.toStdString();
    EXPECT_EQ(StatoPrev(40), u"-");
    EXPECT_EQ(db->Conta("MovMagDettApp"), 2);
    EXPECT_EQ(db->Conta("MovMagTes"), 1);
    EXPECT_EQ(db->Conta("LockGest", "Tipo = 'M'"), 1);
}

// The empty header cannot be deleted (the database refuses): the header stays, but its lock
// does not stay behind with nobody to release it; one log line, the lock key emptied.
TEST_P(CorrispettiviTest, TestataNonCancellataRilasciaIlBlocco) {
    if (SuServer()) {
        db->Esegui(QStringLiteral(
            "create function rifiuta_canc() returns trigger language plpgsql as $$ begin "
            "raise exception 'cancellazione rifiutata'; end $$"));
        db->Esegui(
            QStringLiteral("create trigger NoCanc before delete on MovMagTes for each row "
                           "execute function rifiuta_canc()"));
    } else {
        db->Esegui(
            QStringLiteral("create trigger NoCanc before delete on MovMagTes begin "
                           "select raise(abort, 'cancellazione rifiutata'); end"));
    }
    Converti(41);
    EXPECT_EQ(e.oiNumErrori, 1) << e.osErrori.toStdString();
    EXPECT_TRUE(e.osErrori.contains(u"cancellazione rifiutata")) << e.osErrori.toStdString();
    EXPECT_EQ(db->Conta("MovMagTes"), 1);
    EXPECT_EQ(db->Conta("LockGest", "Tipo = 'M'"), 0);
    EXPECT_TRUE(lockMov.isEmpty());
}

// The movement's lock is taken over before the posting (an unlock utility, then another
// workstation, while the rows were staged): the posting state cannot be set on a lock that is
// not ours, so nothing is posted. One log line, the run stops, the rows stay staged, the quote
// open, the other's lock untouched.
TEST_P(CorrispettiviTest, BloccoPersoPrimaDelPosting) {
    if (SuServer()) {
        db->Esegui(QStringLiteral(
            "create function ruba_blocco() returns trigger language plpgsql as $$ begin "
            "update LockGest set Utente = 'luigi' where Tipo = 'M'; return new; end $$"));
        db->Esegui(
            QStringLiteral("create trigger Ruba after insert on MovMagDettApp for each row "
                           "execute function ruba_blocco()"));
    } else {
        db->Esegui(
            QStringLiteral("create trigger Ruba after insert on MovMagDettApp begin "
                           "update LockGest set Utente = 'luigi' where Tipo = 'M'; end"));
    }
    Converti(40);
    EXPECT_TRUE(esci);
    EXPECT_EQ(e.oiNumErrori, 1) << e.osErrori.toStdString();
    EXPECT_TRUE(
        e.osErrori.contains(u"Il movimento 2026/1 non è più bloccato da questa elaborazione"))
        << e.osErrori.toStdString();
    EXPECT_EQ(db->Conta("MovMagDett"), 0);
    EXPECT_EQ(db->Conta("MovMagDettApp"), 2);
    EXPECT_EQ(StatoPrev(40), u"-");
    EXPECT_EQ(db->Conta("LockGest", "Tipo = 'M' and Utente = 'luigi'"), 1);
}

}  // namespace
