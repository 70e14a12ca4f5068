// The purchase orders the creator writes end to end: one order per supplier found or created,
// locked, filled and closed with its footer; orders in use; failures that leave nothing
// behind. SQLite in CreaAcq_test.cpp, PostgreSQL in CreaAcq_pg_test.cpp.
#pragma once

#include "AmbienteAcquisti.h"
#include "common/ProvaAmbiente.h"
#include "company/ContestoAzienda.h"
#include "run/AmbienteRun.h"
#include "run/RegistroErrori.h"
#include "suite/db/AmbitoTrans.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The real creator, counting its closings.
class CreaAcqContato : public scCreaAcq {
public:
    int chiusure = 0;

protected:
    void ChiudiAcquisto() override {
        ++chiusure;
        scCreaAcq::ChiudiAcquisto();
    }
};

// Quote 2026/1: row 1 three ART1 (supplier 000007, list price 10), row 2 two ART2 (000008,
// 20), row 3 one ART3 (000009, 30), all VAT 22, in pieces bought by the piece. Stock in
// warehouse 01: ART1 10 (7 left after the quote), ART2 none (-2), ART3 2 with a minimum of 5
// (1 left). Orders of type OFA into warehouse 01 at list ACQ in euro.
class CreaAcq : public ProvaAmbiente<AmbienteAcquisti> {
protected:
    void Prepara() override {
        a->host.parametri[QStringLiteral("Mag.MagPrincipale")] = QStringLiteral("01");
        a->AcquistiAPezzi();
        a->db.Esegui(
            QStringLiteral("update Articoli set ScortaMinima = 5 where Articolo = 'ART3'"));
        a->Riga(1, QStringLiteral("ART1"), 3);
        a->Riga(2, QStringLiteral("ART2"), 2);
        a->Riga(3, QStringLiteral("ART3"), 1);
        a->db.Esegui(QStringLiteral("update PreVenDett set UM = 'PZ', Iva = '22'"));
        a->Prog(QStringLiteral("ART1"), 10);
        a->Prog(QStringLiteral("ART3"), 2);
    }

    // Runs the creator on quote 2026/1; it is left for the test to look at.
    std::unique_ptr<CreaAcqContato> Lancia(int16_t opzione, bool corrisp = false) {
        auto c = std::make_unique<CreaAcqContato>();
        c->az = &a->ctx.az;
        c->oiAnnoPrev = 2026;
        c->olNumRifPrev = 1;
        c->oiCreAcq = opzione;
        c->obCorrisp = corrisp;
        c->LanciaCreaz();
        return c;
    }
    QStringList Righe(const QString& sql, const QStringList& colonne) {
        return a->db.Righe(sql, colonne);
    }
    // "NumRif|ContoFor|TotMerce|TotIva|TotDocum|TotImpon" of the orders of 2026.
    QStringList Testate() {
        return Righe(QStringLiteral("select * from OrdAcqTes where Anno = 2026 order by NumRif"),
                     {"NumRif", "ContoFor", "TotMerce", "TotIva", "TotDocum", "TotImpon"});
    }
    // "NumRif|Articolo|Qta|ValTotale" of the order rows.
    QStringList RigheOrdini() {
        return Righe(QStringLiteral("select * from OrdAcqDett order by NumRif, RigDet"),
                     {"NumRif", "Articolo", "Qta", "ValTotale"});
    }
    QStringList Segni() {
        return Righe(QStringLiteral("select * from PreVenDett order by RigLiv"),
                     {"RigLiv", "FlagStato"});
    }
    // An order already there, open and with the values the creator searches by.
    void OrdineAperto(int numRif, const QString& conto, const QString& extra = {},
                      const QString& valori = {}, int anno = 2026) {
        a->db.Esegui(
            QStringLiteral("insert into OrdAcqTes (Anno, NumRif, FattDocumento, GruppoFor, "
                           "MastroFor, ContoFor, RagOrd, MagazzDest, PrezziIvati, "
                           "ScontoPag, Moneta, Listino%1) values (%2, %3, 'OFA', '20', "
                           "'01', '%4', 'S', '01', 'N', 'N', 'Euro', 'ACQ'%5)")
                .arg(extra)
                .arg(anno)
                .arg(numRif)
                .arg(conto, valori));
    }
};

struct CasoOpzione {
    const char* nome;
    int16_t opzione;
    QStringList righe;  // "NumRif|Articolo|Qta|ValTotale"
};

