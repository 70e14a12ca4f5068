#pragma once
// The footer from the expenses to the totals, on both engines: expense amounts and their
// bounds, stamp-duty rows, the payment discount, the VAT with its settlement, the
// apportionment of expenses, the gifts and the document totals. SQLite in Totali_test.cpp,
// PostgreSQL in Totali_pg_test.cpp. Every figure is worked out by hand in the comments (two
// decimals).

#include "AmbientePiede.h"
#include "company/ContestoAzienda.h"

#include <vector>

namespace {

class PiedeTotali : public ProvaMotore {};

Currency Euro(const char* testo) {
    return *Currency::daTesto(QString::fromLatin1(testo));
}

// Expense codes: a percentage, a weight, a fixed charge, one whose VAT is apportioned, the
// stamp duty and the bank charge (kind "R": a fixed amount in the footer).
void CreaSpese(AmbientePiede& a) {
    a.db.Inserisci(QStringLiteral("Spese"), QStringLiteral(R"(
        Spesa | TipoAddebito | AddebitoIva | RifStampa | SoggScontoPagam | Gruppo | Mastro | Conto | ImportoLire | ImportoMin | ImportoMax
        PRC   | P            | N           | TR        | N               | 07     | 01     | 1     | 0           | 0          | 0
        PES   | s            | N           | TR        | N               | 07     | 01     | 2     | 0           | 0          | 0
        FIX   | F            | N           | IMB       | N               | 07     | 01     | 3     | 0           | 0          | 0
        RIP   | F            | r           | TR        | N               | 07     | 02     | 1     | 0           | 0          | 0
        BOL   | T            | N           | BOL       | N               | 07     | 09     | 15    | 0,5         | 1          | 100
        INC   | R            | N           | INC       | N               | 07     | 03     | 1     | 0           | 0          | 0)"));
}

// One goods row per line: "VAT code:value[:flag for the payment discount]".
void Merci(AmbientePiede& a, const QStringList& righe) {
    QString testo = QStringLiteral(
        "RigDet | TipoRiga | Omaggio | Iva | FlScontoPag | Qta | ValUnitario | ValTotale");
    int n = 0;
    for (const QString& r : righe) {
        const QStringList p = r.split(u':');
        testo += QStringLiteral("\n%1 | A | N | %2 | %3 | 1 | %4 | %4")
                     .arg(++n)
                     .arg(p[0], p.size() > 2 ? p[2] : QStringLiteral("N"), p[1]);
    }
    a.Righe(testo);
}

TEST_P(PiedeTotali, ImportoDelleSpese) {
    struct Caso {
        const char* nome;
        const char* spesa;
        const char* merce;  // the net goods total G, one row at 22 %
        const char* importo;
        const char* minimo;
        const char* massimo;
        const char* atteso;
        bool perc;  // kept by row in ogSpesePerc
    };
    const Caso casi[] = {
        // 800 x 2,5 %.
        {"Percentuale", "PRC", "800", "NULL", "0", "0", "20", true},
        {"PercentualeMassimo", "PRC", "800", "NULL", "0", "15", "15", true},
        {"PercentualeMinimo", "PRC", "800", "NULL", "25", "0", "25", true},
        // The minimum comes last.
        {"PercentualeMinimoSopraMassimo", "PRC", "800", "NULL", "25", "15", "25", true},
        {"PercentualeSuMerceNegativa", "PRC", "-800", "NULL", "5", "0", "5", true},
        // Weight 12,5 x 0,80.
        {"Peso", "PES", "800", "0,8", "0", "0", "10", true},
        {"PesoMassimo", "PES", "800", "0,8", "0", "8", "8", true},
        // A fixed charge applies while G lies within its bounds, the ends included.
        {"FissaSottoIlMinimo", "FIX", "99,99", "15", "100", "500", "0", false},
        {"FissaAlMinimo", "FIX", "100", "15", "100", "500", "15", false},
        {"FissaAlMassimo", "FIX", "500", "15", "100", "500", "15", false},
        {"FissaSopraIlMassimo", "FIX", "500,01", "15", "100", "500", "0", false},
        // Only a minimum: up to it; only a maximum: from it.
        {"FissaSoloMinimo", "FIX", "100", "15", "100", "0", "15", false},
        {"FissaSoloMinimoSopra", "FIX", "100,01", "15", "100", "0", "0", false},
        {"FissaSoloMassimoSotto", "FIX", "499,99", "15", "0", "500", "0", false},
        {"FissaSoloMassimo", "FIX", "500", "15", "0", "500", "15", false},
        {"FissaSenzaLimiti", "FIX", "1", "15", "-1", "0", "15", false},
        // The bank charge (kind "R") is a fixed charge too.
        {"SpeseIncasso", "INC", "1", "2", "0", "0", "2", false},
    };
    AmbientePiede a(GetParam());
    CreaSpese(a);
    a.Testata(QStringLiteral("Peso = 12.5"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        a.db.Esegui(QStringLiteral("delete from FatDett"));
        a.db.Esegui(QStringLiteral("delete from FatSpese"));
        Merci(a, {QStringLiteral("22:") + QLatin1String(c.merce)});
        a.RigheSpese(QStringLiteral("Riga | Spesa | Iva | Percentuale | Importo | ImportoMin | "
                                    "ImportoMax\n7 | %1 | 22 | 2,5 | %2 | %3 | %4")
                         .arg(QLatin1String(c.spesa), QLatin1String(c.importo),
                              QLatin1String(c.minimo), QLatin1String(c.massimo)));
        a.Calcola();
        ASSERT_FALSE(a.calc.obFallito) << a.calc.osErrori.toStdString();
        const Currency atteso = Euro(c.atteso);
        EXPECT_EQ(a.calc.odTotSpese, atteso);
        const scIva& iva = a.calc.ogIve().ogIva(QStringLiteral("22"));
        EXPECT_EQ(iva.odSValSpese, atteso);
        // Booked on the code's account, on its sub-line without cost centre and competence;
        // a charge that does not apply still makes them.
        const QString conto =
            QStringLiteral("0701") + QString::number(c.spesa == QLatin1String("PRC")   ? 1
                                                     : c.spesa == QLatin1String("PES") ? 2
                                                                                       : 3);
        if (QLatin1String(c.spesa) != u"INC") {
            EXPECT_EQ(iva.ogControp(conto).odSValSpese, atteso);
            EXPECT_EQ(iva.ogCdcComp(conto, QString(), QString()).odSValSpese, atteso);
        }
        bool esiste = false;
        a.calc.ogSpesePerc().Funzione31(QStringLiteral("7"), esiste);
        EXPECT_EQ(esiste, c.perc);
        // The taxable amount holds goods and expense: VAT at 22 % on both.
        EXPECT_EQ(a.calc.odTotImponibile, Euro(c.merce) + atteso);
    }
}

// The row's own charge kind, when it has one, tells a stamp-duty row; else the code's. Stamp
// rows charge nothing; with payment by bills of exchange (kind "3") they give the stamp
// parameters.
TEST_P(PiedeTotali, RigheDiBollo) {
    struct Caso {
        const char* nome;
        const char* spesa;
        const char* tipoRiga;
        const char* pagamento;
        bool bollo;
        const char* spese;
    };
    const Caso casi[] = {
        {"BolloDalCodice", "BOL", "NULL", "TR60", true, "0"},
        {"BolloDallaRiga", "INC", "t", "TR60", true, "0"},
        {"BolloSenzaTratte", "BOL", "NULL", "RB30", false, "0"},
        // A kind of its own other than "T": the row is a charge like any other.
        {"RigaNonBollo", "BOL", "F", "TR60", false, "2"},
    };
    AmbientePiede a(GetParam());
    CreaSpese(a);
    Merci(a, {QStringLiteral("22:100")});
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        a.db.Esegui(QStringLiteral("delete from FatSpese"));
        a.Testata(QStringLiteral("Pagamento = '%1'").arg(QLatin1String(c.pagamento)));
        a.RigheSpese(QStringLiteral("Riga | Spesa | TipoAddebito | Iva | Percentuale | Importo\n"
                                    "1 | %1 | %2 | E15 | 0,5 | 2")
                         .arg(QLatin1String(c.spesa), QLatin1String(c.tipoRiga)));
        a.Calcola();
        ASSERT_FALSE(a.calc.obFallito) << a.calc.osErrori.toStdString();
        const ParametriBolli& b = a.calc.Lavoro().bolli;
        EXPECT_EQ(b.daSpesa, c.bollo);
        EXPECT_EQ(a.calc.odTotSpese, Euro(c.spese));
        if (c.bollo) {
            EXPECT_TRUE(b.presenti);
            EXPECT_EQ(b.iva, u"E15");
            EXPECT_EQ(b.perc, Euro("0,5"));
            if (QLatin1String(c.spesa) == u"BOL") {
                EXPECT_EQ(b.conto, u"070915");
                EXPECT_EQ(a.calc.osMastroBol, u"09");
                EXPECT_EQ(b.arrotonda, Euro("0,5"));
                EXPECT_EQ(b.modoArrotonda, u"5");  // "N" handed on as "5"
                EXPECT_DOUBLE_EQ(b.minimo, 1);
                EXPECT_DOUBLE_EQ(b.massimo, 100);
            }
            EXPECT_FALSE(a.calc.ogIve().obEsiste(QStringLiteral("E15")));
        }
    }
}

// Pension-fund rows are never read here; the withholding-tax calculation counts only the rows
// subject to it.
TEST_P(PiedeTotali, RigheEscluse) {
    AmbientePiede a(GetParam());
    CreaSpese(a);
    a.Righe(QStringLiteral(R"(
        RigDet | TipoRiga | Omaggio | SoggRitAcc | Iva | Qta | ValUnitario | ValTotale
        1      | A        | N       | S          | 22  | 1   | 100         | 100)"));
    a.RigheSpese(QStringLiteral(R"(
        Riga | Spesa | Iva | Importo | SoggRitAcc | CassaPrev
        1    | FIX   | 22  | 5       | S          | S
        2    | FIX   | 22  | 7       | N          | N
        3    | FIX   | 22  | 11      | S          | N)"));
    a.Calcola();
    EXPECT_EQ(a.calc.odTotSpese, Euro("18"));
    // Both charges print under one reference: one entry with their sum.
    Currency imballo;
    a.calc.ogSpese().Funzione23(QStringLiteral("IMB"), true, imballo);
    EXPECT_EQ(imballo, Euro("18"));
    EXPECT_EQ(a.calc.ogSpese().Voci().size(), 1U);
    int16_t anno = 2026;
    int32_t numero = 1;
    a.calc.CalcPiedeFat(anno, numero, true, -1, std::nullopt);
    EXPECT_EQ(a.calc.odTotSpese, Euro("11"));
}

// Expenses and the payment discount of 2 %: discounted on the row when the document applies it
// row by row (15 x 0,98 = 14,70), otherwise the base of the footer's discount (0,30).
TEST_P(PiedeTotali, ScontoPagamentoSulleSpese) {
    struct Caso {
        const char* nome;
        const char* testata;
        const char* soggetta;
        const char* spese;      // odSValSpese of the line
        const char* perSconto;  // odSValSpesePerSco
        const char* sconto;     // odScoPagamSpese
        const char* totSpese;
    };
    const Caso casi[] = {
        {"SuDettaglio", "ScontoPag = '2', ScoPagSuDett = 'S'", "S", "14,7", "0", "0", "14,7"},
        {"NelPiede", "ScontoPag = '2', ScoPagSuDett = 'N'", "S", "0", "15", "0,3", "15"},
        {"SenzaSconto", "ScontoPag = NULL, ScoPagSuDett = 'N'", "S", "15", "0", "0", "15"},
        {"SpesaNonSoggetta", "ScontoPag = '2', ScoPagSuDett = 'N'", "N", "15", "0", "0", "15"},
    };
    AmbientePiede a(GetParam());
    CreaSpese(a);
    Merci(a, {QStringLiteral("22:100")});
    a.RigheSpese(QStringLiteral("Riga | Spesa | Iva | Importo\n1 | FIX | 22 | 15"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        a.Testata(QLatin1String(c.testata));
        a.db.Esegui(QStringLiteral("update Spese set SoggScontoPagam = '%1' where Spesa = 'FIX'")
                        .arg(QLatin1String(c.soggetta)));
        a.Calcola();
        const scIva& iva = a.calc.ogIve().ogIva(QStringLiteral("22"));
        EXPECT_EQ(iva.odSValSpese, Euro(c.spese));
        EXPECT_EQ(iva.odSValSpesePerSco, Euro(c.perSconto));
        EXPECT_EQ(iva.odScoPagamSpese, Euro(c.sconto));
        EXPECT_EQ(iva.ogControp(QStringLiteral("07013")).odScoPagamSpese, Euro(c.sconto));
        EXPECT_EQ(a.calc.odTotSpese, Euro(c.totSpese));
        Currency imballo;
        a.calc.ogSpese().Funzione23(QStringLiteral("IMB"), true, imballo);
        EXPECT_EQ(imballo, Euro(c.totSpese));
        // Goods 100 plus the expense less its discount.
        EXPECT_EQ(a.calc.odTotImponibile, Euro("100") + Euro(c.totSpese) - Euro(c.sconto));
    }
}

// The same row-by-row discount when the invoice's database is the calculator's context's and
// no primary connection is open: whether the header has ScoPagSuDett is asked of that
// database. 15 x 0,98 = 14,70 on the row, nothing left for the footer's discount.
TEST_P(PiedeTotali, ScontoPagamentoSulleSpeseSulDatabaseDelContesto) {
    GlobaleProva<std::unique_ptr<GestConnessione>> nessunaPrimaria(gConn, nullptr);
    AmbientePiede a(GetParam(), false);
    CreaSpese(a);
    Merci(a, {QStringLiteral("22:100")});
    a.RigheSpese(QStringLiteral("Riga | Spesa | Iva | Importo\n1 | FIX | 22 | 15"));
    a.Testata(QStringLiteral("ScontoPag = '2', ScoPagSuDett = 'S'"));
    a.db.Esegui(QStringLiteral("update Spese set SoggScontoPagam = 'S' where Spesa = 'FIX'"));
    a.Calcola();
    const scIva& iva = a.calc.ogIve().ogIva(QStringLiteral("22"));
    EXPECT_EQ(iva.odSValSpese, Euro("14,7"));
    EXPECT_EQ(iva.odScoPagamSpese, Euro("0"));
    EXPECT_EQ(a.calc.odTotSpese, Euro("14,7"));
    EXPECT_EQ(a.calc.odTotImponibile, Euro("114,7"));
}

// The payment discount on goods and gifts: each value discounted and rounded on its own.
TEST_P(PiedeTotali, ScontoPagamentoSulleMerci) {
    AmbientePiede a(GetParam());
    a.Testata(QStringLiteral("ScontoPag = '3'"));
    a.Righe(QStringLiteral(R"(
        RigDet | TipoRiga | Omaggio | FlScontoPag | Iva | GruppoVen | Qta | ValUnitario | ValTotale
        1      | A        | N       | S           | 22  | A         | 1   | 33,33       | 33,33
        2      | A        | I       | S           | 22  | B         | 1   | 10          | 10
        3      | A        | N       | N           | 22  | B         | 1   | 50          | 50
        4      | A        | I       | S           | 10  | A         | 1   | 20          | 20)"));
    a.Calcola();
    ASSERT_FALSE(a.calc.obFallito) << a.calc.osErrori.toStdString();
    EXPECT_TRUE(a.calc.obApplScontoPag);
    const scIva& iva = a.calc.ogIve().ogIva(QStringLiteral("22"));
    // 33,33 x 0,97 = 32,3301, rounded 32,33: the discount is 1,00. The gift: 10 - 9,70.
    EXPECT_EQ(iva.odScoPagam, Euro("1"));
    EXPECT_EQ(iva.odScoPagamOmaggio, Euro("0,3"));
    EXPECT_EQ(iva.ogControp(QStringLiteral("A")).odScoPagam, Euro("1"));
    EXPECT_EQ(iva.ogControp(QStringLiteral("B")).odScoPagamOmaggio, Euro("0,3"));
    EXPECT_EQ(iva.odBaseScoPagam, Euro("43,33"));
    EXPECT_EQ(iva.odTotScoPagam, Euro("1,3"));
    // 32,33 + 9,70 + 50.
    EXPECT_EQ(iva.odImpon, Euro("92,03"));
    // A line whose goods base is 0 gives no discount, its gifts' neither.
    EXPECT_EQ(a.calc.ogIve().ogIva(QStringLiteral("10")).odScoPagamOmaggio, Currency());
}

TEST_P(PiedeTotali, IvaDellaRiga) {
    struct Caso {
        const char* nome;
        const char* iva;
        const char* ivati;
        const char* valore;
        const char* impon;
        const char* impos;
        bool forzato;
        bool arrotIvaSu = false;
    };
    const Caso casi[] = {
        {"SenzaIva", "22", "N", "100", "100", "22", false},
        {"Ivato", "22", "S", "122", "100", "22", false},
        // 50,05 / 1,22 = 41,0246 -> 41,02, VAT 9,03; 22 % of 41,02 is 9,02.
        {"IvatoForzato", "22", "S", "50,05", "41,02", "9,03", true},
        // 10,12 / 1,22 = 8,2951 -> 8,30, but 8,30 + 1,83 > 10,12: truncated to 8,29.
        {"IvatoTroncato", "22", "S", "10,12", "8,29", "1,83", true},
        // VAT rounded upward: 10,01 x 22 % = 2,2022 -> 2,21.
        {"ArrotondamentoInSu", "22", "N", "10,01", "10,01", "2,21", false, true},
        {"IvatoInSu", "22", "S", "10,12", "8,29", "1,83", false, true},
        {"Esente", "E15", "S", "100", "100", "0", false},
    };
    AmbientePiede a(GetParam());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        a.db.Esegui(QStringLiteral("delete from FatDett"));
        Merci(a, {QLatin1String(c.iva) + u':' + QLatin1String(c.valore)});
        a.Testata(QStringLiteral("PrezziIvati = '%1'").arg(QLatin1String(c.ivati)));
        a.ctx.az.gsArrotIvaEuro = c.arrotIvaSu ? QStringLiteral("S") : QStringLiteral("N");
        a.Calcola();
        const scIva& iva = a.calc.ogIve().ogIva(QLatin1String(c.iva));
        EXPECT_EQ(iva.odImpon, Euro(c.impon));
        EXPECT_EQ(iva.odImpos, Euro(c.impos));
        EXPECT_EQ(iva.odTotImpoImpos, Euro(c.impon) + Euro(c.impos));
        EXPECT_EQ(iva.obForzato, c.forzato);
        EXPECT_EQ(a.calc.odTotIva, Euro(c.impos));
        const bool esente = QLatin1String(c.iva) != u"22";
        EXPECT_EQ(a.calc.odTotImponibile, esente ? Currency() : Euro(c.impon));
        EXPECT_EQ(a.calc.odTotEsente, esente ? Euro(c.impon) : Currency());
        EXPECT_EQ(a.calc.odTotFattura, Euro(c.impon) + Euro(c.impos));
    }
}

// The accounts of a line add up to it: the last account, and the first of its sub-lines that
// can, take the difference of their rounded VAT (22 %, prices without VAT).
TEST_P(PiedeTotali, QuadraturaDeiConti) {
    struct Caso {
        const char* nome;
        // "account:cost centre:value" rows
        QStringList righe;
        const char* impos;          // of the line
        QStringList imposti;        // VAT of the accounts, in order
        QStringList impostiUltimo;  // VAT of the last account's sub-lines, in order
    };
    const std::vector<Caso> casi = {
        // 0,14 -> 0,0308 -> 0,03; each account 0,07 -> 0,0154 -> 0,02.
        {"DueConti", {"A::0,07", "B::0,07"}, "0,03", {"0,02", "0,01"}, {"0,01"}},
        // 0,23 -> 0,05; accounts 0,02 + 0,02 + (0 + 0,02): the first sub-line of C cannot
        // take 0,01, the second can.
        {"SaltaUnSottoconto",
         {"A::0,07", "B::0,07", "C:X:0,02", "C:Y:0,07"},
         "0,05",
         {"0,02", "0,02", "0,01"},
         {"0", "0,01"}},
        // 0,15 -> 0,03; accounts 0,02 + 0,02 + 0: C goes below zero.
        {"SottoZero",
         {"A::0,07", "B::0,07", "C::0,01"},
         "0,03",
         {"0,02", "0,02", "-0,01"},
         {"-0,01"}},
    };
    AmbientePiede a(GetParam());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        a.db.Esegui(QStringLiteral("delete from FatDett"));
        QString testo = QStringLiteral(
            "RigDet | TipoRiga | Omaggio | Iva | GruppoVen | "
            "CentroDiCosto | Qta | ValUnitario | ValTotale");
        int n = 0;
        for (const QString& r : c.righe) {
            const QStringList p = r.split(u':');
            testo += QStringLiteral("\n%1 | A | N | 22 | %2 | %3 | 1 | %4 | %4")
                         .arg(++n)
                         .arg(p[0], p[1].isEmpty() ? QStringLiteral("NULL") : p[1], p[2]);
        }
        a.Righe(testo);
        a.Calcola();
        const scIva& iva = a.calc.ogIve().ogIva(QStringLiteral("22"));
        EXPECT_EQ(iva.odImpos, Euro(c.impos));
        QStringList imposti;
        for (const scControP& cp : iva.ocCollControPte) {
            imposti << cp.odImpos.testo();
        }
        EXPECT_EQ(imposti, c.imposti);
        QStringList sotto;
        for (const scControPCDCComp& s :
             iva.ocCollControPte[iva.ocCollControPte.Conta() - 1].ocCdcCompetenza) {
            sotto << s.odImpos.testo();
        }
        EXPECT_EQ(sotto, c.impostiUltimo);
    }
}

TEST_P(PiedeTotali, RipartizioneDelleSpese) {
    struct Caso {
        const char* nome;
        const char* ivati;
        QStringList merci;  // "VAT code:value"
        const char* spesa;  // the apportioned expense
        QStringList quote;  // "VAT code:incidence:expenses received", in summary order
        const char* imponibile;
        const char* esente;
        const char* iva;
    };
    const std::vector<Caso> casi = {
        // Three equal lines: 33,333 / 33,333 / 33,334; 3,33 / 3,33, the last takes 3,34.
        // VAT: 10 % of 103,33 = 10,33; 22 % of 103,33 = 22,73; 4 % of 103,34 = 4,13.
        {"TreLineeUguali",
         "N",
         {"22:100", "10:100", "4:100"},
         "10",
         {"10:33,333:3,33", "22:33,333:3,33", "4:33,334:3,34"},
         "310",
         "0",
         "37,19"},
        // 400 / 400 / 200 exempt: 40 %, then the last taxable line takes 100 - 40 = 60 %.
        // VAT: 10 % of 440 = 44; 22 % of 460 = 101,20.
        {"ConRigaEsente",
         "N",
         {"10:400", "22:400", "E15:200"},
         "100",
         {"10:40:40", "22:60:60", "E15:0:0"},
         "900",
         "200",
         "145,2"},
        // Taxables 1, 1 and 4: 16,667 + 16,667 + 66,667 = 100,001, kept as they are; shares
        // of 5: 0,83 and 0,83, the last takes 5 - 1,66 = 3,34 (its own share, 3,33, would
        // lose a cent). VAT: 10 % of 1,83 = 0,18; 22 % of 1,83 = 0,40; 4 % of 7,34 = 0,29.
        {"SommaOltreCento",
         "N",
         {"10:1", "22:1", "4:4"},
         "5",
         {"10:16,667:0,83", "22:16,667:0,83", "4:66,667:3,34"},
         "11",
         "0",
         "0,87"},
        // Prices including VAT: the share takes its VAT on the way (10 + 2,20); taxable
        // (122 + 12,20) / 1,22 = 110, VAT 24,20.
        {"Ivato", "S", {"22:122"}, "10", {"22:100:10"}, "110", "0", "24,2"},
        // Every line exempt: the first takes the whole expense, which stays in the exempt
        // total, with prices including VAT or not.
        {"TuttoEsente", "N", {"E10:100", "E15:50"}, "10", {"E10:0:10", "E15:0:0"}, "0", "160", "0"},
        {"TuttoEsenteIvato",
         "S",
         {"E10:100", "E15:50"},
         "10",
         {"E10:0:10", "E15:0:0"},
         "0",
         "160",
         "0"},
    };
    AmbientePiede a(GetParam());
    CreaSpese(a);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        a.db.Esegui(QStringLiteral("delete from FatDett"));
        a.db.Esegui(QStringLiteral("delete from FatSpese"));
        a.Testata(QStringLiteral("PrezziIvati = '%1'").arg(QLatin1String(c.ivati)));
        Merci(a, c.merci);
        a.RigheSpese(QStringLiteral("Riga | Spesa | Iva | Importo\n1 | RIP | 22 | %1")
                         .arg(QLatin1String(c.spesa)));
        a.Calcola();
        ASSERT_FALSE(a.calc.obFallito) << a.calc.osErrori.toStdString();
        const scIve& ive = a.calc.ogIve();
        EXPECT_FALSE(ive.obEsiste(QString::fromUtf16(kIvaDaRipartire)));
        QStringList quote;
        Currency ricevute, suiConti;
        for (const scIva& iva : ive.ocCollIva) {
            quote << iva.osIva + u':' + iva.odIncid.testo() + u':' + iva.odSpeseRipart.testo();
            ricevute += iva.odSpeseRipart;
            if (iva.obCPEsiste(QStringLiteral("07021"))) {
                const scControP& cp = iva.ogControp(QStringLiteral("07021"));
                const scControPCDCComp& sub = cp.ogCdcComp(QString(), QString());
                EXPECT_EQ(cp.odSValSpese + cp.odSValIvSpese, sub.odSValSpese + sub.odSValIvSpese);
                suiConti += c.ivati == QLatin1String("S") && !iva.obIvaEsente
                                ? Currency::daDouble(cp.odSValIvSpese.toDouble() /
                                                     (1 + iva.odAliquota.toDouble() / 100))
                                : cp.odSValSpese;
            }
        }
        EXPECT_EQ(quote, c.quote);
        // No cent lost or invented, on the lines and on the expense's account.
        EXPECT_EQ(ricevute, Euro(c.spesa));
        EXPECT_EQ(suiConti, Euro(c.spesa));
        EXPECT_EQ(a.calc.odTotSpese, Euro(c.spesa));
        EXPECT_EQ(a.calc.odTotImponibile, Euro(c.imponibile));
        EXPECT_EQ(a.calc.odTotEsente, Euro(c.esente));
        EXPECT_EQ(a.calc.odTotIva, Euro(c.iva));
        EXPECT_EQ(a.calc.odTotFattura, Euro(c.imponibile) + Euro(c.esente) + Euro(c.iva));
        EXPECT_EQ(a.calc.obFattEsente, QString::fromLatin1(c.nome).startsWith(u"TuttoEsente"));
    }
}

TEST_P(PiedeTotali, OmaggiEsentiELivelli) {
    AmbientePiede a(GetParam());
    a.Righe(QStringLiteral(R"(
        RigDet | TipoRiga | Omaggio | Iva | Qta | ValUnitario | ValTotale | Scontotot
        1      | A        | N       | 22  | 2   | 100         | 200       | 10+5
        2      | A        | S       | 22  | 1   | 100         | 100       | NULL
        3      | A        | I       | 22  | 1   | 50          | 50        | NULL
        4      | A        | N       | 10  | 1   | 50          | 50        | NULL
        5      | A        | N       | E15 | 1   | 30          | 30        | NULL
        6      | A        | I       | E15 | 1   | 20          | 20        | NULL
        7      | A        | N       | E10 | 1   | 40          | 40        | NULL)"));
    a.Calcola();
    ASSERT_FALSE(a.calc.obFallito) << a.calc.osErrori.toStdString();
    scCalcPiedeFat& c = a.calc;
    // Goods: 200 + 50 + 30 + 40; by level, the lines without levels bring their goods.
    EXPECT_EQ(c.odTotMerce, Euro("320"));
    EXPECT_EQ(c.oiNumSconti, 3);
    EXPECT_DOUBLE_EQ(c.odTotMerceSco(1), 320);
    EXPECT_DOUBLE_EQ(c.odTotMerceSco(2), 300);
    EXPECT_DOUBLE_EQ(c.odTotMerceSco(3), 291);
    EXPECT_DOUBLE_EQ(c.odTotMerceSco(4), 0);
    // Whole gift: 100 + VAT 22; gifts "I": 50 on a taxable line, 20 on an exempt one.
    EXPECT_EQ(c.odTotOmaggi, Euro("192"));
    EXPECT_EQ(c.odTotOmaggiNoIva, Euro("170"));
    EXPECT_EQ(c.odTotImpOmaggi, Euro("50"));
    // Taxable: 22 % 200 + 100 + 50 = 350, 10 % 50; exempt: 50 (E15, not for the stamp) + 40.
    EXPECT_EQ(c.odTotImponibile, Euro("400"));
    EXPECT_EQ(c.odTotEsente, Euro("90"));
    EXPECT_EQ(c.odTotEsenteAppBol, Euro("40"));
    // VAT 77 + 5.
    EXPECT_EQ(c.odTotIva, Euro("82"));
    EXPECT_EQ(c.odTotFattura, Euro("572"));
    EXPECT_TRUE(c.obOmaTotPres);
}

// One invoice with two rates, a payment discount of 2 % and an apportioned expense of 20 that
// is subject to it.
//   Goods: 300 at 10 %, 600 at 22 %, both subject to the payment discount. G = 900.
//   Incidences: 300 / 900 = 33,333 %, 600 / 900 = 66,667 %. Shares of 20: 6,67 and 13,33.
//   Discounts: goods 6,00 and 12,00; expenses 6,67 x 0,98 = 6,5366 -> 6,54, discount 0,13;
//   13,33 x 0,98 = 13,0634 -> 13,06, discount 0,27.
//   10 %: taxable 294 + 6,54 = 300,54, VAT 30,054 -> 30,05.
//   22 %: taxable 588 + 13,06 = 601,06, VAT 132,2332 -> 132,23.
TEST_P(PiedeTotali, FatturaCompleta) {
    AmbientePiede a(GetParam());
    CreaSpese(a);
    a.db.Esegui(QStringLiteral("update Spese set SoggScontoPagam = 'S' where Spesa = 'RIP'"));
    a.Testata(QStringLiteral("ScontoPag = '2'"));
    Merci(a, {QStringLiteral("10:300:S"), QStringLiteral("22:600:S")});
    a.RigheSpese(QStringLiteral("Riga | Spesa | Iva | Importo\n1 | RIP | 22 | 20"));
    a.Calcola();
    ASSERT_EQ(a.calc.osErrori, QString());
    const scCalcPiedeFat& c = a.calc;
    EXPECT_EQ(c.odScontoPag, Euro("2"));
    EXPECT_TRUE(c.obApplScontoPag);
    EXPECT_EQ(c.odTotMerce, Euro("900"));
    EXPECT_EQ(c.odTotSpese, Euro("20"));
    EXPECT_EQ(c.odTotImponibile, Euro("901,6"));
    EXPECT_EQ(c.odTotIva, Euro("162,28"));
    EXPECT_EQ(c.odTotFattura, Euro("1063,88"));
    EXPECT_EQ(c.odTotEsente, Currency());

    const scIva& dieci = c.ogIve().ogIva(QStringLiteral("10"));
    EXPECT_EQ(dieci.odIncid, Euro("33,333"));
    EXPECT_EQ(dieci.odTotScoPagam, Euro("6,13"));
    EXPECT_EQ(dieci.odImpon, Euro("300,54"));
    EXPECT_EQ(dieci.odImpos, Euro("30,05"));
    const scIva& ventidue = c.ogIve().ogIva(QStringLiteral("22"));
    EXPECT_EQ(ventidue.odIncid, Euro("66,667"));
    EXPECT_EQ(ventidue.odTotScoPagam, Euro("12,27"));
    EXPECT_EQ(ventidue.odImpon, Euro("601,06"));
    EXPECT_EQ(ventidue.odImpos, Euro("132,23"));
    // The expense's account on each line: 6,54 (VAT 0,65) and 13,06 (VAT 2,87); the goods'
    // account holds the rest.
    EXPECT_EQ(dieci.ogControp(QStringLiteral("07021")).odImpon, Euro("6,54"));
    EXPECT_EQ(dieci.ogControp(QStringLiteral("07021")).odImpos, Euro("0,65"));
    EXPECT_EQ(ventidue.ogControp(QStringLiteral("07021")).odImpon, Euro("13,06"));
    EXPECT_EQ(ventidue.ogControp(QStringLiteral("07021")).odImpos, Euro("2,87"));
    EXPECT_EQ(ventidue.ogControp(QStringLiteral("0401000001")).odImpos, Euro("129,36"));
}

// The same invoice priced net and with VAT: goods 100 (122 with VAT) not subject to the payment
// discount, an apportioned expense of 10 subject to it, payment discount 2 %.
//   net: the line takes the expense, 10, and its discount 10 - 9,80 = 0,20; taxable
//     100 + 10 - 0,20 = 109,80, VAT 22 % 24,156 -> 24,16, total 133,96;
//   with VAT: the line takes the expense with its VAT, 12,20, and its discount 12,20 - 11,956
//     -> 12,20 - 11,96 = 0,24; (122 + 12,20 - 0,24) / 1,22 = 109,803 -> taxable 109,80,
//     VAT 24,16, total 133,96: the same discount, to the cent of the VAT extraction.
TEST_P(PiedeTotali, ScontoPagamentoSulleSpeseRipartite) {
    struct Caso {
        const char* ivati;
        const char* merce;
        const char* sconto;  // odScoPagamSpese of the line and of the expense's account
    };
    const Caso casi[] = {{"N", "22:100", "0,2"}, {"S", "22:122", "0,24"}};
    AmbientePiede a(GetParam());
    CreaSpese(a);
    a.db.Esegui(QStringLiteral("update Spese set SoggScontoPagam = 'S' where Spesa = 'RIP'"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.ivati);
        a.db.Esegui(QStringLiteral("delete from FatDett"));
        a.db.Esegui(QStringLiteral("delete from FatSpese"));
        a.Testata(QStringLiteral("PrezziIvati = '%1', ScontoPag = '2', ScoPagSuDett = 'N'")
                      .arg(QLatin1String(c.ivati)));
        Merci(a, {QString::fromLatin1(c.merce)});
        a.RigheSpese(QStringLiteral("Riga | Spesa | Iva | Importo\n1 | RIP | 22 | 10"));
        a.Calcola();
        ASSERT_FALSE(a.calc.obFallito) << a.calc.osErrori.toStdString();
        EXPECT_TRUE(a.calc.obApplScontoPag);
        const scIva& iva = a.calc.ogIve().ogIva(QStringLiteral("22"));
        EXPECT_EQ(iva.odScoPagamSpese, Euro(c.sconto));
        EXPECT_EQ(iva.ogControp(QStringLiteral("07021")).odScoPagamSpese, Euro(c.sconto));
        EXPECT_EQ(iva.odTotScoPagam, Euro(c.sconto));
        EXPECT_EQ(a.calc.odTotImponibile, Euro("109,8"));
        EXPECT_EQ(a.calc.odTotIva, Euro("24,16"));
        EXPECT_EQ(a.calc.odTotFattura, Euro("133,96"));
    }
}

}  // namespace
