#pragma once
// The end of the footer on both engines: due dates by the payment terms, the withholding tax on
// the rows subject to it, the pension-fund contributions, the stamp duty and the amount to pay.
// SQLite in Finale_test.cpp, PostgreSQL in Finale_pg_test.cpp. Every figure is worked out by
// hand in the comments (two decimals).

#include "AmbientePiede.h"
#include "footer/ScadUtil.h"

#include <vector>

namespace {

class PiedeFinale : public ProvaMotore {};

Currency Eur(const char* testo) {
    return *Currency::daTesto(QString::fromLatin1(testo));
}

// ---- Due dates ----

struct CasoScadenze {
    const char* nome;
    // Pagamenti columns of payment "SC" (Decorrenza, Periodicita, NumScad, TrattamIva,
    // GiornoFisso, NumGGMM, Periodo1..3, Percentuale1..3).
    const char* pagamento;
    const char* cliente;  // MeseNoEf1, GioMesSucc1 of the customer 01/01/000001
    Data documento;
    double importo, iva;
    BolloScadenze bollo;
    QStringList attese;  // "date amount (stamp included) stamp"
};

QStringList Rate(const Scadenze& s) {
    QStringList r;
    for (int k = 1; k <= s.numScad && k < static_cast<int>(s.importi.size()); ++k) {
        const size_t i = static_cast<size_t>(k);
        r << s.date[i].testo() + u' ' + Currency::daDouble(s.importi[i]).testo() + u' ' +
                 Currency::daDouble(s.bolli[i]).testo();
    }
    return r;
}

BolloScadenze Bollo(const char* perc, const char* passo, const char* modo, double minimo,
                    double massimo) {
    BolloScadenze b;
    b.perc = Eur(perc);
    b.passo = Eur(passo);
    b.modo = QString::fromLatin1(modo);
    b.minimo = minimo;
    b.massimo = massimo;
    return b;
}

TEST_P(PiedeFinale, Scadenze) {
    const char* colonne =
        "Pagamento | Decorrenza | Periodicita | NumScad | TrattamIva | GiornoFisso | NumGGMM | "
        "Periodo1 | Periodo2 | Periodo3 | Percentuale1 | Percentuale2 | Percentuale3";
    const BolloScadenze nessuno;
    const std::vector<CasoScadenze> casi = {
        // End of month 30/60: from 31/01/2024 one month on, at the month's end.
        {"FineMese3060",
         "F | M | 2 | N | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0",
         "0 | 0",
         Data::daGma(2024, 1, 15),
         100,
         0,
         nessuno,
         {"29/02/2024 50 0", "31/03/2024 50 0"}},
        // Fixed day 10: 31/01 + 10 days = 10/02, then a month each, no month end. 100 / 3.
        {"GiornoFisso",
         "F | M | 3 | N | 10 | 1 | 0 | 0 | 0 | 0 | 0 | 0",
         "0 | 0",
         Data::daGma(2026, 1, 15),
         100,
         0,
         nessuno,
         {"10/03/2026 33,33 0", "10/04/2026 33,33 0", "10/05/2026 33,34 0"}},
        // From the date of the document: day 10 after day 20 falls in the next month; before
        // day 5 in the same one. "G" 0 days: the start date itself.
        {"DataDocumentoDopo",
         "D | G | 1 | N | 10 | 0 | 0 | 0 | 0 | 0 | 0 | 0",
         "0 | 0",
         Data::daGma(2026, 3, 20),
         80,
         20,
         nessuno,
         {"10/04/2026 100 0"}},
        {"DataDocumentoPrima",
         "D | G | 1 | N | 10 | 0 | 0 | 0 | 0 | 0 | 0 | 0",
         "0 | 0",
         Data::daGma(2026, 3, 5),
         80,
         20,
         nessuno,
         {"10/03/2026 100 0"}},
        // August excluded, the 10th of September instead; the next steps from 31/08.
        {"MeseEsclusoGiornoSuccessivo",
         "F | M | 3 | N | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0",
         "8 | 10",
         Data::daGma(2026, 6, 15),
         90,
         0,
         nessuno,
         {"31/07/2026 30 0", "10/09/2026 30 0", "30/09/2026 30 0"}},
        // August excluded, no day given: a month on (30/09), and the next from there.
        {"MeseEsclusoStessoGiorno",
         "F | M | 3 | N | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0",
         "8 | 0",
         Data::daGma(2026, 6, 15),
         90,
         0,
         nessuno,
         {"31/07/2026 30 0", "30/09/2026 30 0", "31/10/2026 30 0"}},
        // Fixed day 10 from 10/07: 10/08 is excluded, the fixed day of September instead.
        {"MeseEsclusoGiornoFisso",
         "F | M | 2 | N | 10 | 1 | 0 | 0 | 0 | 0 | 0 | 0",
         "8 | 0",
         Data::daGma(2026, 6, 15),
         100,
         0,
         nessuno,
         {"10/09/2026 50 0", "10/10/2026 50 0"}},
        // The VAT alone first, then the net amount in two.
        {"IvaPrimaRata",
         "F | M | 3 | U | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0",
         "0 | 0",
         Data::daGma(2026, 1, 15),
         100,
         22,
         nessuno,
         {"28/02/2026 22 0", "31/03/2026 50 0", "30/04/2026 50 0"}},
        // The VAT on the first of three shares of the net amount: 33,33 + 22.
        {"IvaSullaPrima",
         "F | M | 3 | P | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0",
         "0 | 0",
         Data::daGma(2026, 1, 15),
         100,
         22,
         nessuno,
         {"28/02/2026 55,33 0", "31/03/2026 33,33 0", "30/04/2026 33,34 0"}},
        // One instalment with the VAT apart is one instalment of everything.
        {"UnaRataIvaPrima",
         "F | M | 1 | U | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0",
         "0 | 0",
         Data::daGma(2026, 1, 15),
         100,
         22,
         nessuno,
         {"28/02/2026 122 0"}},
        // No instalment count: the whole amount on the document's date.
        {"NessunaRata",
         "F | M | 0 | N | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0",
         "0 | 0",
         Data::daGma(2026, 1, 15),
         100,
         22,
         nessuno,
         {"15/01/2026 122 0"}},
        // Percentages 30 and 50: the last takes the 20 left too. Months by instalment.
        {"PercentualiMesi",
         "D | T | 2 | N | 0 | 0 | 1 | 2 | 0 | 30 | 50 | 0",
         "0 | 0",
         Data::daGma(2026, 1, 15),
         100,
         0,
         nessuno,
         {"15/02/2026 30 0", "15/04/2026 70 0"}},
        // Days by instalment, equal shares.
        {"GiorniPerRata",
         "D | A | 2 | N | 0 | 0 | 30 | 30 | 0 | 0 | 0 | 0",
         "0 | 0",
         Data::daGma(2026, 1, 15),
         100,
         0,
         nessuno,
         {"14/02/2026 50 0", "16/03/2026 50 0"}},
        // Stamp 1 % of 50 = 0,50, raised to the minimum 1; a maximum of 0 is none.
        {"BolloAlMinimo",
         "D | G | 2 | N | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0",
         "0 | 0",
         Data::daGma(2026, 1, 15),
         100,
         0,
         Bollo("1", "0", "A", 1, 0),
         {"15/01/2026 51 1", "15/01/2026 51 1"}},
        // 10 % of 50 = 5, held at the maximum 2.
        {"BolloAlMassimo",
         "D | G | 2 | N | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0",
         "0 | 0",
         Data::daGma(2026, 1, 15),
         100,
         0,
         Bollo("10", "0", "A", 0, 2),
         {"15/01/2026 52 2", "15/01/2026 52 2"}},
        // 1 % of 33,33 = 0,3333 up to a multiple of 0,50; of 33,34 too.
        {"BolloArrotondatoInSu",
         "D | G | 3 | N | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0",
         "0 | 0",
         Data::daGma(2026, 1, 15),
         100,
         0,
         Bollo("1", "0,5", "S", 0, 0),
         {"15/01/2026 33,83 0,5", "15/01/2026 33,83 0,5", "15/01/2026 33,84 0,5"}},
    };
    AmbientePiede a(GetParam());
    for (const CasoScadenze& c : casi) {
        SCOPED_TRACE(c.nome);
        a.db.Esegui(QStringLiteral("delete from Pagamenti where Pagamento = 'SC'"));
        a.db.Inserisci(QStringLiteral("Pagamenti"), QString::fromLatin1(colonne) +
                                                        QStringLiteral("\nSC | ") +
                                                        QString::fromLatin1(c.pagamento));
        const QStringList cli = QString::fromLatin1(c.cliente).split(u'|');
        a.db.Esegui(QStringLiteral("update PianoConti set MeseNoEf1 = %1, GioMesSucc1 = %2")
                        .arg(cli[0].trimmed(), cli[1].trimmed()));
        const Scadenze s = CalcolaScadenze(
            a.ctx.az, c.documento, c.importo, c.iva, QStringLiteral("SC"), QStringLiteral("01"),
            QStringLiteral("01"), QStringLiteral("000001"), 2, c.bollo);
        EXPECT_EQ(s.numErrori, 0) << s.errori.toStdString();
        EXPECT_EQ(s.numScad, c.attese.size());
        EXPECT_EQ(Rate(s), c.attese);
    }
}

TEST_P(PiedeFinale, ScadenzeSenzaPagamentoOSenzaCliente) {
    AmbientePiede a(GetParam());
    const BolloScadenze nessuno;
    const Data giorno = Data::daGma(2026, 1, 15);
    for (const char* pagamento : {"", "NONCE"}) {
        SCOPED_TRACE(pagamento);
        const Scadenze s = CalcolaScadenze(
            a.ctx.az, giorno, 100, 22, QString::fromLatin1(pagamento), QStringLiteral("01"),
            QStringLiteral("01"), QStringLiteral("000001"), 2, nessuno);
        EXPECT_EQ(s.numScad, 0);
        EXPECT_EQ(s.numErrori, 0);
        EXPECT_EQ(s.importi.size(), 1U);
    }
    const Scadenze s =
        CalcolaScadenze(a.ctx.az, giorno, 100, 22, QStringLiteral("RB30"), QStringLiteral("01"),
                        QStringLiteral("02"), QStringLiteral("9'9"), 2, nessuno);
    EXPECT_EQ(s.numScad, 0);
    EXPECT_EQ(s.numErrori, 1);
    EXPECT_EQ(s.errori, QStringLiteral("Errore n°0 : Manca il cliente con codice :01-02-9'9 in "
                                       "Calcolo scadenze\r\n"));
}

TEST_P(PiedeFinale, LimitaMinMax) {
    EXPECT_DOUBLE_EQ(LimitaMinMax(1, 0, 0.5), 1);
    EXPECT_DOUBLE_EQ(LimitaMinMax(1, 0, 7), 7);
    EXPECT_DOUBLE_EQ(LimitaMinMax(0, 2, 5), 2);
    // Equal at 8 decimals is not below.
    EXPECT_DOUBLE_EQ(LimitaMinMax(1, 0, 0.999999999), 0.999999999);
    // A minimum above the maximum wins.
    EXPECT_DOUBLE_EQ(LimitaMinMax(3, 2, 2.5), 3);
}

// ---- Withholding tax ----

// Goods 800 at 22 % and 200 exempt, both subject to withholding, and 500 at 22 % that is not:
// base 1000. Total 800 + 500 + 200 + 22 % of 1300 (286) = 1786.
void RigheRitenuta(AmbientePiede& a) {
    a.Righe(QStringLiteral(R"(
        RigDet | TipoRiga | Omaggio | SoggRitAcc | Iva | Qta | ValUnitario | ValTotale
        1      | A        | N       | S          | 22  | 1   | 800         | 800
        2      | A        | N       | s          | E15 | 1   | 200         | 200
        3      | A        | N       | N          | 22  | 1   | 500         | 500)"));
}

TEST_P(PiedeFinale, RitenutaDAcconto) {
    struct Caso {
        const char* nome;
        const char* percTestata;
        double percChiamata;
        const char* base;
        const char* effettiva;
        const char* ritenuta;
    };
    const Caso casi[] = {
        {"Semplice", "20", -1, "1000", "1000", "200"},
        // 23 % of 50 % of the base; 20 % of 30 %.
        {"Composta", "2300.5", -1, "1000", "500", "115"},
        {"CompostaTrenta", "2000.3", -1, "1000", "300", "60"},
        // 2000: 20 % of the whole base; exactly 100 is composite (1 %); 99,5 is not.
        {"CompostaIntera", "2000", -1, "1000", "1000", "200"},
        {"Cento", "100", -1, "1000", "1000", "10"},
        {"NovantanovePercento", "99.5", -1, "1000", "1000", "995"},
        // Any negative argument takes the header's; 0 ignores it.
        {"MezzoNegativo", "20", -0.5, "1000", "1000", "200"},
        {"ZeroDallaChiamata", "20", 0, "0", "0", "0"},
        {"NessunaRitenuta", "0", -1, "0", "0", "0"},
    };
    AmbientePiede a(GetParam());
    RigheRitenuta(a);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        a.Testata(QStringLiteral("PercRitAcc = ") + QLatin1String(c.percTestata));
        int16_t anno = 2026;
        int32_t numero = 1;
        a.calc.CalcPiedeFat(anno, numero, false, c.percChiamata, std::nullopt);
        ASSERT_EQ(a.calc.osErrori, QString());
        EXPECT_EQ(a.calc.odTotImpRitAcc, Eur(c.base));
        EXPECT_EQ(a.calc.odTotImpRitAccEff, Eur(c.effettiva));
        EXPECT_EQ(a.calc.odRitAcc, Eur(c.ritenuta));
        // The document's total does not hold it; the amount to pay is net of it.
        EXPECT_EQ(a.calc.odTotFattura, Eur("1786"));
        EXPECT_EQ(a.calc.odTotPagare, Eur("1786") - Eur(c.ritenuta));
    }
}

// The second calculation fails (the rows subject to withholding alone overflow the amounts,
// which the whole document's do not): its line and the sentence become notices, the
// withholding stays 0 and the document's totals stand.
TEST_P(PiedeFinale, RitenutaNonAggiornataDiventaAvviso) {
    AmbientePiede a(GetParam());
    a.Righe(QStringLiteral(R"(
        RigDet | TipoRiga | Omaggio | SoggRitAcc | Iva | Qta | ValUnitario     | ValTotale
        1      | A        | N       | S          | 22  | 1   | 900000000000000 | 900000000000000
        2      | A        | N       | N          | 22  | 1   | -900000000000000 | -900000000000000
        3      | A        | N       | N          | 22  | 1   | 100             | 100)"));
    a.Testata(QStringLiteral("PercRitAcc = 20"));
    a.Calcola();
    EXPECT_FALSE(a.calc.obFallito);
    EXPECT_EQ(a.calc.oiNumErrori, 2);
    const QStringList righe = a.calc.osErrori.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), 2) << a.calc.osErrori.toStdString();
    EXPECT_TRUE(righe[0].startsWith(u"Errore n°6 : ")) << righe[0].toStdString();
    EXPECT_EQ(righe[1], QStringLiteral("Errore n°0 : Totali ritenuta d'acconto non aggiornati in "
                                       " CalcPiedeFat (Calcola ritenuta d'acconto) "));
    EXPECT_EQ(a.calc.odRitAcc, Currency());
    EXPECT_EQ(a.calc.odTotImpRitAcc, Currency());
    EXPECT_EQ(a.calc.odTotFattura, Eur("122"));
    EXPECT_EQ(a.calc.odTotPagare, Eur("122"));
}