const CasoOpzione kCasiOpzione[] = {
    {"nessuno", 0, {}},
    // Each supplier its own order, numbered in supplier order.
    {"tutti", 1, {"1|ART1|3|30", "2|ART2|2|40", "3|ART3|1|30"}},
    // ART2 up from -2 to its minimum 0, ART3 from 1 to 5; ART1 (7 over 0) is not bought.
    {"sottoscorta", 2, {"1|ART2|2|40", "2|ART3|4|120"}},
    // Only ART2 goes below zero.
    {"esauriti", 3, {"1|ART2|2|40"}},
};

TEST_P(CreaAcq, OgniOpzioneCompraLeSueRighe) {
    for (const CasoOpzione& caso : kCasiOpzione) {
        SCOPED_TRACE(caso.nome);
        a->db.Esegui(QStringLiteral("delete from OrdAcqDett"));
        a->db.Esegui(QStringLiteral("delete from OrdAcqTes"));
        a->db.Esegui(QStringLiteral("delete from NumeriRiservati"));
        a->db.Esegui(QStringLiteral("update PreVenDett set FlagStato = 'N'"));
        const auto c = Lancia(caso.opzione);
        EXPECT_FALSE(c->obEsci) << c->osErrori.toStdString();
        EXPECT_EQ(c->oiNumErrori, 0) << c->osErrori.toStdString();
        EXPECT_EQ(RigheOrdini(), caso.righe);
        EXPECT_EQ(a->db.Conta("OrdAcqTes"), caso.righe.size());
        EXPECT_EQ(a->db.Conta("LockGest"), 0);
    }
}

// Three suppliers: three new orders, each closed once with the footer's totals (VAT 22 on
// 30, 40 and 30), unlocked, the quote rows marked done and named in each order's note.
TEST_P(CreaAcq, TreFornitoriTreOrdiniChiusiUnaVolta) {
    const auto c = Lancia(1);
    ASSERT_FALSE(c->obEsci) << c->osErrori.toStdString();
    EXPECT_EQ(c->chiusure, 3);
    EXPECT_EQ(Testate(), (QStringList{"1|000007|30|6,6|36,6|30", "2|000008|40|8,8|48,8|40",
                                      "3|000009|30|6,6|36,6|30"}));
    EXPECT_EQ(Righe(QStringLiteral("select * from OrdAcqTes where NumRif = 1"),
                    {"FattDocumento", "MagazzProv", "MagazzDest", "Listino", "Moneta",
                     "PrezziIvati", "RagOrd", "Tipo", "Provenienza", "Nota"}),
              QStringList{"OFA|2001000007|01|ACQ|Euro|N|S|2|P|Generato da prev. (rif.): 1/2026"});
    EXPECT_EQ(a->db.Conta("LockGest"), 0);
    EXPECT_EQ(Segni(), (QStringList{"1|0", "2|0", "3|0"}));
}

