// The stock progressives of a posted row, worked by hand (quantities 3 decimals, euro 2,
// lire 0, euro unit costs 4, lire unit costs 0). SQLite in Progressivi_test.cpp, PostgreSQL
// in Progressivi_pg_test.cpp; the other workstation of the two-process case is
// AiutoProgressivi.Esegui.
#pragma once

#include "AmbienteArticoli.h"
#include "common/AltraPostazione.h"
#include "common/NumeroErrore.h"
#include "common/ProvaAmbiente.h"
#include "company/ContestoAzienda.h"
#include "frame/StatoDb.h"
#include "stock/Progressivi.h"
#include "suite/db/AmbitoTrans.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <QThread>

namespace {

const QStringList kProg{QStringLiteral("Magazzino"),     QStringLiteral("Livello1"),
                        QStringLiteral("Livello2"),      QStringLiteral("QtaIniziale"),
                        QStringLiteral("ValIniziale"),   QStringLiteral("ValInizialeLire"),
                        QStringLiteral("QtaCarico"),     QStringLiteral("ValCarico"),
                        QStringLiteral("ValCaricoLire"), QStringLiteral("QtaScarico"),
                        QStringLiteral("ValScarico"),    QStringLiteral("ValScaricoLire"),
                        QStringLiteral("ValScaUC"),      QStringLiteral("ValScaUCLire"),
                        QStringLiteral("DataUltCarico"), QStringLiteral("DataUltScarico")};

struct Esito {
    double varGiacenza = -99;
    int16_t aggMedio = -99;
};

// One call for a warehouse, as the row posting makes it.
Esito Posta(AmbienteArticoli& a, const char* magazzino, bool scambia, const char* modo,
            bool livello = false) {
    a.Apri(livello);
    Esito e;
    QString prog;
    AggArticoliProg(a.az, QString::fromLatin1(magazzino), scambia, QString::fromLatin1(modo),
                    a.recs, a.tes, a.dett, livello ? QStringLiteral("L") : QStringLiteral("D"),
                    a.tab, prog, a.costi, e.varGiacenza, e.aggMedio);
    a.recs.ChiudiRs(prog);
    return e;
}

// ---- The other workstation: posts a load of 5 of ART1 into warehouse 01 in a transaction,
// says "DENTRO" and commits a moment later.
TEST(AiutoProgressivi, Esegui) {
    if (qEnvironmentVariable("EVASPRE_PROG_DB").isEmpty()) {
        GTEST_SKIP() << "only as the other process of the two-process tests";
    }
    MenuClientFinto host;
    GestConnessione conn;
    ContestoAzienda az;
    az.db = BaseDati(conn, conn.ApriDb(qEnvironmentVariable("EVASPRE_PROG_DB")));
    az.host = &host;
    az.giNumDecQta = 3;
    {
        AmbitoTrans ambito = az.db.IniziaTrans();
        GestRecordset recs;
        const QString tes = recs.ApriRs(
            az.db, {},
            QStringLiteral("Select MovMagTes.*,MagCausali.* from MovMagTes INNER JOIN MagCausali "
                           "ON MovMagTes.MagCausale = MagCausali.MagCausale"),
            false, kRsModificabile);
        const QString dett = recs.ApriRs(
            az.db, {},
            QStringLiteral("Select MovMagDettApp.*, Articoli.FlagLivLis from MovMagDettApp "
                           "Inner Join Articoli ON (MovMagDettApp.Articolo = Articoli.Articolo)"),
            false, kRsModificabile);
        StatoPosting().mdQtaAggMag = 5;
        StatoPosting().mdValEuro = 10;
        QString prog;
        double var = 0;
        int16_t medio = 0;
        AggArticoliProg(az, QStringLiteral("01"), false, QStringLiteral("A"), recs, tes, dett,
                        QStringLiteral("D"), QStringLiteral("MovMagDettApp"), prog, QString(), var,
                        medio);
        recs.ChiudiRs(prog);
        SegnalaRiga(QStringLiteral("DENTRO"));
        QThread::sleep(3);
        ambito.Conferma();
    }
    SegnalaRiga(QStringLiteral("CONFERMATO"));
}

class Progressivi : public ProvaAmbiente<AmbienteArticoli> {
protected:
    QStringList Prog(const QString& dove = QStringLiteral("1=1")) {
        return a->Valori(QStringLiteral("ArticoliProg"), kProg, dove);
    }
};

// A valued load into a new row, then its un-posting: every reversible field back at its start
// (0), the last-load date kept. The average load cost 20 / 10 = 2 (lire 38725 / 10 = 3872.5,
// 3873 at 0 decimals) values the 10 pieces at -20 / -38730 and is kept on the row.
TEST_P(Progressivi, CaricoEDisaggiornamento) {
    a->Causale({QStringLiteral("CarScar=C"), QStringLiteral("Segno=+"),
                QStringLiteral("AggMedioCar=S"), QStringLiteral("ValorizzScarico=c")});
    a->db.Inserisci(QStringLiteral("ArticoliCosti"), QStringLiteral(R"(
        Anno | Articolo | Livello1 | Livello2 | QtaMedioC | ValMedioC | ValMedioCLire
        2026 | ART1     | ~ç~      | ~ç~      | 10        | 20        | 38725)"));
    a->Riga(10, 50, 96814);
    const Esito e = Posta(*a, "01", false, "A");
    EXPECT_DOUBLE_EQ(e.varGiacenza, 10);
    EXPECT_EQ(e.aggMedio, 1);
    EXPECT_EQ(
        Prog(),
        QStringList{QStringLiteral("01|~ç~|~ç~|0|0|0|10|50|96814|0|0|0|-20|-38730|02/04/2026|-")});
    EXPECT_EQ(a->Valori(QStringLiteral("MovMagDettApp"),
                        {QStringLiteral("ValScarico"), QStringLiteral("ValScaricoLire")}),
              QStringList{QStringLiteral("2|3873")});

    a->db.Esegui(QStringLiteral("update MovMagTes set DataReg = '2026-03-01'"));
    const Esito d = Posta(*a, "01", false, "D");
    EXPECT_DOUBLE_EQ(d.varGiacenza, -10);
    EXPECT_EQ(d.aggMedio, -1);
    EXPECT_EQ(Prog(), QStringList{QStringLiteral("01|~ç~|~ç~|0|0|0|0|0|0|0|0|0|0|0|02/04/2026|-")});
}

// An unload of 2 (value 30 / 58088) from a stock of 8 opening (100 / 193627) + 5 - 1, valued
// by each rule: the average load cost, the weighted average, the last cost; a zero cost falls
// back on the opening average 100 / 8 = 12,5 (lire 24203,375 -> 24203); "N" values nothing.
TEST_P(Progressivi, ScaricoValorizzato) {
    struct Caso {
        const char* valorizza;
        const char*
            costi;  // QtaMedioC|ValMedioC|ValMedioCLire|MedioPonderale|MedioPonderaleLire|CostoUltimo|CostoUltimoLire
        double qtaIniziale;
        const char* scaUC;  // ValScaUC|ValScaUCLire|ValScarico of the row|its lire
    };
    const Caso casi[] = {
        {"C", "4|10|19363|0|0|0|0", 8, "5|9682|2,5|4841"},
        {"C", "0|0|0|0|0|0|0", 8, "25|48406|12,5|24203"},
        {"P", "0|0|0|3,5|6777|0|0", 8, "7|13554|3,5|6777"},
        {"U", "0|0|0|0|0|1,25|2420", 8, "2,5|4840|1,25|2420"},
        {"U", "0|0|0|0|0|0|0", 8, "25|48406|12,5|24203"},
        {"U", "0|0|0|0|0|0|0", 0, "0|0|0|0"},
        {"N", "4|10|19363|0|0|0|0", 8, "0|0|-|-"},
        // An empty code has no cost of its own and falls back on the opening average; only a
        // missing one (Null) values nothing.
        {"", "4|10|19363|0|0|0|0", 8, "25|48406|12,5|24203"},
        {nullptr, "4|10|19363|0|0|0|0", 8, "0|0|-|-"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.valorizza ? c.valorizza : "Null") + " " + c.costi);
        a->db.Esegui(QStringLiteral("delete from ArticoliProg"));
        a->db.Esegui(QStringLiteral("delete from ArticoliCosti"));
        a->db.Inserisci(QStringLiteral("ArticoliProg"),
                        QStringLiteral("Anno | Magazzino | Articolo | Livello1 | Livello2 | "
                                       "QtaIniziale | ValIniziale | ValInizialeLire | QtaCarico | "
                                       "QtaScarico | ValScarico | ValScaUC | ValScaUCLire\n"
                                       "2026 | 01 | ART1 | ~ç~ | ~ç~ | %1 | 100 | 193627 | 5 | 1 "
                                       "| 15 | 0 | 0")
                            .arg(c.qtaIniziale));
        const QStringList costi = QString::fromLatin1(c.costi).split(u'|');
        a->db.Inserisci(QStringLiteral("ArticoliCosti"),
                        QStringLiteral("Anno | Articolo | Livello1 | Livello2 | QtaMedioC | "
                                       "ValMedioC | ValMedioCLire | MedioPonderale | "
                                       "MedioPonderaleLire | CostoUltimo | CostoUltimoLire\n"
                                       "2026 | ART1 | ~ç~ | ~ç~ | ") +
                            costi.join(QStringLiteral(" | ")).replace(u',', u'.'));
        QStringList causale{QStringLiteral("CarScar=S"), QStringLiteral("Segno=+")};
        if (c.valorizza) {
            causale << QStringLiteral("ValorizzScarico=") + QLatin1String(c.valorizza);
        }
        a->Causale(causale);
        a->Riga(2, 30, 58088);
        const Esito e = Posta(*a, "01", false, "A");
        EXPECT_DOUBLE_EQ(e.varGiacenza, -2);
        EXPECT_EQ(e.aggMedio, 0);
        EXPECT_EQ(a->Valori(QStringLiteral("ArticoliProg"),
                            {QStringLiteral("QtaScarico"), QStringLiteral("ValScarico"),
                             QStringLiteral("ValScaricoLire"), QStringLiteral("DataUltScarico")}),
                  QStringList{QStringLiteral("3|45|58088|02/04/2026")});
        const QStringList atteso = QString::fromLatin1(c.scaUC).split(u'|');
        EXPECT_EQ(a->Valori(QStringLiteral("ArticoliProg"),
                            {QStringLiteral("ValScaUC"), QStringLiteral("ValScaUCLire")}),
                  QStringList{atteso.mid(0, 2).join(u'|')});
        EXPECT_EQ(a->Valori(QStringLiteral("MovMagDettApp"),
                            {QStringLiteral("ValScarico"), QStringLiteral("ValScaricoLire")}),
                  QStringList{atteso.mid(2, 2).join(u'|')});
    }
}

// An unload valued at the weighted average (3,5 / 6777) posted then taken back: every
// reversible field back at its start, the last-unload date kept.
TEST_P(Progressivi, ScaricoEDisaggiornamento) {
    a->Causale({QStringLiteral("CarScar=S"), QStringLiteral("Segno=+"),
                QStringLiteral("ValorizzScarico=P")});
    a->db.Inserisci(QStringLiteral("ArticoliProg"), QStringLiteral(R"(
        Anno | Magazzino | Articolo | Livello1 | Livello2 | QtaIniziale | ValIniziale | ValInizialeLire | QtaCarico | ValCarico | ValCaricoLire | QtaScarico | ValScarico | ValScaricoLire | ValScaUC | ValScaUCLire
        2026 | 01        | ART1     | ~ç~      | ~ç~      | 8           | 100         | 193627          | 5         | 60        | 116176        | 1          | 15         | 29044          | 3        | 5809)"));
    a->db.Inserisci(QStringLiteral("ArticoliCosti"), QStringLiteral(R"(
        Anno | Articolo | Livello1 | Livello2 | MedioPonderale | MedioPonderaleLire
        2026 | ART1     | ~ç~      | ~ç~      | 3.5            | 6777)"));
    const QStringList prima = Prog();
    a->Riga(2, 30, 58088);
    EXPECT_DOUBLE_EQ(Posta(*a, "01", false, "A").varGiacenza, -2);
    EXPECT_EQ(Prog(), QStringList{QStringLiteral(
                          "01|~ç~|~ç~|8|100|193627|5|60|116176|3|45|87132|10|19363|-|02/04/2026")});
    a->db.Esegui(QStringLiteral("update ArticoliCosti set MedioPonderale = 9"));
    EXPECT_DOUBLE_EQ(Posta(*a, "01", false, "D").varGiacenza, 2);
    EXPECT_EQ(Prog(), QStringList{prima.value(0).replace(QStringLiteral("|-|-"),
                                                         QStringLiteral("|-|02/04/2026"))});
}

// A load with Segno "-" takes off the loads and its valuation adds to ValScaUC; the last-load
// date only moves forward (an empty one takes the movement's).
TEST_P(Progressivi, CaricoNegativoEDate) {
    a->Causale({QStringLiteral("CarScar=C"), QStringLiteral("Segno=-"),
                QStringLiteral("ValorizzScarico=U"), QStringLiteral("AggMedioCar=s")});
    a->db.Inserisci(QStringLiteral("ArticoliProg"), QStringLiteral(R"(
        Anno | Magazzino | Articolo | Livello1 | Livello2 | QtaIniziale | QtaCarico | ValCarico | ValCaricoLire | QtaScarico | DataUltCarico
        2026 | 01        | ART1     | ~ç~      | ~ç~      | 0           | 7         | 70        | 135539        | 0          | 2026-05-01)"));
    a->db.Inserisci(QStringLiteral("ArticoliCosti"), QStringLiteral(R"(
        Anno | Articolo | Livello1 | Livello2 | CostoUltimo | CostoUltimoLire
        2026 | ART1     | ~ç~      | ~ç~      | 10          | 19363)"));
    a->Riga(3, 30, 58088);
    const Esito e = Posta(*a, "01", false, "A");
    EXPECT_DOUBLE_EQ(e.varGiacenza, -3);
    EXPECT_EQ(e.aggMedio, -1);
    EXPECT_EQ(
        Prog(),
        QStringList{QStringLiteral("01|~ç~|~ç~|0|-|-|4|40|77451|0|-|-|30|58089|01/05/2026|-")});
}

// A transfer: the source warehouse unloads, the destination (codes swapped) loads, each a new
// row with its own change of stock.
TEST_P(Progressivi, Trasferimento) {
    a->Causale({QStringLiteral("CarScar=S"), QStringLiteral("Prov=M"), QStringLiteral("Dest=M")});
    a->Riga(4, 40, 77451);
    EXPECT_DOUBLE_EQ(Posta(*a, "01", false, "A").varGiacenza, -4);
    EXPECT_DOUBLE_EQ(Posta(*a, "02", true, "A").varGiacenza, 4);
    EXPECT_EQ(Prog(),
              (QStringList{QStringLiteral("01|~ç~|~ç~|0|0|0|0|0|0|4|40|77451|0|0|-|02/04/2026"),
                           QStringLiteral("02|~ç~|~ç~|0|0|0|4|40|77451|0|0|0|0|0|02/04/2026|-")}));
}

// Opening values replace the opening stock (40 / 360 / 697057 saved for the cost update):
// posted with 50 and then with 4 they leave 4; un-posting writes them again. With n > 0 only
// the numbered opening value is set.
TEST_P(Progressivi, ValoriIniziali) {
    a->Causale({QStringLiteral("CarScar=C"), QStringLiteral("TipoMov=v"),
                QStringLiteral("AggMedioCar=S"), QStringLiteral("QualeProgrQta=0")});
    a->db.Inserisci(QStringLiteral("ArticoliProg"), QStringLiteral(R"(
        Anno | Magazzino | Articolo | Livello1 | Livello2 | QtaIniziale | ValIniziale | ValInizialeLire | QtaCarico | QtaScarico
        2026 | 01        | ART1     | ~ç~      | ~ç~      | 40          | 360         | 697057          | 2         | 1)"));
    a->Riga(50, 500, 968135);
    const Esito e = Posta(*a, "01", false, "A");
    EXPECT_DOUBLE_EQ(e.varGiacenza, 10);
    EXPECT_EQ(e.aggMedio, 1);
    EXPECT_DOUBLE_EQ(StatoPosting().mdQtaInizialePrec, 40);
    EXPECT_DOUBLE_EQ(StatoPosting().mdValInizialePrec, 360);
    EXPECT_DOUBLE_EQ(StatoPosting().mdValInizialeLirePrec, 697057);
    a->Riga(4, 40, 77451);
    EXPECT_DOUBLE_EQ(Posta(*a, "01", false, "A").varGiacenza, -46);
    EXPECT_DOUBLE_EQ(Posta(*a, "01", false, "D").varGiacenza, 0);
    EXPECT_EQ(Prog(),
              QStringList{QStringLiteral("01|~ç~|~ç~|4|40|77451|2|-|-|1|-|-|-|-|02/04/2026|-")});

    a->Causale({QStringLiteral("CarScar=C"), QStringLiteral("TipoMov=V"),
                QStringLiteral("QualeProgrQta=3")});
    a->Riga(6, 60, 116176);
    EXPECT_DOUBLE_EQ(Posta(*a, "01", false, "A").varGiacenza, 0);
    EXPECT_EQ(a->Valori(QStringLiteral("ArticoliProg"),
                        {QStringLiteral("QtaIniziale"), QStringLiteral("ProgrQtaIniz3"),
                         QStringLiteral("ProgrQta3")}),
              QStringList{QStringLiteral("4|6|-")});
}

// Numbered progressives: a count-only reason ("N") moves only its progressive, in the
// direction its codes give, and un-posting takes it back; a number beyond the table's is
// refused before anything is written.
TEST_P(Progressivi, ProgressiviNumerati) {
    struct Caso {
        const char* carScar;
        const char* segno;
        const char* prov;
        double atteso;  // ProgrQta2 after posting 3
    };
    const Caso casi[] = {
        {"N", "+", "M", -3}, {"N", "-", "M", 3}, {"N", "+", "", 3},   {"N", "-", "", -3},
        {"C", "+", "", 3},   {"C", "-", "", -3}, {"S", "+", "M", -3}, {"S", "-", "M", 3},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.carScar) + c.segno + c.prov);
        a->db.Esegui(QStringLiteral("delete from ArticoliProg"));
        a->Causale({QStringLiteral("CarScar=") + QLatin1String(c.carScar),
                    QStringLiteral("Segno=") + QLatin1String(c.segno),
                    QStringLiteral("Prov=") + QLatin1String(c.prov),
                    QStringLiteral("QualeProgrQta=2")});
        a->Riga(3, 30, 58088);
        const Esito e = Posta(*a, "01", false, "A");
        EXPECT_DOUBLE_EQ(
            a->db.Valore(QStringLiteral("select ProgrQta2 from ArticoliProg")).numero(), c.atteso);
        if (QLatin1String(c.carScar) == QLatin1String("N")) {
            EXPECT_DOUBLE_EQ(e.varGiacenza, 0);
            EXPECT_EQ(Prog(), QStringList{QStringLiteral("01|~ç~|~ç~|0|0|0|0|0|0|0|0|0|0|0|-|-")});
        }
        Posta(*a, "01", false, "D");
        EXPECT_DOUBLE_EQ(
            a->db.Valore(QStringLiteral("select ProgrQta2 from ArticoliProg")).numero(), 0);
    }

    a->db.Esegui(QStringLiteral("delete from ArticoliProg"));
    a->Causale({QStringLiteral("CarScar=C"), QStringLiteral("QualeProgrQta=11")});
    EXPECT_EQ(NumeroErrore([&] { Posta(*a, "01", false, "A"); }), ErrDriver);
    EXPECT_EQ(a->db.Conta(QStringLiteral("ArticoliProg")), 0);
}

// Level rows: with level management a level row keeps its own pair, a detail row the
// placeholders; without it a level row is looked up and created under the placeholders, so
// its key never gets a second row. Un-posting a row that has no progressive row does nothing.
TEST_P(Progressivi, LivelliERigaAssente) {
    a->Causale({QStringLiteral("CarScar=c")});
    a->RigaLivello(QStringLiteral("M"), QStringLiteral("Rosso"), 2, 20, 38725);
    Posta(*a, "01", false, "A", true);
    a->Riga(1, 10, 19363);
    Posta(*a, "01", false, "A");
    a->host.parametri[QStringLiteral("Mag.GesTaglie")] = QStringLiteral("N");
    a->RigaLivello(QStringLiteral("L"), QStringLiteral("Blu"), 5, 50, 96814);
    Posta(*a, "01", false, "A", true);
    Posta(*a, "01", false, "A", true);
    EXPECT_EQ(a->Valori(QStringLiteral("ArticoliProg"),
                        {QStringLiteral("Articolo"), QStringLiteral("Livello1"),
                         QStringLiteral("Livello2"), QStringLiteral("QtaCarico")}),
              (QStringList{QStringLiteral("ART1|~ç~|~ç~|1"), QStringLiteral("ART2|M|Rosso|2"),
                           QStringLiteral("ART2|~ç~|~ç~|10")}));

    a->db.Esegui(QStringLiteral("delete from ArticoliProg"));
    const Esito e = Posta(*a, "01", false, "D");
    EXPECT_DOUBLE_EQ(e.varGiacenza, -99);
    EXPECT_EQ(e.aggMedio, 0);
    EXPECT_EQ(a->db.Conta(QStringLiteral("ArticoliProg")), 0);
}

// The habitual supplier: a supplier movement writes the movement's account into the article
// when "Mag.AggForArt" is "S", un-posting too; a movement with no supplier does not.
TEST_P(Progressivi, FornitoreAbituale) {
    a->Riga(1, 10, 19363);
    a->Causale({QStringLiteral("CarScar=C"), QStringLiteral("Prov=F")});
    Posta(*a, "01", false, "A");
    EXPECT_EQ(a->Valori(QStringLiteral("Articoli"), {QStringLiteral("GruppoForAb")},
                        QStringLiteral("Articolo = 'ART1'")),
              QStringList{QStringLiteral("-")});
    a->host.parametri[QStringLiteral("Mag.AggForArt")] = QStringLiteral("s");
    Posta(*a, "01", false, "D");
    EXPECT_EQ(a->Valori(QStringLiteral("Articoli"),
                        {QStringLiteral("GruppoForAb"), QStringLiteral("MastroForAb"),
                         QStringLiteral("ContoForAb")},
                        QStringLiteral("Articolo = 'ART1'")),
              QStringList{QStringLiteral("20|01|000007")});
    a->db.Esegui(QStringLiteral("update Articoli set GruppoForAb = NULL"));
    a->Causale({QStringLiteral("CarScar=C"), QStringLiteral("Dest=M")});
    Posta(*a, "01", false, "A");
    EXPECT_EQ(a->Valori(QStringLiteral("Articoli"), {QStringLiteral("GruppoForAb")},
                        QStringLiteral("Articolo = 'ART1'")),
              QStringList{QStringLiteral("-")});
}

// Two workstations post a load of the same article into the same warehouse at once: both
// loads count.
TEST_P(Progressivi, DuePostazioniStessoArticolo) {
    a->Causale({QStringLiteral("CarScar=C")});
    a->Riga(10, 100, 193627);
    AltraPostazione luigi(QStringLiteral("AiutoProgressivi.Esegui"),
                          {{QStringLiteral("EVASPRE_PROG_DB"), a->db.Nome()}});
    ASSERT_TRUE(luigi.Attendi("DENTRO"));
    {
        AmbitoTrans ambito = UtilDbase::IniziaTrans(a->db.Conn());
        Posta(*a, "01", false, "A");
        ambito.Conferma();
    }
    EXPECT_TRUE(luigi.Attendi("CONFERMATO"));
    luigi.Termina();
    EXPECT_EQ(a->Valori(QStringLiteral("ArticoliProg"),
                        {QStringLiteral("QtaCarico"), QStringLiteral("ValCarico")}),
              QStringList{QStringLiteral("15|110")});
}

}  // namespace