// The calculator works on the company it is handed, the second calculation for the
// withholding tax included, whatever company the program has open meanwhile (here one without
// the invoice): base 1000 at 20 %, as in RitenutaDAcconto.
TEST_P(PiedeFinale, RitenutaSullAziendaDelCalcolo) {
    AmbientePiede a(GetParam());
    RigheRitenuta(a);
    a.Testata(QStringLiteral("PercRitAcc = 20"));
    DbProva::Opzioni o = OpzioniPiede(GetParam());
    o.primaria = false;
    DbProva altra(o);
    ContestoProva programma;
    programma.az.db = altra.Base();
    a.Calcola();
    ASSERT_EQ(a.calc.osErrori, QString());
    EXPECT_EQ(a.calc.odTotImpRitAcc, Eur("1000"));
    EXPECT_EQ(a.calc.odRitAcc, Eur("200"));
    EXPECT_EQ(a.calc.odTotFattura, Eur("1786"));
    EXPECT_EQ(a.calc.odTotPagare, Eur("1586"));
}

// ---- Pension fund ----

// Goods 1000 at 22 %, subject to withholding; one pension row on account 08/01/0001.
// Expense codes: CPP by percentage, CPI fixed (master percentage 3), CPR fixed with its VAT
// apportioned.
void CreaCassa(AmbientePiede& a) {
    a.db.Inserisci(QStringLiteral("Spese"), QStringLiteral(R"(
        Spesa | TipoAddebito | AddebitoIva | RifStampa | Percentuale | Gruppo | Mastro | Conto
        CPP   | P            | N           | CP        | 0           | 08     | 01     | 1
        CPI   | i            | N           | CP        | 3           | 08     | 01     | 2
        CPR   | P            | R           | CP        | 0           | 08     | 01     | 3)"));
}

TEST_P(PiedeFinale, CassaPrevidenza) {
    struct Caso {
        const char* nome;
        const char* spesa;
        const char* perc;  // of the row
        const char* importo;
        const char* minimo;
        const char* massimo;
        const char* percRitAcc;
        bool noImpon;
        const char* contributo;
        const char* percCassa;
        const char* spese;   // odTotSpese
        const char* totale;  // odTotFattura
        const char* pagare;  // odTotPagare
    };
    // Withholding 20 % of 1000 = 200 unless the header has none.
    const Caso casi[] = {
        // 4 % of the base 1000 = 40: taxable 1040, VAT 228,80.
        {"Percentuale", "CPP", "4", "0", "0", "0", "20", false, "40", "4", "40", "1268,8",
         "1068,8"},
        // 0,35 % = 3,50, raised to the minimum 5: 1005 + 221,10.
        {"PercentualeMinimo", "CPP", "0,35", "0", "5", "0", "20", false, "5", "0,35", "5", "1226,1",
         "1026,1"},
        // 3,50 held at the maximum 2: 1002 + 220,44.
        {"PercentualeMassimo", "CPP", "0,35", "0", "0", "2", "20", false, "2", "0,35", "2",
         "1222,44", "1022,44"},
        // Fixed 25 without bounds: 1025 + 225,50; the percentage is the master's.
        {"Fissa", "CPI", "0", "25", "0", "0", "20", false, "25", "3", "25", "1250,5", "1050,5"},
        // A lone minimum 100 is an upper limit of the goods (1000): not charged.
        {"FissaSoloMinimo", "CPI", "0", "25", "100", "0", "20", false, "0", "3", "0", "1220",
         "1020"},
        // A lone maximum 100 is a lower limit: charged.
        {"FissaSoloMassimo", "CPI", "0", "25", "0", "100", "20", false, "25", "3", "25", "1250,5",
         "1050,5"},
        // Outside the taxable amount: a fixed row is priced as a percentage (4 % = 40), only
        // deducted from the amount to pay: 1220 - 200 - 40.
        {"FuoriImponibile", "CPI", "4", "25", "0", "0", "20", true, "40", "4", "0", "1220", "980"},
        // No withholding: the base is computed for the contribution all the same.
        {"SenzaRitenuta", "CPP", "4", "0", "0", "0", "0", false, "40", "4", "40", "1268,8",
         "1268,8"},
    };
    AmbientePiede a(GetParam());
    CreaCassa(a);
    a.Righe(QStringLiteral(R"(
        RigDet | TipoRiga | Omaggio | SoggRitAcc | Iva | Qta | ValUnitario | ValTotale
        1      | A        | N       | S          | 22  | 1   | 1000        | 1000)"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        a.db.Esegui(QStringLiteral("delete from FatSpese"));
        a.RigheSpese(QStringLiteral("Riga | Spesa | Iva | CassaPrev | SoggRitAcc | Percentuale | "
                                    "Importo | ImportoMin | ImportoMax | Gruppo | Mastro | Conto\n"
                                    "5 | %1 | 22 | S | S | %2 | %3 | %4 | %5 | 08 | 01 | 0001")
                         .arg(QLatin1String(c.spesa), QLatin1String(c.perc),
                              QLatin1String(c.importo), QLatin1String(c.minimo),
                              QLatin1String(c.massimo)));
        a.Testata(QStringLiteral("PercRitAcc = ") + QLatin1String(c.percRitAcc));
        a.Personale("Tutti", "CassaPrevNoImpon", c.noImpon ? "s" : "N");
        a.Calcola();
        ASSERT_EQ(a.calc.osErrori, QString());
        const scCalcPiedeFat& p = a.calc;
        EXPECT_EQ(p.odTotImpRitAcc, Eur("1000"));
        EXPECT_EQ(p.ouTotCassaPrev, Eur(c.contributo));
        EXPECT_EQ(p.ouPercCassaPrev, Eur(c.percCassa));
        EXPECT_EQ(p.odTotSpese, Eur(c.spese));
        EXPECT_EQ(p.odTotFattura, Eur(c.totale));
        EXPECT_EQ(p.odTotPagare, Eur(c.pagare));
        EXPECT_EQ(p.osCassaPrevConto, u"0001");
        const scIva& iva = p.ogIve().ogIva(QStringLiteral("22"));
        const QString conto = QStringLiteral("0801") + QLatin1Char(c.spesa[2] == 'P' ? '1' : '2');
        // Not taxable: nowhere in the summary; else on its account, charged or not.
        EXPECT_EQ(iva.obCPEsiste(conto), !c.noImpon);
        if (!c.noImpon) {
            EXPECT_EQ(iva.ogControp(conto).odSValSpese, Eur(c.contributo));
            EXPECT_EQ(iva.ogCdcComp(conto, QString(), QString()).odSValSpese, Eur(c.contributo));
        }
        Currency perRif;
        a.calc.ogSpese().Funzione23(QStringLiteral("CP"), true, perRif);
        EXPECT_EQ(perRif, Eur(c.spese));
        bool esiste = false;
        a.calc.ogSpesePerc().Funzione31(QStringLiteral("5"), esiste);
        EXPECT_EQ(esiste, c.spesa[2] == 'P' || c.noImpon);
        if (esiste) {
            Currency perRiga;
            a.calc.ogSpesePerc().Funzione23(QStringLiteral("5"), true, perRiga);
            EXPECT_EQ(perRiga, c.noImpon ? Currency() : Eur(c.contributo));
        }
    }
}

// A contribution whose VAT is apportioned is spread over the VAT lines like the other such
// expenses: goods 500 at 22 % and 500 at 10 %, 4 % of 1000 = 40, 20 to each. VAT 22 % of 520
// = 114,40, 10 % of 520 = 52.
TEST_P(PiedeFinale, CassaPrevidenzaRipartita) {
    AmbientePiede a(GetParam());
    CreaCassa(a);
    a.Righe(QStringLiteral(R"(
        RigDet | TipoRiga | Omaggio | SoggRitAcc | Iva | Qta | ValUnitario | ValTotale
        1      | A        | N       | S          | 22  | 1   | 500         | 500
        2      | A        | N       | S          | 10  | 1   | 500         | 500)"));
    a.RigheSpese(
        QStringLiteral("Riga | Spesa | Iva | CassaPrev | Percentuale\n"
                       "1 | CPR | 22 | S | 4"));
    a.Calcola();
    ASSERT_EQ(a.calc.osErrori, QString());
    const scIve& ive = a.calc.ogIve();
    EXPECT_FALSE(ive.obEsiste(QString::fromUtf16(kIvaDaRipartire)));
    EXPECT_EQ(ive.ogIva(QStringLiteral("22")).odSpeseRipart, Eur("20"));
    EXPECT_EQ(ive.ogIva(QStringLiteral("10")).odSpeseRipart, Eur("20"));
    EXPECT_EQ(a.calc.odTotImponibile, Eur("1040"));
    EXPECT_EQ(a.calc.odTotIva, Eur("166,4"));
    EXPECT_EQ(a.calc.odTotFattura, Eur("1206,4"));
}

// Prices including VAT: a pension contribution after an apportioned expense keeps the
// expense. Goods 122 at 22 % (net 100); the expense of 10 whose VAT is apportioned all goes to
// the 22 % line with its VAT: 12,20; the fixed contribution 5 with its VAT: 6,10.
//   VAT-inclusive 122 + 12,20 + 6,10 = 140,30: taxable 115, VAT 25,30.
TEST_P(PiedeFinale, CassaPrevidenzaDopoSpeseRipartiteIvato) {
    AmbientePiede a(GetParam());
    CreaCassa(a);
    a.db.Inserisci(QStringLiteral("Spese"), QStringLiteral(R"(
        Spesa | TipoAddebito | AddebitoIva | RifStampa | Gruppo | Mastro | Conto
        RIP   | F            | R           | TR        | 07     | 02     | 1)"));
    a.Testata(QStringLiteral("PrezziIvati = 'S', PercRitAcc = 0"));
    a.Righe(QStringLiteral(R"(
        RigDet | TipoRiga | Omaggio | Iva | Qta | ValUnitario | ValTotale
        1      | A        | N       | 22  | 1   | 122         | 122)"));
    a.RigheSpese(
        QStringLiteral("Riga | Spesa | Iva | CassaPrev | Importo\n"
                       "1 | RIP | 22 | N | 10\n"
                       "5 | CPI | 22 | S | 5"));
    a.Calcola();
    ASSERT_EQ(a.calc.osErrori, QString());
    const scCalcPiedeFat& p = a.calc;
    EXPECT_EQ(p.ouTotCassaPrev, Eur("5"));
    EXPECT_EQ(p.odTotSpese, Eur("15"));
    const scIva& iva = p.ogIve().ogIva(QStringLiteral("22"));
    EXPECT_EQ(iva.odSValIvSpese, Eur("18,3"));
    EXPECT_EQ(iva.ogControp(QStringLiteral("07021")).odSValIvSpese, Eur("12,2"));
    EXPECT_EQ(iva.ogCdcComp(QStringLiteral("07021"), QString(), QString()).odSValIvSpese,
              Eur("12,2"));
    EXPECT_EQ(iva.ogControp(QStringLiteral("08012")).odSValIvSpese, Eur("6,1"));
    EXPECT_EQ(p.odTotImponibile, Eur("115"));
    EXPECT_EQ(p.odTotIva, Eur("25,3"));
    EXPECT_EQ(p.odTotFattura, Eur("140,3"));
}

// ---- Stamp duty ----

// Stamp table: VAT code E15 (exempt), account 07/09/15; exempt invoices over 77,47 pay 2;
// bills of exchange 10 per mille rounded up to 0,10; bank receipts up to 100 nothing, up to
// 502 (per due date) 2, beyond 3.
void CreaBolli(AmbientePiede& a, const char* limite2 = "502") {
    a.db.Esegui(QStringLiteral("delete from TaBolli"));
    a.db.Inserisci(QStringLiteral("TaBolli"),
                   QStringLiteral("Progressivo | CodEseBollo | GruppoBol | MastroBol | ContoBol | "
                                  "PercBolloTratte | MaxNoBollo | BolloEsente | Arrotond | "
                                  "Sca1BolRB | Bollo1RB | Sca2BolRB | Bollo2RB | Sca3BolRB | "
                                  "Bollo3RB\n1 | E15 | 07 | 09 | 15 | 10 | 77,47 | 2 | 0,1 | 100 | "
                                  "0 | %1 | 2 | 999999 | 3")
                       .arg(QLatin1String(limite2)));
    a.db.Inserisci(QStringLiteral("PagTipi"), QStringLiteral(R"(
        PagTipo | TipoEffetto | AddBolli
        RB2     | 1           | S
        TR3     | 3           | S)"));
    a.db.Inserisci(QStringLiteral("Pagamenti"), QStringLiteral(R"(
        Pagamento | PagTipo | NumScad | Decorrenza | Periodicita | NumGGMM
        RB2       | RB2     | 2       | F          | M           | 1
        TR0       | TR3     | 0       | F          | M           | 1
        TR1       | TR3     | 2       | F          | M           | 1
        TR3       | TR3     | 3       | F          | M           | 1
        RB0       | RB2     | 0       | F          | M           | 1
        RBM       | RB2     | -1      | F          | M           | 1
        TRM       | TR3     | -2      | F          | M           | 1)"));
    a.db.Inserisci(QStringLiteral("FattDocumenti"), QStringLiteral(R"(
        FattDocumento | Descrizione   | Tipo | Segno
        NC            | Nota credito  | F    | -)"));
}

TEST_P(PiedeFinale, BolloSuFatturaEsente) {
    struct Caso {
        const char* nome;
        const char* valore;  // one exempt row on E10 (counts for the stamp)
        const char* testata;
        const char* onlus;
        std::optional<Variant> bolli;
        const char* bollo;
    };
    const Caso casi[] = {
        {"OltreLaSoglia", "77,48", "Bolli = 'S'", "N", std::nullopt, "2"},
        {"AllaSoglia", "77,47", "Bolli = 'S'", "N", std::nullopt, "0"},
        {"MinuscoloVale", "100", "Bolli = 's'", "N", std::nullopt, "2"},
        {"NotaDiCredito", "100", "Bolli = 'S', FattDocumento = 'NC'", "N", std::nullopt, "-2"},
        {"Onlus", "100", "Bolli = 'S'", "S", std::nullopt, "0"},
        {"SenzaBolli", "100", "Bolli = 'N'", "N", std::nullopt, "0"},
        // The caller's flag replaces the header's, either way.
        {"FlagNo", "100", "Bolli = 'S'", "N", Variant(QStringLiteral("N")), "0"},
        {"FlagSi", "100", "Bolli = NULL", "N", Variant(QStringLiteral("S")), "2"},
    };
    AmbientePiede a(GetParam());
    CreaBolli(a);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        a.db.Esegui(QStringLiteral("delete from FatDett"));
        a.Righe(QStringLiteral("RigDet | TipoRiga | Omaggio | Iva | Qta | ValUnitario | "
                               "ValTotale\n1 | A | N | E10 | 1 | %1 | %1")
                    .arg(QLatin1String(c.valore)));
        a.Testata(QStringLiteral("FattDocumento = 'FAT'"));
        a.Testata(QStringLiteral("Pagamento = 'TR60', ") + QLatin1String(c.testata));
        a.host.parametri.insert(QStringLiteral("Fat.Onlus"), QString::fromLatin1(c.onlus));
        a.Calcola(1, c.bolli);
        ASSERT_EQ(a.calc.osErrori, QString());
        const Currency bollo = Eur(c.bollo);
        const Currency valore = Eur(c.valore);
        EXPECT_EQ(a.calc.odTotBolli, bollo);
        EXPECT_EQ(a.calc.odTotFattura, valore + bollo);
        // The stamp's code is exempt: in the exempt total too.
        EXPECT_TRUE(a.calc.obBolliEsenti);
        EXPECT_EQ(a.calc.odTotEsente, valore + bollo);
        EXPECT_EQ(a.calc.odTotPagare, valore + bollo);
        const bool riga = bollo != Currency();
        ASSERT_EQ(a.calc.ogIve().obEsiste(QStringLiteral("E15")), riga);
        if (riga) {
            const scIva& iva = a.calc.ogIve().ogIva(QStringLiteral("E15"));
            EXPECT_TRUE(iva.obIvaBolli);
            EXPECT_TRUE(iva.obIvaEsente);
            EXPECT_EQ(iva.osDescrizione, u"Es. 15");
            EXPECT_EQ(iva.odImpon, bollo);
            EXPECT_EQ(iva.ogControp(QStringLiteral("070915")).odImpon, bollo);
            EXPECT_EQ(iva.ogCdcComp(QStringLiteral("070915"), QString(), QString()).odSVal, bollo);
        }
        EXPECT_EQ(a.calc.oiSpeseScadNum(), 0);
    }
}

// Stamps on the payment instruments, on an exempt amount that does not count for the exempt
// invoices' stamp (E15): the amount to pay is the goods.
TEST_P(PiedeFinale, BolloSuiPagamenti) {
    struct Caso {
        const char* nome;
        const char* pagamento;
        const char* valore;
        const char* limite2;  // of the bank receipts' bracket 2
        const char* perc;     // per mille of the bills of exchange
        const char* bollo;
    };
    const Caso casi[] = {
        // Bank receipts, 2 due dates: 1000 / 2 = 500 is over 100; (1000 + 2 x 2) / 2 = 502
        // fits bracket 2, to the cent: 2 x 2.
        {"RicevuteFascia2", "RB2", "1000", "502", "10", "4"},
        // A cent less of limit: bracket 3, 3 x 2.
        {"RicevuteFascia3", "RB2", "1000", "501,99", "10", "6"},
        // Up to 100 per due date: bracket 1, no stamp.
        {"RicevuteFascia1", "RB2", "200", "502", "10", "0"},
        // Bills, no due-date count: one; 1000 x 10 per mille = 10.
        {"Tratte", "TR0", "1000", "502", "10", "10"},
        // 1000,05 x 10 per mille = 10,0005, up to 10,10.
        {"TratteInSu", "TR0", "1000,05", "502", "10", "10,1"},
        // 1 per mille is 1, raised to bracket 2's stamp.
        {"TratteAlMinimo", "TR0", "1000", "502", "1", "2"},
        // Two due dates: 500 x 10 per mille = 5, twice.
        {"TratteDueScadenze", "TR1", "1000", "502", "10", "10"},
        // Payment kind without stamps.
        {"SenzaBolliSulPagamento", "TR60", "1000", "502", "10", "0"},
        // A due-date count of 0 or less is one due date. Bank receipts, 1000 in one: (1000 +
        // 2) / 1 is over 502, (1000 + 3) / 1 fits bracket 3: 3 (as 2 due dates it would be
        // 2 x 2, as -1 bracket 1 and no stamp); 400 in one: (400 + 2) / 1 fits bracket 2.
        {"RicevuteSenzaScadenze", "RB0", "1000", "502", "10", "3"},
        {"RicevuteSenzaScadenzeFascia2", "RB0", "400", "502", "10", "2"},
        {"RicevuteScadenzeNegative", "RBM", "1000", "502", "10", "3"},
        // Bills, -2 due dates: 1000 x 10 per mille = 10 (as -2: -500 x 10 per mille, raised
        // to 2, times -2).
        {"TratteScadenzeNegative", "TRM", "1000", "502", "10", "10"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        AmbientePiede a(GetParam());
        CreaBolli(a, c.limite2);
        a.db.Esegui(QStringLiteral("update TaBolli set PercBolloTratte = ") +
                    QLatin1String(c.perc));
        a.Righe(QStringLiteral("RigDet | TipoRiga | Omaggio | Iva | Qta | ValUnitario | "
                               "ValTotale\n1 | A | N | E15 | 1 | %1 | %1")
                    .arg(QLatin1String(c.valore)));
        a.Testata(QStringLiteral("Bolli = 'S', Pagamento = '%1'").arg(QLatin1String(c.pagamento)));
        a.Calcola();
        ASSERT_EQ(a.calc.osErrori, QString());
        const Currency bollo = Eur(c.bollo);
        EXPECT_EQ(a.calc.odTotBolli, bollo);
        EXPECT_EQ(a.calc.odTotFattura, Eur(c.valore) + bollo);
        EXPECT_EQ(a.calc.odTotEsente, Eur(c.valore) + bollo);
        EXPECT_EQ(a.calc.ogIve().obEsiste(QStringLiteral("E15")) &&
                      a.calc.ogIve().ogIva(QStringLiteral("E15")).obIvaBolli,
                  bollo != Currency());
    }
}

// A stamp-duty expense row with bills of exchange: a stamp per due date, 1 % of each of
// 333,33 / 333,33 / 333,34 up to a multiple of 0,50 (3,50), at least 1; the VAT line takes
// the row's code, E10, with E10's own texts.
TEST_P(PiedeFinale, BolloPerScadenza) {
    AmbientePiede a(GetParam());
    CreaBolli(a);
    a.db.Inserisci(QStringLiteral("Spese"), QStringLiteral(R"(
        Spesa | TipoAddebito | RifStampa | SoggScontoPagam | Gruppo | Mastro | Conto | ImportoLire | ImportoMin | ImportoMax
        BOL   | T            | BOL       | S               | 07     | 09     | 16    | 0,5         | 1          | 0)"));
    a.Righe(
        QStringLiteral("RigDet | TipoRiga | Omaggio | Iva | Qta | ValUnitario | ValTotale\n"
                       "1 | A | N | E15 | 1 | 1000 | 1000"));
    a.RigheSpese(QStringLiteral("Riga | Spesa | Iva | Percentuale\n1 | BOL | E10 | 1"));
    a.Testata(QStringLiteral("Bolli = 'S', Pagamento = 'TR3', Abbuono = 0.5, Acconto = 100"));
    a.Calcola();
    ASSERT_EQ(a.calc.osErrori, QString());
    scCalcPiedeFat& c = a.calc;
    // To pay before the stamps: 1000 - 0,50 - 100 = 899,50, in three: 299,83 / 299,83 / 299,84;
    // 1 % = 2,9983 -> 3,00 each.
    EXPECT_DOUBLE_EQ(c.odTotBolliScad, 9);
    EXPECT_EQ(c.oiSpeseScadNum(), 3);
    for (int16_t k = 1; k <= 3; ++k) {
        EXPECT_DOUBLE_EQ(c.odSpeseScad(k), 3) << k;
    }
    EXPECT_EQ(c.odTotBolli, Eur("9"));
    EXPECT_EQ(c.odTotFattura, Eur("1009"));
    EXPECT_EQ(c.odTotPagare, Eur("908,5"));
    const scIva& iva = c.ogIve().ogIva(QStringLiteral("E10"));
    EXPECT_TRUE(iva.obIvaBolli);
    EXPECT_EQ(iva.osDescrizione, u"Es. 10");
    EXPECT_EQ(iva.osDescrLunga, u"Esente art. 10");
    EXPECT_EQ(iva.osTipoIva, u"2");
    EXPECT_EQ(iva.ogControp(QStringLiteral("070916")).odImpon, Eur("9"));

    // The customer is not in the chart of accounts: no stamp per due date, the due dates'
    // line is a notice and the document closes.
    a.Testata(QStringLiteral("ContoCli = '999999'"));
    a.Calcola();
    EXPECT_FALSE(c.obFallito);
    EXPECT_EQ(c.osErrori, QStringLiteral("Errore n°0 : Manca il cliente con codice :01-01-999999 "
                                         "in Calcolo scadenze\r\n"));
    EXPECT_EQ(c.oiNumErrori, 1);
    EXPECT_DOUBLE_EQ(c.odTotBolliScad, 0);
    EXPECT_EQ(c.oiSpeseScadNum(), 0);
    EXPECT_EQ(c.odTotBolli, Currency());
    EXPECT_EQ(c.odTotFattura, Eur("1000"));
}

}  // namespace

namespace {

// The demo company's professional customer (01/01/000003): an invoice of 1000 at 22 % subject
// to withholding 20 %, the pension fund's 4 %, bank receipts in three instalments that bear
// the stamp duty, and no due date in August.
//   Pension 4 % of 1000 = 40: taxable 1040, VAT 228,80, total 1268,80.
//   Withholding 20 % of 1000 = 200; to pay before the stamps 1068,80; per receipt
//   (1068,80 + 2 x 3) / 3 is over 77,47: stamp 2 x 3 = 6, on the exempt code 15.
//   Total 1274,80, to pay 1074,80.
TEST_P(PiedeFinale, FatturaDelProfessionistaDemo) {
    DbProva::Opzioni o;
    o.motore = GetParam();
    o.demo = true;
    DbProva db(o);
    MenuClientFinto host;
    GlobaleProva<MenuClient*> link(gMenuClient, &host);
    ContestoProva ctx;
    ctx.az.db = db.Base();
    ctx.az.host = &host;
    db.Inserisci(QStringLiteral("FatTest"), QStringLiteral(R"(
        Anno | NumRif | DataRif    | FattDocumento | GruppoCli | MastroCli | ContoCli | Moneta | Pagamento | PrezziIvati | PercRitAcc | Bolli | Iva
        2026 | 1      | 2026-06-15 | FAT           | 01        | 01        | 000003   | Euro   | RB3       | N           | 20         | S     | 22)"));
    db.Inserisci(QStringLiteral("FatDett"), QStringLiteral(R"(
        Anno | NumRif | RigLiv | RigDet | TipoRiga | Omaggio | SoggRitAcc | Iva | Qta | ValUnitario | ValTotale
        2026 | 1      | 1      | 1      | A        | N       | S          | 22  | 1   | 1000        | 1000)"));
    db.Inserisci(QStringLiteral("FatSpese"), QStringLiteral(R"(
        Anno | NumRif | Riga | Spesa | SoggRitAcc | CassaPrev | Iva | Percentuale
        2026 | 1      | 1    | CPA   | S          | S         | 22  | 4)"));
    scCalcPiedeFat c;
    c.az = &ctx.az;
    c.osTabTesta = QStringLiteral("FatTest");
    c.osTabDett = QStringLiteral("FatDett");
    c.osTabLiv = QStringLiteral("FatLiv");
    c.osTabSpese = QStringLiteral("FatSpese");
    int16_t anno = 2026;
    int32_t numero = 1;
    c.CalcPiedeFat(anno, numero, false, -1, std::nullopt);
    EXPECT_EQ(c.osErrori, QString());
    EXPECT_EQ(c.odTotImpRitAcc, Eur("1000"));
    EXPECT_EQ(c.odRitAcc, Eur("200"));
    EXPECT_EQ(c.ouTotCassaPrev, Eur("40"));
    EXPECT_EQ(c.odTotSpese, Eur("40"));
    EXPECT_EQ(c.odTotImponibile, Eur("1040"));
    EXPECT_EQ(c.odTotIva, Eur("228,8"));
    EXPECT_EQ(c.odTotBolli, Eur("6"));
    EXPECT_EQ(c.odTotEsente, Eur("6"));
    EXPECT_EQ(c.odTotFattura, Eur("1274,8"));
    EXPECT_EQ(c.odTotPagare, Eur("1074,8"));
    EXPECT_TRUE(c.ogIve().ogIva(QStringLiteral("15")).obIvaBolli);

    // Its due dates: 846 net in three, the VAT on the first; August moved to 10 September,
    // the third stepped from 31 August.
    const Scadenze s = CalcolaScadenze(
        ctx.az, Data::daGma(2026, 6, 15), 846, 228.8, QStringLiteral("RB3"), QStringLiteral("01"),
        QStringLiteral("01"), QStringLiteral("000003"), 2, BolloScadenze());
    EXPECT_EQ(Rate(s), (QStringList{"31/07/2026 510,8 0", "10/09/2026 282 0", "30/09/2026 282 0"}));
}

}  // namespace
