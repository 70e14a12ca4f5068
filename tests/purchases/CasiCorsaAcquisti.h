// Whole runs on the demo company with the program's own services, purchase orders asked:
// the orders the quotes need, closed with their footers, and what a failure or an order in use
// leaves. SQLite in CorsaAcquisti_test.cpp, PostgreSQL in CorsaAcquisti_pg_test.cpp.
#pragma once

#include "common/CorrispettiviProva.h"
#include "common/ProvaDemo.h"
#include "common/TeskAiutoFinto.h"

#include <gtest/gtest.h>

namespace {

// Quotes 1 (12 chairs) and 2 (4 chairs still open; its table is delivered) of Rossi into one
// invoice. The chairs come from supplier 20 01 000901 at 20 a piece, the tables from 000902 at
// 150, by the demo's purchase list ACQ; orders of type OFT into warehouse 01.
class CorsaAcquisti : public ProvaDemo {
protected:
    void Prepara() override {
        ProvaDemo::Prepara();
        host.parametri.insert("Mag.MagPrincipale", QStringLiteral("01"));
        ctx->az.gtDataLavoro = kDataEvasioneProva;
        e.olNumRifA = 2;
        e.oiCreAcq = 1;
        e.ImpostaServizi(ServiziProgramma());

        // The purchase set-up is the test's own: whatever the demo holds of it gives way.
        db->Esegui("delete from TabAcq");
        db->Esegui("delete from FattDocumenti where FattDocumento = 'OFT'");
        db->Esegui(
            "delete from PianoConti where Gruppo = '20' and Mastro = '01' and Conto in "
            "('000901', '000902')");
        db->Esegui("delete from ArtListini where Listino = 'ACQ'");
        db->Inserisci("TabAcq", R"(
            Codice | AcqDocOrd | ListAcq | Oggetto
            1      | OFT       | ACQ     | Ordine da preventivo)");
        db->Inserisci("FattDocumenti", R"(
            FattDocumento | Descrizione           | Tipo | Segno | Interno | MagProposto
            OFT           | Ordine a fornitore    | O    | +     | N       | 01)");
        db->Inserisci("PianoConti", R"(
            Gruppo | Mastro | Conto  | Descrizione     | TipoConto
            20     | 01     | 000901 | Legni del Nord  | 4
            20     | 01     | 000902 | Tavoli e Tavoli | 4)");
        db->Inserisci("ArtListini", R"(
            Articolo | Listino | Livello1 | Livello2 | DataInizio | DataFine   | Prezzo | PrezzoLire | ScoSomSost
            SEDIA01  | ACQ     | ~ç~      | ~ç~      | 2026-01-01 | 9999-12-31 | 20     | 0          | L
            TAVOLO01 | ACQ     | ~ç~      | ~ç~      | 2026-01-01 | 9999-12-31 | 150    | 0          | L)");
        db->Esegui(
            "update Articoli set ArtUMVen = 'NR', FatConVen = 1, ArtUMAcq = 'NR', "
            "FatConAcq = 1, GruppoForAb = '20', MastroForAb = '01', ContoForAb = "
            "'000901' where Articolo = 'SEDIA01'");
        db->Esegui(
            "update Articoli set ArtUMVen = 'NR', FatConVen = 1, ArtUMAcq = 'NR', "
            "FatConAcq = 1, GruppoForAb = '20', MastroForAb = '01', ContoForAb = "
            "'000902' where Articolo = 'TAVOLO01'");
    }
    void TearDown() override { ProvaDemo::TearDown(); }