// A new header from the purchase document type (warehouse, price on delivery notes, note
// codes compacted), the supplier (account, VAT, payment and its discount, bank, discount,
// delivery terms, carrier) and the rate of its currency on the working date.
TEST_P(CreaAcq, LaTestataNuova) {
    a->aiuto.finto.cambi[QStringLiteral("Euro")] = 1;
    a->db.Esegui(QStringLiteral("delete from PreVenDett where RigLiv > 1"));
    a->db.Esegui(QStringLiteral("update TabAcq set Oggetto = 'Riordino'"));
    a->db.Inserisci(QStringLiteral("FattDocumenti"), QStringLiteral(R"(
        FattDocumento | MagProposto | PrezzoDDT | NumNota1 | NumNota2 | NumNota3
        OFA           | 02          | S         |          | X        | Y)"));
    a->db.Inserisci(QStringLiteral("Pagamenti"), QStringLiteral(R"(
        Pagamento | Sconto
        RD        | 2)"));
    a->db.Esegui(
        QStringLiteral("update PianoConti set Iva = '22', IvaSosp = 'N', Pagamento = "
                       "'RD', Banca = 'B1', Sconto = '5+2', Resa = 'FR', Vettore = 'V9' "
                       "where Conto = '000007'"));
    const auto c = Lancia(1);
    ASSERT_FALSE(c->obEsci) << c->osErrori.toStdString();
    EXPECT_EQ(Righe(QStringLiteral("select * from OrdAcqTes"),
                    {"Anno",        "NumRif",     "DataRif",    "FattDocumento", "ConsTotale",
                     "Descrizione", "MagazzProv", "MagazzDest", "OrdAperto",     "PrezzoOrd",
                     "Tipo",        "Iva",        "IvaSosp",    "Cambio",        "Pagamento",
                     "Banca",       "ScontoFor",  "ScontoPag",  "Interno",       "Resa",
                     "Vettore",     "NumNota1",   "NumNota2",   "NumNota3",      "StampoNota"}),
              QStringList{"2026|1|15/05/2026|OFA|N|Riordino|2001000007|02|N|S|2|22|N|1|RD|B1|5+"
                          "2|S|N|FR|V9|X|Y|-|N"});
}

struct CasoListino {
    const char* nome;
    const char* docListino;   // the purchase document type's list
    const char* fornListino;  // the supplier's list
    const char* tabListino;   // the purchase settings' list
    const char* attesa;       // the header's "Listino|Moneta|PrezziIvati"
};

// The first list that applies: the document type's, the supplier's, the settings'; none: the
// company currency without VAT. Each list read under its own name.
const CasoListino kCasiListino[] = {
    {"tipo_documento", "LD", "LF", "ACQ", "LD|Euro|S"},
    {"fornitore", "", "LF", "ACQ", "LF|USD|N"},
    {"impostazioni", "", "", "ACQ", "ACQ|Euro|N"},
    {"nessuno", "", "", "", "-|Euro|N"},
};

TEST_P(CreaAcq, IlListinoDellaTestata) {
    a->ctx.az.gsMoneta = QStringLiteral("Euro");
    a->aiuto.finto.cambi[QStringLiteral("USD")] = 1.1;
    a->db.Esegui(QStringLiteral("delete from PreVenDett where RigLiv > 1"));
    a->db.Inserisci(QStringLiteral("Listini"), QStringLiteral(R"(
        Listino | Moneta | Ivato
        LD      | Euro   | S
        LF      | USD    | N)"));
    a->db.Inserisci(QStringLiteral("Monete"), QStringLiteral(R"(
        Moneta | NumDec | NumDecGest | Operatore | Cee
        USD    | 2      | 4          | /         | N)"));
    a->db.Inserisci(QStringLiteral("FattDocumenti"), QStringLiteral(R"(
        FattDocumento | MagProposto
        OFA           | 01)"));
    for (const CasoListino& caso : kCasiListino) {
        SCOPED_TRACE(caso.nome);
        a->db.Esegui(QStringLiteral("delete from OrdAcqDett"));
        a->db.Esegui(QStringLiteral("delete from OrdAcqTes"));
        a->db.Esegui(QStringLiteral("update PreVenDett set FlagStato = 'N'"));
        a->db.Esegui(QStringLiteral("update FattDocumenti set Listino = %1")
                         .arg(AmbienteAcquisti::Lett(QString::fromUtf8(caso.docListino))));
        a->db.Esegui(QStringLiteral("update PianoConti set Listino = %1")
                         .arg(AmbienteAcquisti::Lett(QString::fromUtf8(caso.fornListino))));
        a->db.Esegui(QStringLiteral("update TabAcq set ListAcq = %1")
                         .arg(AmbienteAcquisti::Lett(QString::fromUtf8(caso.tabListino))));
        const auto c = Lancia(1);
        EXPECT_FALSE(c->obEsci) << c->osErrori.toStdString();
        EXPECT_EQ(
            Righe(QStringLiteral("select * from OrdAcqTes"), {"Listino", "Moneta", "PrezziIvati"}),
            QStringList{QString::fromUtf8(caso.attesa)});
    }
}

// Articles naming their supplier's account in different case are one supplier: one order.
TEST_P(CreaAcq, FornitoriDiversiSoloNelleMaiuscoleUnOrdine) {
    a->db.Esegui(
        QStringLiteral("insert into PianoConti (Gruppo, Mastro, Conto) values ('20', "
                       "'01', '00000X')"));
    a->db.Esegui(
        QStringLiteral("update Articoli set ContoForAb = '00000X' where Articolo = 'ART1'"));
    a->db.Esegui(
        QStringLiteral("update Articoli set ContoForAb = '00000x' where Articolo = 'ART2'"));
    a->db.Esegui(QStringLiteral("delete from PreVenDett where RigLiv = 3"));
    const auto c = Lancia(1);
    ASSERT_FALSE(c->obEsci) << c->osErrori.toStdString();
    EXPECT_EQ(c->chiusure, 1);
    EXPECT_EQ(a->db.Conta("OrdAcqTes"), 1);
    EXPECT_EQ(RigheOrdini(), (QStringList{"1|ART1|3|30", "1|ART2|2|40"}));
}

// An open order of the supplier is joined (its earlier row kept, the totals cover both, the
// quote added to its note); one printed, closed or of another year is not, and the new one
// takes the number after the highest of the year.
TEST_P(CreaAcq, UnisceLOrdineApertoOCreaDopoIlPiuAlto) {
    a->db.Esegui(QStringLiteral("delete from PreVenDett where RigLiv > 1"));
    OrdineAperto(4, QStringLiteral("000007"), QStringLiteral(", Nota"),
                 QStringLiteral(", 'Generato da prev. (rif.): 9/2025'"));
    a->db.Esegui(
        QStringLiteral("insert into OrdAcqDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, "
                       "Articolo, UM, FatCon, Qta, ValUnitario, ValTotale, Iva, Omaggio) "
                       "values (2026, 4, 1, 1, 'A', 'ART1', 'PZ', 1, 1, 10, 10, '22', "
                       "'N')"));
    OrdineAperto(7, QStringLiteral("000008"), QStringLiteral(", NumDoc"), QStringLiteral(", 3"));
    OrdineAperto(8, QStringLiteral("000008"), QStringLiteral(", Stato"), QStringLiteral(", 'C'"));
    OrdineAperto(2, QStringLiteral("000008"), {}, {}, 2025);
    a->Riga(2, QStringLiteral("ART2"), 2);
    a->db.Esegui(QStringLiteral("update PreVenDett set UM = 'PZ', Iva = '22'"));

    const auto c = Lancia(1);
    ASSERT_FALSE(c->obEsci) << c->osErrori.toStdString();
    EXPECT_EQ(RigheOrdini(), (QStringList{"4|ART1|1|10", "4|ART1|3|30", "9|ART2|2|40"}));
    EXPECT_EQ(Righe(QStringLiteral("select * from OrdAcqTes where Anno = 2026 and NumRif in (4, "
                                   "9) order by NumRif"),
                    {"NumRif", "ContoFor", "TotMerce", "TotDocum", "Nota"}),
              (QStringList{"4|000007|40|48,8|Generato da prev. (rif.): 9/2025, 1/2026",
                           "9|000008|40|48,8|Generato da prev. (rif.): 1/2026"}));
    EXPECT_EQ(a->db.Conta("OrdAcqTes"), 5);
}

// "CreaNotaAcq" "N": a new order gets no note, a joined one keeps the note a user typed.
TEST_P(CreaAcq, SenzaNotaLaNotaDellUtenteResta) {
    a->host.parametri[QStringLiteral("Personal.EvasionePrev.§CreaNotaAcq")] = QStringLiteral("n");
    OrdineAperto(4, QStringLiteral("000007"), QStringLiteral(", Nota"),
                 QStringLiteral(", 'Consegna al mattino'"));
    const auto c = Lancia(1);
    ASSERT_FALSE(c->obEsci) << c->osErrori.toStdString();
    EXPECT_EQ(Righe(QStringLiteral("select * from OrdAcqTes order by NumRif"), {"NumRif", "Nota"}),
              (QStringList{"4|Consegna al mattino", "5|-", "6|-"}));
}

// A supplier with a carrier of its own joins its open order like any other.
TEST_P(CreaAcq, FornitoreColSuoVettoreUnisceLOrdine) {
    a->db.Esegui(QStringLiteral("update PianoConti set Vettore = 'V9' where Conto = '000007'"));
    a->db.Esegui(QStringLiteral("update TabAcq set Vettore = 'V1'"));
    a->db.Esegui(QStringLiteral("delete from PreVenDett where RigLiv > 1"));
    const auto c = Lancia(1);
    ASSERT_FALSE(c->obEsci) << c->osErrori.toStdString();
    EXPECT_EQ(Righe(QStringLiteral("select * from OrdAcqTes"), {"NumRif", "Vettore"}),
              QStringList{"1|V9"});
    a->db.Esegui(QStringLiteral("update PreVenDett set FlagStato = 'N'"));
    const auto d = Lancia(1);
    ASSERT_FALSE(d->obEsci) << d->osErrori.toStdString();
    EXPECT_EQ(a->db.Conta("OrdAcqTes"), 1);
    EXPECT_EQ(a->db.Conta("OrdAcqDett"), 2);
}

// An order another workstation holds, inside a quote's transaction: nothing is asked, the
// question goes back to the engine and nothing of the order stays.
TEST_P(CreaAcq, OrdineInUsoNelPreventivoLaDomandaVaAlMotore) {
    OrdineAperto(4, QStringLiteral("000007"));
    a->db.Esegui(
        QStringLiteral("insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, "
                       "Gestione) values ('A', 2026, 4, 'luigi', '0', '5')"));
    Installato<Riquadri, BoxRun> box(ImpostaRiquadri, std::make_unique<BoxRun>());
    AmbitoTrans preventivo = a->ctx.az.db.IniziaTrans();
    const auto c = Lancia(1);
    preventivo.Annulla();
    EXPECT_TRUE(c->obEsci);
    EXPECT_EQ(c->osDomandaRiprova, QStringLiteral("Fattura in uso da luigi"));
    EXPECT_EQ(c->oiNumErrori, 0) << c->osErrori.toStdString();
    EXPECT_TRUE(box->boxes.empty());
    EXPECT_EQ(a->db.Conta("OrdAcqDett"), 0);
    EXPECT_EQ(a->db.Conta("LockGest"), 1);
}

// On the retail road the creator asks itself, with no transaction open: "Esci" leaves
// nothing of the order; "Riprova" once the other workstation has let go buys the quote once.
TEST_P(CreaAcq, OrdineInUsoSullaStradaDeiCorrispettivi) {
    OrdineAperto(4, QStringLiteral("000007"));
    a->db.Esegui(QStringLiteral("delete from PreVenDett where RigLiv > 1"));
    const QString lock = QStringLiteral(
        "insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, "
        "Gestione) values ('A', 2026, 4, 'luigi', '0', '5')");
    a->db.Esegui(lock);
    Installato<Riquadri, BoxRun> box(ImpostaRiquadri, std::make_unique<BoxRun>());
    int livello = -1;
    box->risposta = [&](const ArgomentiMsgCom&) {
        livello = a->ctx.az.db.LivelloTrans();
        return 2;
    };
    const auto esci = Lancia(1, true);
    EXPECT_TRUE(esci->obEsci);
    EXPECT_EQ(box->Testi(), QStringList{"Fattura in uso da luigi"});
    EXPECT_EQ(livello, 0);
    EXPECT_EQ(a->db.Conta("OrdAcqDett"), 0);
    EXPECT_EQ(Segni(), QStringList{"1|N"});

    box->boxes.clear();
    box->risposta = [&](const ArgomentiMsgCom&) {
        a->db.Esegui(QStringLiteral("delete from LockGest"));
        return 1;
    };
    const auto riprova = Lancia(1, true);
    EXPECT_FALSE(riprova->obEsci) << riprova->osErrori.toStdString();
    EXPECT_EQ(box->boxes.size(), 1u);
    EXPECT_EQ(RigheOrdini(), QStringList{"4|ART1|3|30"});
    // Bought, not yet delivered: the mark that keeps a later run from buying it again.
    EXPECT_EQ(Segni(), QStringList{"1|A"});
    EXPECT_EQ(a->db.Conta("LockGest"), 0);
}

// A lock the same user left behind (a run that ended without closing) is taken over without
// a question and released at the closing.
TEST_P(CreaAcq, IlProprioLockRimastoEUsatoSenzaDomanda) {
    OrdineAperto(4, QStringLiteral("000007"));
    a->db.Esegui(QStringLiteral("delete from PreVenDett where RigLiv > 1"));
    a->db.Esegui(
        QStringLiteral("insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, "
                       "Gestione) values ('A', 2026, 4, 'MARIO', '0', '5')"));
    Installato<Riquadri, BoxRun> box(ImpostaRiquadri, std::make_unique<BoxRun>());
    const auto c = Lancia(1, true);
    EXPECT_FALSE(c->obEsci) << c->osErrori.toStdString();
    EXPECT_TRUE(box->boxes.empty());
    EXPECT_EQ(RigheOrdini(), QStringList{"4|ART1|3|30"});
    EXPECT_EQ(a->db.Conta("LockGest"), 0);
}

// A failure while the second supplier's row is written (the database refuses ART2's row) on
// the retail road: the first order stays closed, the second leaves nothing, its lock included.
TEST_P(CreaAcq, UnErroreAlSecondoFornitoreSullaStradaDeiCorrispettivi) {
    if (SuServer()) {
        a->db.Esegui(QStringLiteral(
            "create function rifiuta_riga() returns trigger language plpgsql as $$ begin "
            "raise exception 'riga rifiutata'; end $$"));
        a->db.Esegui(
            QStringLiteral("create trigger NoArt2 before insert on OrdAcqDett for each "
                           "row when (new.Articolo = 'ART2') execute function "
                           "rifiuta_riga()"));
    } else {
        a->db.Esegui(
            QStringLiteral("create trigger NoArt2 before insert on OrdAcqDett when "
                           "new.Articolo = 'ART2' begin select raise(abort, 'riga "
                           "rifiutata'); end"));
    }
    const auto c = Lancia(1, true);
    EXPECT_TRUE(c->obEsci);
    EXPECT_EQ(c->oiNumErrori, 1) << c->osErrori.toStdString();
    EXPECT_EQ(c->chiusure, 1);
    EXPECT_EQ(Testate(), QStringList{"1|000007|30|6,6|36,6|30"});
    EXPECT_EQ(RigheOrdini(), QStringList{"1|ART1|3|30"});
    EXPECT_EQ(Segni(), (QStringList{"1|A", "2|N", "3|N"}));
    EXPECT_EQ(a->db.Conta("LockGest"), 0);
}

// A footer calculator that logs `righe` lines of its own, as a notice or as a failure.
class CalcoloFinto : public CalcolatorePiede {
public:
    CalcoloFinto(int righe, bool fallito) : m_righe(righe), m_fallito(fallito) {}
    void CalcPiedeFat(int16_t&, int32_t&, bool, double, const std::optional<Variant>&) override {
        for (int i = 1; i <= m_righe; ++i) {
            AggiungiRigaRegistro(
                osErrori, oiNumErrori,
                RigaErrore(0, QStringLiteral("Avviso %1").arg(i), QStringLiteral("Calcolo piede")));
        }
        obFallito = m_fallito;
        odTotMerce = Currency::daDouble(30);
    }

private:
    int m_righe;
    bool m_fallito;
};

struct CasoPiede {
    const char* nome;
    int righe;
    bool fallito;
    int16_t errori;     // in the creator's log
    int righeRegistro;  // lines of the creator's log
    bool ordine;        // the order stays, closed, with the footer's goods total
};

const CasoPiede kCasiPiede[] = {
    // A notice reaches the log; the totals stand.
    {"avviso", 1, false, 1, 1, true},
    // The creator's log keeps its cap: 30 lines, the dots, then only counted.
    {"oltre_il_tetto", 35, false, 35, 30, true},
    // A failure stores nothing: the order goes back whole, its lock with it.
    {"fallito", 1, true, 2, 2, false},
};

TEST_P(CreaAcq, IlRegistroDelPiedeEIlPiedeFallito) {
    a->db.Esegui(QStringLiteral("delete from PreVenDett where RigLiv > 1"));
    for (const CasoPiede& caso : kCasiPiede) {
        SCOPED_TRACE(caso.nome);
        a->db.Esegui(QStringLiteral("delete from OrdAcqDett"));
        a->db.Esegui(QStringLiteral("delete from OrdAcqTes"));
        a->db.Esegui(QStringLiteral("delete from NumeriRiservati"));
        a->db.Esegui(QStringLiteral("update PreVenDett set FlagStato = 'N'"));
        CreaAcqContato c;
        c.az = &a->ctx.az;
        c.oiAnnoPrev = 2026;
        c.olNumRifPrev = 1;
        c.oiCreAcq = 1;
        c.obCorrisp = true;
        c.calcPiede = [&caso] { return std::make_unique<CalcoloFinto>(caso.righe, caso.fallito); };
        c.LanciaCreaz();
        EXPECT_EQ(c.obEsci, caso.fallito);
        EXPECT_EQ(c.oiNumErrori, caso.errori);
        EXPECT_EQ(c.osErrori.count(QStringLiteral("\r\n")), caso.righeRegistro);
        EXPECT_TRUE(
            c.osErrori.startsWith(QStringLiteral("Errore n°0 : Avviso 1 in Calcolo piede\r\n")))
            << c.osErrori.toStdString();
        EXPECT_EQ(c.osErrori.endsWith(QStringLiteral("..............")), caso.righe > 30);
        EXPECT_EQ(c.osErrori.contains(QStringLiteral("errori nel calcolo del piede")),
                  caso.fallito);
        EXPECT_EQ(Testate(), caso.ordine ? QStringList{"1|000007|30|0|0|0"} : QStringList{});
        EXPECT_EQ(Segni(),
                  QStringList{caso.ordine ? QStringLiteral("1|A") : QStringLiteral("1|N")});
        EXPECT_EQ(a->db.Conta("LockGest"), 0);
    }
}

}  // namespace
