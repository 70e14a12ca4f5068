// Opening the selection, cutting the quote list into groups of compatible quotes, the group's
// currency and customer, and the clearing of the user's work tables between groups. Run once
// per engine: SQLite in Gruppi_test.cpp, PostgreSQL in Gruppi_pg_test.cpp.
#pragma once

#include "AmbienteSelezione.h"

namespace {

class GruppiTest : public ProvaSelezione {
protected:
    // Every group the selection shows, each "31,33" (its quotes' numbers), the groups sorted
    // and joined with "|".
    QString Gruppi() {
        QStringList gruppi;
        sel->EvasioneManuale();
        for (int giri = 0; vista.chiusa == 0 && giri < 10; ++giri) {
            QStringList numeri;
            for (const QString& riga : Teste()) {
                numeri << riga.section(u'|', 0, 0);
            }
            gruppi << numeri.join(u',');
            sel->EstraeOrdiniCoerenti();
        }
        gruppi.sort();
        return gruppi.join(u'|');
    }
};

struct CasoGruppo {
    const char* nome;
    const char* tutti;  // SET clause for all three quotes, or ""
    const char* q32;    // SET clause for quote 32, or ""
    int16_t splitPay;
    const char* gruppi;
};

const std::vector<CasoGruppo> kCasiGruppo = {
    {"tutti compatibili", "", "", 1, "31,32,33"},
    {"cliente", "", "ContoCli = '000002'", 1, "31,33|32"},
    {"moneta", "", "Moneta = 'USD'", 1, "31,33|32"},
    {"pagamento", "", "Pagamento = 'RB30'", 1, "31,33|32"},
    {"vettore in minuscolo", "", "Vettore = 'abc'", 1, "31,32,33"},
    {"iva sospesa", "", "IvaSosp = 'S'", 1, "31,33|32"},
    {"iva sospesa con lo split payment", "", "IvaSosp = 'S'", 2, "31,32,33"},
    {"raggruppamento N: ognuno da solo", "RagOrd = 'n'", "", 1, "31|32|33"},
    {"contratto diverso, raggruppamento C", "RagOrd = 'C'", "Contratto = 'K2'", 1, "31,33|32"},
    {"contratto diverso, raggruppamento S", "", "Contratto = 'K2'", 1, "31,32,33"},
};

// Quotes 31 to 33, equal in every grouping field, the middle one changed: compatible quotes
// share a group even when the incompatible one comes between them by number.
TEST_P(GruppiTest, OgniCampoCheSeparaIGruppi) {
    a->e.olNumRifDa = 31;
    a->e.olNumRifA = 33;
    for (const CasoGruppo& caso : kCasiGruppo) {
        SCOPED_TRACE(caso.nome);
        a->db.Esegui("DELETE FROM PreVenTest WHERE NumRif IN (31, 32, 33)");
        a->db.Inserisci("PreVenTest", R"(
            Anno | NumRif | FattDocumento | DataRif    | Interno | GruppoCli | MastroCli | ContoCli | Moneta | Pagamento | Vettore | IvaSosp | RagOrd | Contratto
            2026 | 31     | PRE           | 2026-03-01 | N       | 01        | 01        | 000001   | Euro   | RD        | ABC     | N       | S      | K1
            2026 | 32     | PRE           | 2026-03-01 | N       | 01        | 01        | 000001   | Euro   | RD        | ABC     | N       | S      | K1
            2026 | 33     | PRE           | 2026-03-01 | N       | 01        | 01        | 000001   | Euro   | RD        | ABC     | N       | S      | K1)");
        if (*caso.tutti) {
            a->db.Esegui(QStringLiteral("UPDATE PreVenTest SET %1 WHERE NumRif IN (31, 32, 33)")
                             .arg(QLatin1String(caso.tutti)));
        }
        if (*caso.q32) {
            a->db.Esegui(QStringLiteral("UPDATE PreVenTest SET %1 WHERE NumRif = 32")
                             .arg(QLatin1String(caso.q32)));
        }
        a->e.oiSplitPay = caso.splitPay;
        vista.chiusa = 0;
        EXPECT_EQ(Gruppi(), QString::fromLatin1(caso.gruppi));
        EXPECT_EQ(vista.chiusa, 1);
        EXPECT_TRUE(a->box->boxes.empty());
        // Closing the form leaves nothing of the user's in the work tables.
        sel->FineSelezione();
        EXPECT_TRUE(Teste().isEmpty());
    }
}

TEST_P(GruppiTest, NessunPreventivo) {
    a->e.olNumRifDa = 90;
    a->e.olNumRifA = 99;
    sel->EvasioneManuale();
    EXPECT_EQ(a->box->Testi(), (QStringList{"Non ci sono dati nell'intervallo specificato"}));
    EXPECT_EQ(vista.chiusa, 1);
    EXPECT_TRUE(vista.ricostruite.empty());
    EXPECT_TRUE(Teste().isEmpty());
}

// Groups of the run's quotes 1 to 3, one customer each: the member currency needs no rate; the
// dollar's is looked up at the evasion date; the customer is the account's description, else
// the name on the quote.
TEST_P(GruppiTest, ValutaEClienteDelGruppo) {
    aiuto.finto.cambi.insert(QStringLiteral("USD"), 1.08);
    sel->EvasioneManuale();
    EXPECT_EQ(Teste(), (QStringList{"1|N|N"}));
    EXPECT_FALSE(sel->obNonCee);
    EXPECT_EQ(sel->osMoneta, "");
    EXPECT_EQ(sel->osMonetaGruppo, "Euro");
    EXPECT_EQ(sel->osCliente, "Rossi srl");
    EXPECT_EQ(vista.ricostruite,
              (std::vector<int>{VistaPreEvaManu::Gruppo | VistaPreEvaManu::Testa |
                                VistaPreEvaManu::Corpo | VistaPreEvaManu::Spese}));
    sel->EstraeOrdiniCoerenti();
    EXPECT_EQ(Teste(), (QStringList{"2|N|N"}));
    EXPECT_EQ(sel->osCliente, "Bianchi snc");
    sel->EstraeOrdiniCoerenti();
    EXPECT_EQ(Teste(), (QStringList{"3|N|N"}));
    EXPECT_TRUE(sel->obNonCee);
    EXPECT_EQ(sel->osMoneta, "USD");
    EXPECT_TRUE(sel->obCambioTrovato);
    EXPECT_DOUBLE_EQ(sel->odCambio, 1.08);
    EXPECT_EQ(sel->otDataCambio, kDataEvasioneProva);
    EXPECT_EQ(sel->osCliente, "Verdi");
    EXPECT_TRUE(aiuto.finto.chiamate.contains("Esegui|USD|30/06/2026"));
    sel->EstraeOrdiniCoerenti();
    EXPECT_EQ(vista.chiusa, 1);
    EXPECT_TRUE(a->box->boxes.empty());

    // Without a rate for the day: 0.
    aiuto.finto.cambi.clear();
    a->e.olNumRifDa = 3;
    sel->EvasioneManuale();
    EXPECT_TRUE(sel->obNonCee);
    EXPECT_FALSE(sel->obCambioTrovato);
    EXPECT_EQ(sel->odCambio, 0);
}

// The next group first releases the locks of the quotes ticked and empties the user's work
// tables; another user's rows stay, and so does a lock this selection did not take.
TEST_P(GruppiTest, IlGruppoSuccessivoPulisceLaSelezione) {
    a->db.Esegui(
        "INSERT INTO PreVenEvaTest (Utente, Anno, NumRif, Selez, EvadeTutto) VALUES "
        "('luigi', 2026, 1, 'S', 'N')");
    a->db.Esegui(
        "INSERT INTO PreVenEvaSpese (Utente, Anno, NumRif, Riga, Selez) VALUES "
        "('luigi', 2026, 5, 1, 'S')");
    sel->EvasioneManuale();
    Testa(1, "S");
    EXPECT_EQ(a->Lock(), (QStringList{"P|2026|1|mario|0"}));
    EXPECT_FALSE(Dett(1).isEmpty());

    sel->EstraeOrdiniCoerenti();
    EXPECT_TRUE(a->Lock().isEmpty());
    EXPECT_TRUE(Dett(1).isEmpty());
    EXPECT_EQ(Teste(), (QStringList{"2|N|N"}));
    EXPECT_EQ(Teste("luigi"), (QStringList{"1|S|N"}));
    EXPECT_EQ(Spese("luigi"), (QStringList{"5|1|S"}));

    // Quote 2 ticked, then its lock removed by the unlock utility and taken by luigi: left to
    // him. Quote 2's head row ticked without this selection's lock: who holds it is told.
    Testa(2, "S");
    a->db.Esegui("DELETE FROM LockGest");
    a->LockDi(QStringLiteral("luigi"), 2);
    sel->EstraeOrdiniCoerenti();
    EXPECT_EQ(a->Lock(), (QStringList{"P|2026|2|luigi|5"}));
    EXPECT_TRUE(a->box->boxes.empty());
    EXPECT_EQ(Teste(), (QStringList{"3|N|N"}));
    a->db.Esegui("UPDATE PreVenEvaTest SET Selez = 'S' WHERE Utente = 'mario'");
    a->LockDi(QStringLiteral("luigi"), 3);
    sel->FineSelezione();
    EXPECT_EQ(a->box->Testi(),
              (QStringList{"Errore N°0 Errore nella riapertura del recordset di lock, Movimento "
                           "n.rif 3 anno 2026 in uso da luigi : "}));
    EXPECT_EQ(a->Lock(), (QStringList{"P|2026|2|luigi|5", "P|2026|3|luigi|5"}));
    EXPECT_TRUE(Teste().isEmpty());
}

// Rows an earlier selection of the user left are deleted when the first group is built; its
// locks are not this selection's and stay, without a word.
TEST_P(GruppiTest, IResiduiDiUnaSelezionePrecedente) {
    a->db.Esegui(
        "INSERT INTO PreVenEvaTest (Utente, Anno, NumRif, Selez, EvadeTutto) VALUES "
        "('mario', 2026, 10, 'S', 'S')");
    a->db.Esegui(
        "INSERT INTO PreVenEvaDett (Utente, Anno, NumRif, RigDet, RigLiv, Livello1, "
        "Livello2) VALUES ('mario', 2026, 10, 1, 1, ' ', ' ')");
    a->LockDi(QStringLiteral("mario"), 10);
    sel->EvasioneManuale();
    EXPECT_EQ(Teste(), (QStringList{"1|N|N"}));
    EXPECT_TRUE(Dett(10).isEmpty());
    EXPECT_EQ(a->Lock(), (QStringList{"P|2026|10|mario|5"}));
    EXPECT_TRUE(a->box->boxes.empty());
}

// The three deletes of the clearing go together: when one fails none is done, the user is told
// and the selection stops.
TEST_P(GruppiTest, UnaPuliziaFallitaFermaLaSelezione) {
    sel->EvasioneManuale();
    a->db.Esegui("DROP TABLE PreVenEvaSpese");
    sel->EstraeOrdiniCoerenti();
    ASSERT_EQ(a->box->boxes.size(), 1u);
    EXPECT_TRUE(a->box->boxes[0].testo.startsWith("Errore N° "));
    EXPECT_TRUE(a->box->boxes[0].testo.endsWith(" in EvasioneManuale (CancellaAppo)"));
    EXPECT_EQ(vista.chiusa, 1);
    EXPECT_EQ(Teste(), (QStringList{"1|N|N"}));
}

// How the engine refuses a group before its lock pass has gone through it.
enum class Fermata { Interrotte, SolaLettura, Impostazione, GiaEvasi };

struct CasoFermata {
    const char* nome;
    Fermata fermata;
    const char* messaggio;  // the engine's one box; %1 the quote it stopped on, 20 or 21
};

const CasoFermata kCasiFermata[] = {
    {"elaborazioni interrotte", Fermata::Interrotte,
     "(DocDaElab) Risultano delle elaborazioni interrotte. Lanciare il programma di ripristino."},
    {"sola lettura", Fermata::SolaLettura,
     "Programma aperto in sola lettura: l'evasione dei preventivi non è consentita."},
    {"impostazione incompleta", Fermata::Impostazione,
     "Manca nella tabella ditta il prefisso iva vendite"},
    // Both quotes evaded since they were ticked: the pass stops on the first it reads,
    // whichever the database returns first.
    {"già evasi", Fermata::GiaEvasi, "Prev. n.rif %1 anno 2026 Già evaso. "},
};

// A group of quotes 20 and 21 that the engine refuses before it reaches them: their locks,
// handed to the engine, are free again after the run, so no lock row is left, the next group
// and the closing of the form say nothing of a lock, and the user can tick the quote again.
// The refused group is followed by another one (quote 22), or is the last.
TEST_P(GruppiTest, UnGruppoRifiutatoNonLasciaILock) {
    for (const CasoFermata& caso : kCasiFermata) {
        for (const int ultimo : {22, 21}) {
            SCOPED_TRACE(std::string(caso.nome) + (ultimo == 22 ? ", poi un altro gruppo" : ""));
            // Each case on a setting of its own.
            sel.reset();
            a.reset();
            Crea();
            Prepara();
            vista = VistaFinta();
            a->db.Inserisci("PreVenTest", R"(
                Anno | NumRif | FattDocumento | DataRif    | Interno | GruppoCli | MastroCli | ContoCli | RagSocCli | Moneta | Pagamento | RagOrd
                2026 | 21     | PRE           | 2026-03-01 | N       | 01        | 01        | 000001   | Rossi     | Euro   | RD        | S
                2026 | 22     | PRE           | 2026-03-01 | N       | 01        | 01        | 000002   | Bianchi   | Euro   | RD        | S)");
            // A quote found in use is given up at once, not retried for ever.
            a->box->risposta = [](const ArgomentiMsgCom& m) {
                return m.Pulsanti().contains(QStringLiteral("Esci")) ? 2 : m.PulsanteIniziale();
            };
            a->e.obEvasManule = true;
            a->e.olNumRifDa = 20;
            a->e.olNumRifA = ultimo;
            if (caso.fermata == Fermata::Interrotte) {
                a->db.Esegui(
                    "INSERT INTO DocDaElab (Utente, Programma, Anno, NumReg, Comando) VALUES "
                    "('mario', 'EvaPreEvPr', 2026, 77, 'C')");
            }
            if (caso.fermata == Fermata::SolaLettura) {
                a->host.lancio.osParam = QStringLiteral("/H:help.chm /RO:/RO");
            }
            if (caso.fermata == Fermata::Impostazione) {
                a->host.parametri[QStringLiteral("Ditta.RegIvaVen")] = QString();
            }
            sel->EvasioneManuale();
            ASSERT_EQ(Teste(), (QStringList{"20|N|N", "21|N|N"}));
            Testa(20, "S");
            Testa(21, "S");
            ASSERT_EQ(a->Lock(), (QStringList{"P|2026|20|mario|0", "P|2026|21|mario|0"}));
            if (caso.fermata == Fermata::GiaEvasi) {
                a->db.Esegui("UPDATE PreVenTest SET Stato = 'E' WHERE NumRif IN (20, 21)");
            }

            EXPECT_EQ(sel->Prosegui({{QStringLiteral("1"), QStringLiteral("N")}}, QString()).esito,
                      EsitoProsegui::Lancia);
            const QString messaggio = QString::fromUtf8(caso.messaggio);
            const QStringList testi = a->box->Testi();
            if (messaggio.contains(u"%1")) {
                EXPECT_TRUE(testi == QStringList{messaggio.arg(20)} ||
                            testi == QStringList{messaggio.arg(21)})
                    << testi.join(u'\n').toStdString();
            } else {
                EXPECT_EQ(testi, QStringList{messaggio});
            }
            EXPECT_EQ(a->Lock(), QStringList{});
            EXPECT_EQ(Teste(),
                      (ultimo == 22 ? QStringList{"22|N|N"} : QStringList{"20|S|S", "21|S|S"}));
            EXPECT_EQ(vista.chiusa, ultimo == 22 ? 0 : 1);
            // The form closes.
            sel->FineSelezione();
            EXPECT_EQ(a->box->Testi(), testi);
            EXPECT_EQ(a->Lock(), QStringList{});

            a->db.Esegui("DELETE FROM DocDaElab");
            a->host.lancio.osParam.clear();
            a->host.parametri[QStringLiteral("Ditta.RegIvaVen")] = QStringLiteral("A");
            a->db.Esegui("UPDATE PreVenTest SET Stato = NULL WHERE NumRif IN (20, 21)");
            // A new selection takes the quote, without a word.
            a->box->boxes.clear();
            sel->EvasioneManuale();
            Testa(20, "S");
            EXPECT_EQ(a->box->Testi(), QStringList{});
            EXPECT_EQ(Teste().value(0), "20|S|S");
            EXPECT_EQ(a->Lock(), QStringList{"P|2026|20|mario|0"});
            sel->FineSelezione();
            EXPECT_EQ(a->Lock(), QStringList{});
            EXPECT_EQ(a->box->Testi(), QStringList{});
        }
    }
}

}  // namespace