    QStringList Righe(const QString& sql, const QStringList& colonne) {
        return db->Righe(sql, colonne);
    }
    // "NumRif|ContoFor|TotMerce|TotIva|TotDocum|TotImpon|Nota" of the orders.
    QStringList Ordini() {
        return Righe("select * from OrdAcqTes order by Anno, NumRif",
                     {"NumRif", "ContoFor", "TotMerce", "TotIva", "TotDocum", "TotImpon", "Nota"});
    }
    // "NumRif|Articolo|Qta|NumRifProv" of the order rows.
    QStringList RigheOrdini() {
        return Righe("select * from OrdAcqDett order by NumRif, RigDet",
                     {"NumRif", "Articolo", "Qta", "NumRifProv"});
    }
    // A table row on quote 1, bought from 000902.
    void TavoloSulPreventivo1() {
        db->Esegui(
            "insert into PreVenDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, UM, "
            "FatCon, Qta, QtaEvasa, ValUnitario, ValTotale, Iva, Omaggio) values (2026, 1, "
            "2, 2, 'A', 'TAVOLO01', 'NR', 1, 1, 0, 380, 380, '22', 'N')");
    }

    AiutoProva aiuto;
};

// Both quotes buy their chairs into one order of 000901, closed after each quote: its totals
// cover both (16 x 20 = 320, VAT 22% 70,40), its note names both, no lock is left, and the
// ordered stock grows by 16.
TEST_P(CorsaAcquisti, OrdiniChiusiColPiedeENessunLock) {
    e.LanciaEvasionePrev();
    EXPECT_EQ(e.oiNumErrori, 0) << e.osErrori.toStdString();
    EXPECT_EQ(box->Testi(), QStringList{"Elaborazione terminata"});
    EXPECT_EQ(Ordini(), QStringList{"1|000901|320|70,4|390,4|320|Generato da prev. (rif.): "
                                    "1/2026, 2/2026"});
    EXPECT_EQ(RigheOrdini(), (QStringList{"1|SEDIA01|12|1", "1|SEDIA01|4|2"}));
    EXPECT_EQ(db->Conta("LockGest"), 0);
    EXPECT_EQ(db->Conta("FatTest"), 1);
    EXPECT_EQ(db->Conta("PreVenTest", "NumRif = 1 and Stato = 'E'"), 1);
    EXPECT_EQ(db->Valore("select sum(QtaOrdFor) from ArticoliProg where Articolo = 'SEDIA01' "
                         "and Magazzino = '01' and Anno = 2026")
                  .numero(),
              16.0);
}

// The retail-receipt road: each quote's order is committed by the creator before the quote's
// movement is posted; both quotes are closed, their chairs delivered (the purchase mark
// gives way to the delivery's), the order holds both quotes' rows and no lock is left.
TEST_P(CorsaAcquisti, CorrispettiviConGliOrdini) {
    PreparaCorrispettivi(host, aiuto);
    e.obEvACorrisp = true;
    e.osTipoDocEva.clear();
    e.LanciaEvasionePrev();
    EXPECT_EQ(e.oiNumErrori, 0) << e.osErrori.toStdString();
    EXPECT_EQ(Ordini(), QStringList{"1|000901|320|70,4|390,4|320|Generato da prev. (rif.): "
                                    "1/2026, 2/2026"});
    EXPECT_EQ(RigheOrdini(), (QStringList{"1|SEDIA01|12|1", "1|SEDIA01|4|2"}));
    EXPECT_EQ(db->Conta("MovMagTes", "MagCausale = 'VBA'"), 2);
    EXPECT_EQ(db->Conta("PreVenTest", "NumRif in (1, 2) and Stato = 'E'"), 2);
    EXPECT_EQ(db->Conta("PreVenDett", "Articolo = 'SEDIA01' and FlagStato = 'A'"), 0);
    EXPECT_EQ(db->Conta("LockGest"), 0);
}

// Quote 1's table (second supplier) cannot be bought (the database refuses its purchase row):
// quote 1 rolls back whole, its chairs' order too, and stays to convert; quote 2 goes on with
// an order of its own.
TEST_P(CorsaAcquisti, UnErroreAlSecondoFornitoreAnnullaTuttoIlPreventivo) {
    TavoloSulPreventivo1();
    if (SuServer()) {
        db->Esegui(
            "create function rifiuta_riga() returns trigger language plpgsql as $$ begin "
            "raise exception 'riga rifiutata'; end $$");
        db->Esegui(
            "create trigger NoTavolo before insert on OrdAcqDett for each row when "
            "(new.Articolo = 'TAVOLO01') execute function rifiuta_riga()");
    } else {
        db->Esegui(
            "create trigger NoTavolo before insert on OrdAcqDett when new.Articolo = "
            "'TAVOLO01' begin select raise(abort, 'riga rifiutata'); end");
    }
    e.LanciaEvasionePrev();
    EXPECT_EQ(e.oiNumErrori, 1) << e.osErrori.toStdString();
    EXPECT_EQ(Ordini(), QStringList{"1|000901|80|17,6|97,6|80|Generato da prev. (rif.): 2/2026"});
    EXPECT_EQ(RigheOrdini(), QStringList{"1|SEDIA01|4|2"});
    EXPECT_EQ(db->Conta("PreVenTest", "NumRif = 1 and Stato = 'E'"), 0);
    EXPECT_EQ(db->Conta("PreVenDett", "NumRif = 1 and QtaEvasa > 0"), 0);
    EXPECT_EQ(db->Conta("LockGest"), 0);
}

// The chairs' open order 5, held by luigi.
class CorsaAcquistiOrdineInUso : public CorsaAcquisti {
protected:
    void SetUp() override {
        CorsaAcquisti::SetUp();
        if (Finita()) {
            return;
        }
        db->Esegui(
            "insert into OrdAcqTes (Anno, NumRif, FattDocumento, GruppoFor, MastroFor, "
            "ContoFor, RagOrd, MagazzDest, PrezziIvati, ScontoPag, Moneta, Listino) "
            "values (2026, 5, 'OFT', '20', '01', '000901', 'S', '01', 'N', 'N', 'Euro', "
            "'ACQ')");
        db->Esegui(
            "insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) values "
            "('A', 2026, 5, 'luigi', '0', '5')");
    }
};

// "Esci": the run stops with quote 1 as it was; nothing is bought, luigi's lock alone stays.
TEST_P(CorsaAcquistiOrdineInUso, EsciNonLasciaNulla) {
    box->risposta = [](const ArgomentiMsgCom& a) {
        return a.psLabel.startsWith(QStringLiteral("Fattura in uso")) ? 2 : 1;
    };
    e.LanciaEvasionePrev();
    EXPECT_EQ(box->Testi().value(0), QStringLiteral("Fattura in uso da luigi"));
    EXPECT_EQ(db->Conta("OrdAcqDett"), 0);
    EXPECT_EQ(db->Conta("FatTest"), 0);
    EXPECT_EQ(db->Conta("PreVenTest", "NumRif = 1 and Stato = 'E'"), 0);
    EXPECT_EQ(db->Conta("LockGest", "Tipo = 'A'"), 1);
    EXPECT_EQ(db->Conta("LockGest", "Utente = 'luigi'"), 1);
}

// The question comes once quote 1 has rolled back; luigi lets go and "Riprova" converts the
// quote again, once.
TEST_P(CorsaAcquistiOrdineInUso, RiprovaDopoLAnnullo) {
    int livello = -1;
    box->risposta = [&](const ArgomentiMsgCom& a) {
        if (a.psLabel.startsWith(QStringLiteral("Fattura in uso"))) {
            livello = ctx->az.db.LivelloTrans();
            db->Esegui("delete from LockGest where Utente = 'luigi'");
        }
        return 1;
    };
    e.LanciaEvasionePrev();
    EXPECT_EQ(e.oiNumErrori, 0) << e.osErrori.toStdString();
    EXPECT_EQ(box->Testi(), (QStringList{"Fattura in uso da luigi", "Elaborazione terminata"}));
    EXPECT_EQ(livello, 0);
    EXPECT_EQ(RigheOrdini(), (QStringList{"5|SEDIA01|12|1", "5|SEDIA01|4|2"}));
    EXPECT_EQ(db->Conta("FatDett"), 2);
    EXPECT_EQ(db->Conta("LockGest"), 0);
}

}  // namespace
