#pragma once
// The footer calculation on both engines: its log and failure, the header and stamp-table
// stages, the rows into the VAT summary. The SQLite instance is in Piede_test.cpp, the
// PostgreSQL one in Piede_pg_test.cpp. Every figure is worked out by hand in its comment.

#include "AmbientePiede.h"
#include "company/ContestoAzienda.h"

#include <vector>

namespace {

Currency Imp(const char* testo) {
    return *Currency::daTesto(QString::fromLatin1(testo));
}

// The accumulators of a level that are not 0, "Name=value" joined by blanks.
QString Cumuli(const ImportiIva& x) {
    const std::pair<const char*, CampoImporto> campi[] = {
        {"SVal", &ImportiIva::odSVal},
        {"SValPerSco", &ImportiIva::odSValPerSco},
        {"SValOmaggio", &ImportiIva::odSValOmaggio},
        {"SValOmaggioPerSco", &ImportiIva::odSValOmaggioPerSco},
        {"SValOmaggioT", &ImportiIva::odSValOmaggioT},
        {"Merce", &ImportiIva::odMerce},
    };
    QStringList r;
    for (const auto& [nome, campo] : campi) {
        if (x.*campo != Currency()) {
            r << QLatin1String(nome) + u'=' + (x.*campo).testo();
        }
    }
    return r.join(u' ');
}

const QString kFineRiga = QStringLiteral(") \r\n");

TEST_P(Piede, TestataMancanteUnaSolaRigaEPoiSiRiparte) {
    AmbientePiede a(GetParam());
    a.Righe(
        QStringLiteral("RigDet | TipoRiga | Omaggio | Iva | Qta | ValUnitario | ValTotale\n"
                       "1      | A        | N       | 22  | 1   | 100         | 100"));
    a.Calcola(9);
    EXPECT_EQ(a.calc.osErrori,
              QStringLiteral("Errore n°0 : Non è stata trovata la testata del doc. 9 2026 in  "
                             "CalcPiedeFat (Lettura testata) \r\n"));
    EXPECT_EQ(a.calc.oiNumErrori, 1);
    EXPECT_TRUE(a.calc.obFallito);
    EXPECT_EQ(a.calc.ogIve().ocCollIva.Conta(), 0);

    // The same object on a document that exists: nothing of the failure stays.
    a.Calcola(1);
    EXPECT_EQ(a.calc.osErrori, QString());
    EXPECT_EQ(a.calc.oiNumErrori, 0);
    EXPECT_FALSE(a.calc.obFallito);
    EXPECT_EQ(a.calc.ogIve().ogIva(QStringLiteral("22")).odMerce, Imp("100"));
}

TEST_P(Piede, UnErroreDelDatabaseFermaIlCalcoloConLaSuaFase) {
    AmbientePiede a(GetParam());
    a.host.parametri.insert(QStringLiteral("Mag.GesTaglie"), QStringLiteral("S"));
    a.db.Esegui(QStringLiteral("drop table FatLiv"));
    a.Calcola();
    EXPECT_TRUE(a.calc.obFallito);
    EXPECT_EQ(a.calc.oiNumErrori, 1);
    EXPECT_TRUE(a.calc.osErrori.startsWith(QStringLiteral("Errore n°")));
    EXPECT_TRUE(a.calc.osErrori.endsWith(
        QStringLiteral(" in  CalcPiedeFat (Lettura Dettagli Normali) \r\n")))
        << a.calc.osErrori.toStdString();
}

TEST_P(Piede, IlRegistroTiene30RigheEPoiConta) {
    AmbientePiede a(GetParam());
    // 31 rows whose discount chain is rejected: 31 notices, the calculation goes on.
    QString righe = QStringLiteral(
        "RigDet | TipoRiga | Omaggio | Iva | Qta | ValUnitario | "
        "ValTotale | Scontotot");
    for (int i = 1; i <= 31; ++i) {
        righe += QStringLiteral("\n%1 | A | N | 22 | 1 | 10 | 10 | 1++1").arg(i);
    }
    a.Righe(righe);
    a.Calcola();
    EXPECT_FALSE(a.calc.obFallito);
    EXPECT_EQ(a.calc.oiNumErrori, 31);
    EXPECT_EQ(a.calc.osErrori.count(QStringLiteral("\r\n")), 30);
    EXPECT_TRUE(a.calc.osErrori.endsWith(QStringLiteral("\r\n..............")));
    EXPECT_TRUE(a.calc.osErrori.startsWith(
        QStringLiteral("Errore n°0 : Sconto della riga 1 non valido: 1++1 (calcolato come 0%) in  "
                       "CalcPiedeFat (Lettura Dettagli Normali) \r\n")))
        << a.calc.osErrori.toStdString();
    // 31 rows of 10,00 at 0 %.
    EXPECT_EQ(a.calc.ogIve().ogIva(QStringLiteral("22")).odMerce, Imp("310"));
}

// ---- Header and stamp table ----

TEST_P(Piede, LaTestataDaiSuoiCampi) {
    AmbientePiede a(GetParam());
    a.Testata(
        QStringLiteral("PrezziIvati = 's', ScontoPag = ' 10+5 ', Abbuono = 1.5, "
                       "Acconto = 100, ScoPagSuDett = 'S'"));
    a.Calcola();
    const LavoroPiede& l = a.calc.Lavoro();
    EXPECT_TRUE(l.prezziIvati);
    EXPECT_TRUE(l.scoPagSuDett);
    EXPECT_EQ(l.numDec, 2);
    EXPECT_EQ(l.moneta, u"Euro");
    EXPECT_EQ(l.tipoEffetto, u"1");
    EXPECT_EQ(l.regimeMargine, u"N");
    EXPECT_EQ(a.calc.odAbbuono, Imp("1,5"));
    EXPECT_EQ(a.calc.odAcconto, Imp("100"));
    EXPECT_EQ(a.calc.osScontoPag, u"10+5");
    // 100 - 90 x 95 / 100 = 14,5.
    EXPECT_EQ(a.calc.odScontoPag, Imp("14,5"));
    // No rows: only the notice of the row stage.
    EXPECT_FALSE(a.calc.obFallito);
}

TEST_P(Piede, ScontoPagamento) {
    struct Caso {
        const char* catena;
        const char* perc;
        bool avviso;
    };
    const Caso casi[] = {
        {"NULL", "0", false},
        {"'   '", "0", false},
        {"'2'", "2", false},
        // 100 - 98,75^3 / 10000 = 3,7033203125: six decimals 3,703320, stored with four.
        {"'1,25+1,25+1,25'", "3,7033", false},
        // Two signs in a row: rejected, 0 %, and said in the log.
        {"'5++2'", "0", true},
    };
    AmbientePiede a(GetParam());
    a.Righe(
        QStringLiteral("RigDet | TipoRiga | Omaggio | Iva | Qta | ValUnitario | ValTotale\n"
                       "1      | A        | N       | 22  | 1   | 100         | 100"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.catena);
        a.Testata(QStringLiteral("ScontoPag = ") + QLatin1String(c.catena));
        a.Calcola();
        EXPECT_EQ(a.calc.odScontoPag, Imp(c.perc));
        EXPECT_FALSE(a.calc.obFallito);
        EXPECT_EQ(a.calc.osErrori,
                  c.avviso ? QStringLiteral("Errore n°0 : Sconto del pagamento non valido: 5++2 "
                                            "(calcolato come 0%) in  CalcPiedeFat (Lettura "
                                            "testata) \r\n")
                           : QString());
    }
}

TEST_P(Piede, TabellaBolliSecondoLaMoneta) {
    AmbientePiede a(GetParam());
    // Key 2 is written first; the row with the lowest key counts.
    a.db.Inserisci(QStringLiteral("TaBolli"), QStringLiteral(R"(
        Progressivo | CodEseBollo | MaxNoBollo
        2           | 22          | 999)"));
    a.db.Inserisci(QStringLiteral("TaBolli"), QStringLiteral(R"(
        Progressivo | CodEseBollo | GruppoBol | MastroBol | ContoBol | PercBolloTratte | MaxNoBollo | MaxNoBolloLire | BolloEsente | BolloEsenteLire | Arrotond | ArrotondLire | Sca1BolRB | Sca1BolRBLire | Bollo1RB | Bollo1RBLire | Sca2BolRB | Bollo2RB | Bollo2RBLire
        1           | E15         | 07        | 02        | 000015   | 1,2             | 77,47      | 150000         | 2           | 4000            | 0,1      | 100          | 129,11    | 250000        | 1,5      | 3000         | NULL      | 2        | 4000)"));
    struct Caso {
        const char* moneta;
        bool presenti;
        const char *soglia, *esente, *arrotonda, *limite1, *bollo1, *bollo2;
    };
    const Caso casi[] = {
        {"Euro", true, "77,47", "2", "0,1", "129,11", "1,5", "2"},
        {"L.", true, "150000", "4000", "100", "250000", "3000", "4000"},
        {"l.", true, "150000", "4000", "100", "250000", "3000", "4000"},
        {"USD", false, "0", "0", "0", "0", "0", "0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.moneta);
        a.Testata(QStringLiteral("Moneta = '%1'").arg(QLatin1String(c.moneta)));
        a.Calcola();
        const ParametriBolli& b = a.calc.Lavoro().bolli;
        EXPECT_EQ(b.presenti, c.presenti);
        EXPECT_EQ(b.soglia, Imp(c.soglia));
        EXPECT_EQ(b.esente, Imp(c.esente));
        EXPECT_EQ(b.arrotonda, Imp(c.arrotonda));
        EXPECT_EQ(b.limiti[1], Imp(c.limite1));
        EXPECT_EQ(b.importi[1], Imp(c.bollo1));
        EXPECT_EQ(b.importi[2], Imp(c.bollo2));
        if (c.presenti) {
            EXPECT_EQ(b.iva, u"E15");
            EXPECT_EQ(b.conto, u"0702000015");
            EXPECT_EQ(b.perc, Imp("1,2"));
            // An empty limit is no limit; the lire one is empty too.
            EXPECT_EQ(b.limiti[2], Imp("99999999999999"));
            EXPECT_EQ(a.calc.osContoBol, u"000015");
        }
    }
}

// ---- Rows into the VAT summary ----

// Each row books 100 on an account of its own; the payment discount is 2 % and deposits are
// managed. Which accumulator each row reaches, on its account line and on its sub-line.
TEST_P(Piede, InstradamentoDelleRighe) {
    AmbientePiede a(GetParam());
    a.Testata(QStringLiteral("ScontoPag = '2'"));
    a.Personale("Fatture", "GestVuotiCauz", "s");
    a.Righe(QStringLiteral(R"(
        RigDet | TipoRiga | Articolo | Omaggio | FlScontoPag | Iva | GruppoVen | ContoVen | Qta | ValUnitario | ValTotale
        1      | A        | SEDIA    | N       | N           | 22  | 04        | R1       | 1   | 100         | 100
        2      | A        | SEDIA    | N       | S           | 22  | 04        | R2       | 1   | 100         | 100
        3      | M        | SEDIA    | I       | N           | 22  | 04        | R3       | 1   | 100         | 100
        4      | A        | SEDIA    | I       | S           | 22  | 04        | R4       | 1   | 100         | 100
        5      | A        | SEDIA    | S       | S           | 22  | 04        | R5       | 1   | 100         | 100
        6      | A        | CASSA    | N       | N           | 22  | 04        | R6       | 1   | 100         | 100
        7      | A        | SEDIA    | NULL    | N           | 22  | 04        | R7       | 1   | 100         | 100
        8      | A        | SEDIA    | i       | s           | 22  | 04        | R8       | 1   | 100         | 100
        9      | A        | CASSA    | N       | S           | 22  | 04        | R9       | 1   | 100         | 100
        10     | D        | SEDIA    | N       | N           | 22  | 04        | R10      | 1   | 100         | 100)"));
    a.Calcola();
    ASSERT_EQ(a.calc.osErrori, QString());
    const scIva& iva = a.calc.ogIve().ogIva(QStringLiteral("22"));
    const std::pair<const char*, const char*> attesi[] = {
        {"04R1", "SVal=100 Merce=100"},
        {"04R2", "SValPerSco=100 Merce=100"},
        {"04R3", "SValOmaggio=100"},
        {"04R4", "SValOmaggioPerSco=100"},
        {"04R5", "SValOmaggioT=100"},
        {"04R6", "SVal=100"},  // a deposit
        {"04R7", "SVal=100"},  // no gift kind: not goods either
        {"04R8", "SValOmaggioPerSco=100"},
        {"04R9", "SValPerSco=100"},
    };
    ASSERT_EQ(iva.ocCollControPte.Conta(), 9);  // the descriptive row counts nowhere
    for (const auto& [conto, cumuli] : attesi) {
        SCOPED_TRACE(conto);
        const scControP& cp = iva.ogControp(QLatin1String(conto));
        EXPECT_EQ(Cumuli(cp), QLatin1String(cumuli));
        EXPECT_EQ(cp.ocCdcCompetenza.Conta(), 1);
        EXPECT_EQ(Cumuli(cp.ogCdcComp(QString(), QString())), QLatin1String(cumuli));
    }
    EXPECT_EQ(Cumuli(iva), QStringLiteral("SVal=300 SValPerSco=200 SValOmaggio=100 "
                                          "SValOmaggioPerSco=200 SValOmaggioT=100 Merce=200"));
    EXPECT_TRUE(a.calc.obOmaSIvaPres);
    EXPECT_TRUE(a.calc.obOmaTotPres);
}

// A row marked for the payment discount stays out of it when the document has none, or when
// the discount is already on the rows; without deposit management a deposit article is goods.
TEST_P(Piede, RigaSenzaScontoPagamento) {
    const char* testate[] = {"ScontoPag = NULL", "ScontoPag = '2', ScoPagSuDett = 'S'"};
    AmbientePiede a(GetParam());
    a.Righe(QStringLiteral(R"(
        RigDet | TipoRiga | Articolo | Omaggio | FlScontoPag | Iva | Qta | ValUnitario | ValTotale
        1      | A        | CASSA    | N       | S           | 22  | 1   | 100         | 100)"));
    for (const char* t : testate) {
        SCOPED_TRACE(t);
        a.Testata(QLatin1String(t));
        a.Calcola();
        EXPECT_EQ(Cumuli(a.calc.ogIve().ogIva(QStringLiteral("22"))),
                  QStringLiteral("SVal=100 Merce=100"));
        EXPECT_FALSE(a.calc.obOmaSIvaPres);
        EXPECT_FALSE(a.calc.obOmaTotPres);
    }
}

TEST_P(Piede, LivelliDiSconto) {
    struct Riga {
        const char* unitario;
        double qta;
        const char* sconti;
    };
    struct Caso {
        const char* nome;
        std::vector<Riga> righe;
        std::vector<double> livelli;  // levels 1 .. n of line 22
        bool arrUnit = false;
        int avvisi = 0;
    };
    const std::vector<Caso> casi = {
        // 200; 200 x 0,90 = 180; 200 x 0,90 x 0,95 = 171.
        {"DueSconti", {{"100", 2, "10+5"}}, {200, 180, 171}},
        // The second row adds 200, 180 and, after all its discounts, 180 again.
        {"DueRighe", {{"100", 2, "10+5"}, {"100", 2, "10"}}, {400, 360, 351}},
        {"DueRigheAlContrario", {{"100", 2, "10"}, {"100", 2, "10+5"}}, {400, 360, 351}},
        // "0" with blanks is no discount: 200 on every level.
        {"RigaSenzaSconto", {{"100", 2, "10+5"}, {"100", 2, " 0 "}}, {400, 380, 371}},
        // A level added later starts from level 1 (200), then the row adds 180.
        {"LivelloAggiunto", {{"100", 2, ""}, {"100", 2, "10"}}, {400, 380}},
        // "5-3" is one part; the last level is the whole chain: 100 - 90 x 95 x 103 / 10000
        // = 11,935 %, 88,065 x 2 = 176,13.
        {"ScontoConMaggiorazione", {{"100", 2, "10+5-3"}}, {200, 180, 176.13}},
        // "5++2": parts 5, "", 2. Levels 2 ("5") and 3 ("5+") take 5 %, level 4 the rejected
        // chain at 0 %.
        {"CatenaRifiutata", {{"100", 2, "5++2"}}, {200, 190, 190, 200}, false, 1},
        // 10,005 x 0,9 = 9,0045: rounded to 9,00 before the quantity, 27,00; else 27,0135
        // rounded to 27,01. Level 1 is never rounded: 30,015.
        {"UnitarioArrotondato", {{"10,005", 3, "10"}}, {30.015, 27.00}, true},
        {"UnitarioNonArrotondato", {{"10,005", 3, "10"}}, {30.015, 27.01}, false},
    };
    AmbientePiede a(GetParam());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        a.db.Esegui(QStringLiteral("delete from FatDett"));
        QString righe = QStringLiteral(
            "RigDet | TipoRiga | Omaggio | Iva | Qta | ValUnitario | "
            "ValTotale | Scontotot");
        int n = 0;
        for (const Riga& r : c.righe) {
            righe += QStringLiteral("\n%1 | A | N | 22 | %2 | %3 | 0 | \"%4\"")
                         .arg(++n)
                         .arg(r.qta)
                         .arg(QLatin1String(r.unitario), QLatin1String(r.sconti));
        }
        a.Righe(righe);
        a.ctx.az.gbArrUnitIntermedio = c.arrUnit;
        a.Calcola();
        EXPECT_EQ(a.calc.oiNumErrori, c.avvisi) << a.calc.osErrori.toStdString();
        EXPECT_FALSE(a.calc.obFallito);
        const scIva& iva = a.calc.ogIve().ogIva(QStringLiteral("22"));
        ASSERT_EQ(iva.oiNumSconti(), static_cast<int16_t>(c.livelli.size()));
        for (size_t i = 0; i < c.livelli.size(); ++i) {
            EXPECT_NEAR(iva.odMerceSco(static_cast<int16_t>(i + 1)), c.livelli[i], 1e-9)
                << "livello " << i + 1;
        }
    }
}

TEST_P(Piede, MerceNettaDiIva) {
    struct Caso {
        const char* prezziIvati;
        const char* netta;
    };
    // 122,00 at 22 % holds 100,00; 110,00 at 10 % holds 100,00.
    const Caso casi[] = {{"S", "200"}, {"N", "232"}, {"NULL", "232"}};
    AmbientePiede a(GetParam());
    a.Righe(QStringLiteral(R"(
        RigDet | TipoRiga | Omaggio | Iva | Qta | ValUnitario | ValTotale
        1      | A        | N       | 22  | 1   | 122         | 122
        2      | A        | N       | 10  | 1   | 110         | 110
        3      | A        | I       | 10  | 1   | 50          | 50)"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.prezziIvati);
        a.Testata(QStringLiteral("PrezziIvati = ") +
                  (QLatin1String(c.prezziIvati) == u"NULL"
                       ? QStringLiteral("NULL")
                       : QStringLiteral("'%1'").arg(QLatin1String(c.prezziIvati))));
        a.Calcola();
        EXPECT_EQ(a.calc.Lavoro().totMerceNetta, Imp(c.netta));
    }
}

// In the margin scheme the used-goods kind splits a VAT code; the account is the null-safe
// join of the row's three parts, or the default sales account; the sub-line is the cost
// centre and the competence period. Lines come in the query's order: by VAT code, then by
// account text.
TEST_P(Piede, ChiaviDelRiepilogo) {
    AmbientePiede a(GetParam());
    a.Testata(QStringLiteral("FattDocumento = 'FMA'"));
    a.Righe(QStringLiteral(R"(
        RigDet | TipoRiga | Omaggio | Iva | BeneUsato | GruppoVen | MastroVen | ContoVen | CentroDiCosto | CompGiornMens | DataCompDa | DataCompA  | Qta | ValUnitario | ValTotale
        1      | A        | N       | 22  | A         | 04        | NULL      | 0009     | CC1           | G             | 2026-01-01 | 2026-03-31 | 1   | 10          | 10
        2      | A        | N       | 22  | B         | NULL      | NULL      | NULL     | NULL          | NULL          | NULL       | NULL       | 1   | 20          | 20
        3      | A        | N       | 22  | NULL      | 05        | 01        | 1        | NULL          | G             | NULL       | NULL       | 1   | 30          | 30
        4      | A        | N       | 22  | a         | 04        | NULL      | 0009     | CC1           | NULL          | NULL       | NULL       | 1   | 40          | 40)"));
    a.Calcola();
    ASSERT_EQ(a.calc.osErrori, QString());
    const scIve& ive = a.calc.ogIve();
    QStringList chiavi;
    for (const scIva& iva : ive.ocCollIva) {
        for (const scControP& cp : iva.ocCollControPte) {
            for (const scControPCDCComp& sub : cp.ocCdcCompetenza) {
                chiavi << iva.osIva + u'|' + cp.osConto + u'|' + sub.osKey + u'|' +
                              sub.odMerce.testo();
            }
        }
    }
    // Row 2 has the empty account text and comes first; row 4's "a" is row 1's "A".
    EXPECT_EQ(chiavi,
              (QStringList{"22~§B|0401000001|CD|20", "22~§A|040009|CCC1DG01/01/202631/03/2026|10",
                           "22~§A|040009|CCC1D|40", "22|05011|CD|30"}));
}

// Outside the margin scheme the used-goods kind is ignored.
TEST_P(Piede, BeneUsatoFuoriDalMargine) {
    AmbientePiede a(GetParam());
    a.Righe(QStringLiteral(R"(
        RigDet | TipoRiga | Omaggio | Iva | BeneUsato | Qta | ValUnitario | ValTotale
        1      | A        | N       | 22  | A         | 1   | 10          | 10
        2      | A        | N       | 22  | B         | 1   | 20          | 20)"));
    a.Calcola();
    ASSERT_EQ(a.calc.ogIve().ocCollIva.Conta(), 1);
    EXPECT_EQ(a.calc.ogIve().ogIva(QStringLiteral("22")).odMerce, Imp("30"));
}

TEST_P(Piede, DocumentoSenzaRigheValorizzate) {
    struct Caso {
        const char* nome;
        bool errNoDett;
        const char* gesTaglie;
        bool righeDescrittive;
        bool avviso;
    };
    const Caso casi[] = {
        {"NessunaRiga", true, "N", false, true},
        {"NessunaRigaSenzaAvviso", false, "N", false, false},
        // The level form reads the valued kinds only: nothing comes back.
        {"SoloDescrittiveATaglie", true, "S", true, true},
        // The plain form reads every row and skips them.
        {"SoloDescrittive", true, "N", true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        AmbientePiede a(GetParam());
        a.host.parametri.insert(QStringLiteral("Mag.GesTaglie"), QString::fromLatin1(c.gesTaglie));
        if (c.righeDescrittive) {
            a.Righe(
                QStringLiteral("RigDet | TipoRiga | Iva | Qta | ValUnitario | ValTotale\n"
                               "1      | D        | 22  | 1   | 100         | 100"));
        }
        a.calc.obErrNoDett = c.errNoDett;
        a.Calcola();
        EXPECT_FALSE(a.calc.obFallito);
        EXPECT_EQ(a.calc.osErrori,
                  c.avviso ? QStringLiteral("Errore n°0 : Documento senza dettagli: 1 2026 in  "
                                            "CalcPiedeFat (Lettura Dettagli Normali) \r\n")
                           : QString());
        EXPECT_EQ(a.calc.ogIve().ocCollIva.Conta(), 0);
        EXPECT_EQ(a.calc.odTotMerce, Currency());
    }
}

// A row with level rows: one result row per level row, with the level row's values and the
// row's own quantity.
TEST_P(Piede, RigheATaglie) {
    AmbientePiede a(GetParam());
    a.host.parametri.insert(QStringLiteral("Mag.GesTaglie"), QStringLiteral("S"));
    a.Righe(QStringLiteral(R"(
        RigDet | RigLiv | TipoRiga | Omaggio | Iva | Qta | ValUnitario | ValTotale
        1      | 1      | A        | N       | 22  | 10  | 30          | 300
        2      | 2      | A        | N       | 22  | 1   | 5           | 5)"));
    a.Livelli(QStringLiteral(R"(
        RigLiv | Livello1 | Livello2 | Qta | ValUnitario | ValTotale
        1      | M        | BLU      | 4   | 30          | 120
        1      | L        | BLU      | 6   | 31          | 186)"));
    a.Calcola();
    const scIva& iva = a.calc.ogIve().ogIva(QStringLiteral("22"));
    // 120 + 186 from the level rows, 5 from row 2.
    EXPECT_EQ(iva.odMerce, Imp("311"));
    // Level 1: 10 x 30 + 10 x 31 + 1 x 5.
    EXPECT_NEAR(iva.odMerceSco(1), 615, 1e-9);
}

TEST_P(Piede, RitenutaSoloRigheSoggette) {
    AmbientePiede a(GetParam());
    a.Righe(QStringLiteral(R"(
        RigDet | TipoRiga | Omaggio | SoggRitAcc | Iva | Qta | ValUnitario | ValTotale
        1      | A        | N       | S          | 22  | 1   | 10          | 10
        2      | A        | I       | N          | 22  | 1   | 20          | 20)"));
    int16_t anno = 2026;
    int32_t numero = 1;
    a.calc.CalcPiedeFat(anno, numero, true, -1, std::nullopt);
    EXPECT_EQ(Cumuli(a.calc.ogIve().ogIva(QStringLiteral("22"))),
              QStringLiteral("SVal=10 Merce=10"));
    EXPECT_FALSE(a.calc.obOmaSIvaPres);
}

}  // namespace
