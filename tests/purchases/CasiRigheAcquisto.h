// The purchase rows the creator writes into an open order: quantities in the purchase unit,
// prices and values, row numbers, what the row copies from the quote row, packages, the
// ordered stock, the level rows and a failure in the middle of them. SQLite in
// RigheAcquisto_test.cpp, PostgreSQL in RigheAcquisto_pg_test.cpp.
#pragma once

#include "AmbienteAcquisti.h"
#include "common/ProvaAmbiente.h"
#include "footer/scCalcPiedeFat.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class RigheAcquisto : public ProvaAmbiente<AmbienteAcquisti> {
protected:
    void Prepara() override {
        a->host.parametri[QStringLiteral("CauCon.GruppoIvaAcq")] = QStringLiteral("60");
        a->host.parametri[QStringLiteral("CauCon.MastroIvaAcq")] = QStringLiteral("01");
        a->host.parametri[QStringLiteral("CauCon.ContoIvaAcq")] = QStringLiteral("000001");
        // ART1: stock in pieces, sold in boxes of 6, bought in boxes of 12.
        a->db.Esegui(QStringLiteral(
            "update Articoli set ArtUM = 'PZ', ArtUMVen = 'CF6', FatConVen = 6, ArtUMAcq = 'SC',"
            " FatConAcq = 12, PezziPerConf = 0"));
        // The open order 2026/5 of supplier 20 01 000007 into warehouse 01 that the creator
        // joins: price list L1, euro with 2 decimals for amounts and 3 for prices.
        a->host.parametri[QStringLiteral("Mag.MagPrincipale")] = QStringLiteral("01");
        a->db.Inserisci(QStringLiteral("OrdAcqTes"), QStringLiteral(R"(
            Anno | NumRif | FattDocumento | RagOrd | ScontoPag | MagazzProv | MagazzDest | Listino | PrezziIvati | Moneta | Cambio | GruppoFor | MastroFor | ContoFor
            2026 | 5      | OFA           | S      | N         | 2001000007 | 01         | L1      | N           | Euro   | 1      | 20        | 01        | 000007)"));
        a->db.Inserisci(QStringLiteral("Monete"), QStringLiteral(R"(
            Moneta | NumDec | NumDecGest
            Euro   | 2      | 3)"));
        a->db.Inserisci(QStringLiteral("Listini"), QStringLiteral(R"(
            Listino | Moneta | Ivato
            L1      | Euro   | N)"));
        a->db.Inserisci(QStringLiteral("ArtListini"), QStringLiteral(R"(
            Articolo | Listino | Livello1 | Livello2 | DataInizio | DataFine   | Prezzo | PrezzoLire | ScoSomSost
            ART1     | L1      | ~ç~      | ~ç~      | 2026-01-01 | 9999-12-31 | 24     | 0          | L
            ARTL     | L1      | ~ç~      | ~ç~      | 2026-01-01 | 9999-12-31 | 10     | 0          | L)"));
    }

    // Runs the creator on quote 2026/1; its log.
    QString Lancia(int16_t opzione, bool esito = true) {
        scCreaAcq c;
        c.az = &a->ctx.az;
        c.oiAnnoPrev = 2026;
        c.olNumRifPrev = 1;
        c.oiCreAcq = opzione;
        c.LanciaCreaz();
        if (esito) {
            EXPECT_FALSE(c.obEsci) << c.osErrori.toStdString();
            EXPECT_EQ(c.oiNumErrori, 0) << c.osErrori.toStdString();
        } else {
            EXPECT_TRUE(c.obEsci);
            EXPECT_EQ(c.oiNumErrori, 1) << c.osErrori.toStdString();
        }
        return c.osErrori;
    }
    double Num(const QString& sql) { return a->db.Valore(sql).numero(); }
    QString Testo(const QString& sql) { return a->db.Valore(sql).testo(); }
    double Dett(const char* campo, int rigLiv = 1) {
        return Num(QStringLiteral("select %1 from OrdAcqDett where Anno = 2026 and NumRif = 5 and "
                                  "RigLiv = %2")
                       .arg(QLatin1String(campo))
                       .arg(rigLiv));
    }
    double Ordinato(const QString& articolo, const QString& l1 = QStringLiteral("~ç~"),
                    int anno = 2026, const char* campo = "QtaOrdFor") {
        return Num(QStringLiteral("select %1 from ArticoliProg where Anno = %2 and Magazzino = "
                                  "'01' and Articolo = %3 and Livello1 = %4")
                       .arg(QLatin1String(campo))
                       .arg(anno)
                       .arg(AmbienteAcquisti::Lett(articolo), AmbienteAcquisti::Lett(l1)));
    }
    void UmRiga(int rigLiv, const char* um) {
        a->db.Esegui(QStringLiteral("update PreVenDett set UM = '%1' where RigLiv = %2")
                         .arg(QLatin1String(um))
                         .arg(rigLiv));
    }
    // VAT code 22 on the supplier and on order 2026/5, and the order's document type.
    void Iva22() {
        a->db.Inserisci(QStringLiteral("TabIva"), QStringLiteral(R"(
            Iva | Aliquota | TipoIva
            22  | 22       | 0)"));
        a->db.Inserisci(QStringLiteral("FattDocumenti"), QStringLiteral(R"(
            FattDocumento | Segno | RegimeMargine
            OFA           | +     | N)"));
        // The supplier's VAT code, which the order it joins carries too.
        a->db.Esegui(QStringLiteral("update PianoConti set Iva = '22' where Conto = '000007'"));
        a->db.Esegui(QStringLiteral("update OrdAcqTes set Iva = '22'"));
    }
    // The footer of order 2026/5, read as a purchase order.
    void PiedeOrdine(scCalcPiedeFat& piede, double percRitAcc) {
        piede.az = &a->ctx.az;
        piede.osTabTesta = QStringLiteral("OrdAcqTes");
        piede.osTabDett = QStringLiteral("OrdAcqDett");
        piede.osTabLiv = QStringLiteral("OrdAcqLiv");
        piede.osTabSpese = QStringLiteral("OrdAcqSpese");
        piede.osTipoGest = QStringLiteral("A");
        int16_t anno = 2026;
        int32_t numero = 5;
        piede.CalcPiedeFat(anno, numero, false, percRitAcc, std::nullopt);
    }
};

struct CasoUnita {
    const char* nome;
    int16_t opzione;
    const char* um;     // the quote row's unit
    double qta;         // the quote row's quantity
    double minimo;      // ART1's minimum stock
    double attesa;      // boxes of 12 to order
    double importo;     // at 24 a box, to 2 decimals
    double lire;        // at 1936,27, to 0 decimals
    double ordinatoPz;  // ordered stock, in pieces
};

// No stock: the availability is minus the quote row's pieces.
const CasoUnita kCasiUnita[] = {
    // 30 pieces = 2,5 boxes; the unit compares without regard to case.
    {"pezzi_in_scatole", 1, "pz", 30, 0, 2.5, 60, 116176, 30},
    // 5 boxes of 6 = 30 pieces = 2,5 boxes of 12.
    {"confezioni_in_scatole", 1, "CF6", 5, 0, 2.5, 60, 116176, 30},
    // Already in the purchase unit: ordered as it stands.
    {"gia_in_scatole", 1, "SC", 3, 0, 3, 72, 139411, 36},
    // 30 pieces short: 2,5 boxes, not 30 boxes.
    {"esauriti_in_scatole", 3, "PZ", 30, 0, 2.5, 60, 116176, 30},
    // Minimum 40 with -30 available: 70 pieces = 5,8333.. boxes, 3 decimals.
    {"sottoscorta_in_scatole", 2, "PZ", 30, 40, 5.833, 139.99, 271058, 69.996},
};

TEST_P(RigheAcquisto, QuantitaNellUnitaDAcquistoConPrezzoEValori) {
    for (const CasoUnita& k : kCasiUnita) {
        SCOPED_TRACE(k.nome);
        a->db.Esegui(QStringLiteral("delete from OrdAcqDett"));
        a->db.Esegui(QStringLiteral("delete from ArticoliProg"));
        a->db.Esegui(QStringLiteral("delete from PreVenDett"));
        a->db.Esegui(QStringLiteral("update Articoli set ScortaMinima = %1").arg(k.minimo));
        a->Riga(1, QStringLiteral("ART1"), k.qta);
        UmRiga(1, k.um);
        Lancia(k.opzione);
        EXPECT_EQ(Testo(QStringLiteral("select UM from OrdAcqDett")), QStringLiteral("SC"));
        EXPECT_DOUBLE_EQ(Dett("FatCon"), 12);
        EXPECT_NEAR(Dett("Qta"), k.attesa, 1e-9);
        EXPECT_NEAR(Dett("ValUnitario"), 24, 1e-9);
        EXPECT_NEAR(Dett("ValTotale"), k.importo, 1e-9);
        EXPECT_NEAR(Dett("ValEuro"), k.importo, 1e-9);
        EXPECT_NEAR(Dett("ValLire"), k.lire, 1e-9);
        EXPECT_NEAR(Ordinato(QStringLiteral("ART1")), k.ordinatoPz, 1e-9);
        EXPECT_NEAR(Ordinato(QStringLiteral("ART1"), QStringLiteral("~ç~"), 2026, "ValOrdFor"),
                    k.importo, 1e-9);
    }
}

TEST_P(RigheAcquisto, NumeriDopoLeRigheEsistentiEProvenienza) {
    // The order has rows up to RigDet 7 and RigLiv 9; another order has higher ones.
    a->db.Inserisci(QStringLiteral("OrdAcqDett"), QStringLiteral(R"(
        Anno | NumRif | RigDet | RigLiv | TipoRiga
        2026 | 5      | 7      | 3      | A
        2026 | 5      | 2      | 9      | A
        2026 | 6      | 50     | 50     | A)"));
    a->db.Esegui(QStringLiteral(
        "insert into ArticoliFor (Articolo, Livello1, Livello2, GruppoFor, MastroFor, ContoFor,"
        " ArticoloFor) values ('ART1', '~ç~', '~ç~', '20', '01', '000007', 'F-ART1')"));
    // Quote row RigLiv 4 stands at RigDet 2: the purchase row points at RigLiv 4.
    a->db.Esegui(QStringLiteral(
        "insert into PreVenDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, UM, Qta,"
        " QtaEvasa, FatCon, FlagStato, Descrizione, DescPers1, DescPers10, Colli, Iva,"
        " PercProvv1) values (2026, 1, 4, 2, 'A', 'ART1', 'SC', 15, 0, 1, 'N', 'Viti', 'uno',"
        " 'dieci', 2, '22', 3.5)"));
    Lancia(1);
    const QString dove = QStringLiteral(
        " from OrdAcqDett where Anno = 2026 and NumRif = 5 and "
        "RigDet = 8");
    EXPECT_EQ(Num(QStringLiteral("select RigLiv") + dove), 10);
    EXPECT_EQ(Testo(QStringLiteral("select TipoRiga") + dove), QStringLiteral("A"));
    EXPECT_EQ(Testo(QStringLiteral("select TipoProv") + dove), QStringLiteral("P"));
    EXPECT_EQ(Testo(QStringLiteral("select FattDocumentoProv") + dove), QStringLiteral("PRV"));
    EXPECT_EQ(Num(QStringLiteral("select AnnoRifProv") + dove), 2026);
    EXPECT_EQ(Num(QStringLiteral("select NumRifProv") + dove), 1);
    EXPECT_EQ(Num(QStringLiteral("select RigaRifProv") + dove), 4);
    EXPECT_EQ(Testo(QStringLiteral("select ArticoloFor") + dove), QStringLiteral("F-ART1"));
    EXPECT_EQ(Testo(QStringLiteral("select Descrizione") + dove), QStringLiteral("Viti"));
    EXPECT_EQ(Testo(QStringLiteral("select DescPers1") + dove), QStringLiteral("uno"));
    EXPECT_EQ(Testo(QStringLiteral("select DescPers10") + dove), QStringLiteral("dieci"));
    EXPECT_EQ(Testo(QStringLiteral("select Iva") + dove), QStringLiteral("22"));
    EXPECT_DOUBLE_EQ(Num(QStringLiteral("select PercProvv1") + dove), 3.5);
    // No purchase account on the article: the company's default.
    EXPECT_EQ(Testo(QStringLiteral("select GruppoVen") + dove), QStringLiteral("60"));
    EXPECT_EQ(Testo(QStringLiteral("select ContoVen") + dove), QStringLiteral("000001"));
    EXPECT_EQ(Testo(QStringLiteral("select Omaggio") + dove), QStringLiteral("N"));
    // 15 boxes for 2 packages of the quote's 15: 2 packages.
    EXPECT_EQ(Num(QStringLiteral("select Colli") + dove), 2);
    EXPECT_EQ(Testo(QStringLiteral("select FlagStato from PreVenDett where RigLiv = 4")),
              QStringLiteral("0"));
}

struct CasoColli {
    const char* nome;
    int colliRiga;  // the quote row's packages
    int pezziConf;  // pieces per package of the article
    double qta;     // boxes bought (the quote row is in boxes)
    int attesi;
};

const CasoColli kCasiColli[] = {
    {"senza_colli", 0, 12, 25, 0},
    {"in_proporzione_alla_riga", 4, 0, 10, 4},
    {"pezzi_per_collo_arrotondati_in_su", 1, 12, 25, 3},
    {"pezzi_per_collo_esatti", 1, 12, 24, 2},
};

TEST_P(RigheAcquisto, Colli) {
    for (const CasoColli& k : kCasiColli) {
        SCOPED_TRACE(k.nome);
        a->db.Esegui(QStringLiteral("delete from OrdAcqDett"));
        a->db.Esegui(QStringLiteral("delete from PreVenDett"));
        a->db.Esegui(QStringLiteral("update Articoli set PezziPerConf = %1").arg(k.pezziConf));
        a->Riga(1, QStringLiteral("ART1"), k.qta);
        UmRiga(1, "SC");
        a->db.Esegui(QStringLiteral("update PreVenDett set Colli = %1").arg(k.colliRiga));
        Lancia(1);
        EXPECT_EQ(Dett("Colli"), k.attesi);
    }
}

TEST_P(RigheAcquisto, OrdinatoDiQuestoEDegliAnniSeguenti) {
    a->Prog(QStringLiteral("ART1"), 100, 0, 0, 4);
    a->Prog(QStringLiteral("ART1"), 100, 0, 0, 4, 0, QStringLiteral("~ç~"), QStringLiteral("~ç~"),
            2027);
    a->Prog(QStringLiteral("ART1"), 100, 0, 0, 4, 0, QStringLiteral("~ç~"), QStringLiteral("~ç~"),
            2025);
    a->Riga(1, QStringLiteral("ART1"), 2);
    UmRiga(1, "SC");
    Lancia(1);
    // 2 boxes of 12 = 24 pieces on 2026 and 2027, not on 2025.
    EXPECT_DOUBLE_EQ(Ordinato(QStringLiteral("ART1")), 28);
    EXPECT_DOUBLE_EQ(Ordinato(QStringLiteral("ART1"), QStringLiteral("~ç~"), 2027), 28);
    EXPECT_DOUBLE_EQ(Ordinato(QStringLiteral("ART1"), QStringLiteral("~ç~"), 2025), 4);
    EXPECT_DOUBLE_EQ(Ordinato(QStringLiteral("ART1"), QStringLiteral("~ç~"), 2027, "ValOrdFor"),
                     48);
}

TEST_P(RigheAcquisto, IlPiedeLeggeLOrdineColFornitore) {
    Iva22();
    a->db.Esegui(QStringLiteral(
        "insert into PreVenDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, UM, Qta,"
        " QtaEvasa, FatCon, FlagStato, Iva) values (2026, 1, 1, 1, 'A', 'ART1', 'SC', 2.5, 0,"
        " 1, 'N', '22')"));
    Lancia(1);
    scCalcPiedeFat piede;
    PiedeOrdine(piede, -1);
    EXPECT_FALSE(piede.obFallito) << piede.osErrori.toStdString();
    // 2,5 boxes at 24: 60,00 and VAT 22% 13,20.
    EXPECT_EQ(piede.odTotMerce, Currency::daDouble(60));
    EXPECT_EQ(piede.odTotIva, Currency::daDouble(13.2));
    EXPECT_EQ(piede.odTotFattura, Currency::daDouble(73.2));
}

// The withholding tax of a purchase order is worked out on a second calculation of the order
// that reads it as a purchase order too (the supplier's account; an order has no customer
// fields). Rows 60 subject to withholding (a column this company adds) and 40 not: base 60,
// 20 % = 12; goods 100, VAT 22.
TEST_P(RigheAcquisto, RitenutaDellOrdineColFornitore) {
    Iva22();
    a->db.Esegui(QStringLiteral("alter table OrdAcqDett add column SoggRitAcc varchar(1)"));
    a->db.Esegui(QStringLiteral(
        "insert into OrdAcqDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, UM, Qta,"
        " ValUnitario, ValTotale, Iva, Omaggio, SoggRitAcc) values (2026, 5, 1, 1, 'A', 'ART1',"
        " 'SC', 1, 60, 60, '22', 'N', 'S'), (2026, 5, 2, 2, 'A', 'ART2', 'SC', 1, 40, 40, '22',"
        " 'N', 'N')"));
    scCalcPiedeFat piede;
    PiedeOrdine(piede, 20);
    EXPECT_FALSE(piede.obFallito) << piede.osErrori.toStdString();
    EXPECT_EQ(piede.oiNumErrori, 0) << piede.osErrori.toStdString();
    EXPECT_EQ(piede.odTotMerce, Currency::daDouble(100));
    EXPECT_EQ(piede.odTotImpRitAcc, Currency::daDouble(60));
    EXPECT_EQ(piede.odRitAcc, Currency::daDouble(12));
    EXPECT_EQ(piede.odTotIva, Currency::daDouble(22));
}

// Sizes and colours not managed: a quote row that still has level rows is bought once, for
// its own open quantity (6 pieces at 10), or in a manual run for what the user converts (4);
// no level rows, the ordered stock on the article without levels.
TEST_P(RigheAcquisto, SenzaGestioneLivelliLaRigaUnaVolta) {
    a->db.Esegui(QStringLiteral(
        "update Articoli set ArtUM = 'PZ', ArtUMVen = 'PZ', FatConVen = 1, ArtUMAcq = 'PZ',"
        " FatConAcq = 1 where Articolo = 'ARTL'"));
    a->Riga(1, QStringLiteral("ARTL"), 6);
    UmRiga(1, "PZ");
    a->Livello(1, QStringLiteral("L"), QStringLiteral("U"), 3);
    a->Livello(1, QStringLiteral("M"), QStringLiteral("U"), 2);
    a->Livello(1, QStringLiteral("S"), QStringLiteral("U"), 1);
    Lancia(1);
    EXPECT_EQ(a->db.Conta(QStringLiteral("OrdAcqDett")), 1);
    EXPECT_EQ(a->db.Conta(QStringLiteral("OrdAcqLiv")), 0);
    EXPECT_DOUBLE_EQ(Dett("Qta"), 6);
    EXPECT_DOUBLE_EQ(Dett("ValTotale"), 60);
    EXPECT_DOUBLE_EQ(Ordinato(QStringLiteral("ARTL")), 6);

    a->db.Esegui(QStringLiteral("delete from OrdAcqDett"));
    a->db.Esegui(QStringLiteral("delete from ArticoliProg"));
    a->db.Esegui(QStringLiteral("update PreVenDett set FlagStato = 'N'"));
    a->db.Esegui(QStringLiteral(
        "insert into PreVenEvaDett (Utente, Anno, NumRif, RigDet, RigLiv, Livello1, Livello2, "
        "QtaDaEva) values ('mario', 2026, 1, 1, 1, ' ', ' ', 4)"));
    scCreaAcq c;
    c.az = &a->ctx.az;
    c.oiAnnoPrev = 2026;
    c.olNumRifPrev = 1;
    c.oiCreAcq = 1;
    c.obEvasManule = true;
    c.LanciaCreaz();
    EXPECT_FALSE(c.obEsci) << c.osErrori.toStdString();
    EXPECT_EQ(a->db.Conta(QStringLiteral("OrdAcqDett")), 1);
    EXPECT_DOUBLE_EQ(Dett("Qta"), 4);
    EXPECT_DOUBLE_EQ(Dett("ValTotale"), 40);
    EXPECT_DOUBLE_EQ(Ordinato(QStringLiteral("ARTL")), 4);
}

class RigheAcquistoLivelli : public RigheAcquisto {
protected:
    void SetUp() override {
        RigheAcquisto::SetUp();
        if (Finita()) {
            return;
        }
        a->host.parametri[QStringLiteral("Mag.GesTaglie")] = QStringLiteral("S");
        a->db.Esegui(QStringLiteral(
            "update Articoli set ArtUM = 'PZ', ArtUMVen = 'PZ', FatConVen = 1, ArtUMAcq = 'PZ',"
            " FatConAcq = 1 where Articolo = 'ARTL'"));
        a->Riga(1, QStringLiteral("ARTL"), 6);
        UmRiga(1, "PZ");
    }
    QString Liv(const char* campo) {
        return QStringLiteral(
                   "select %1 from OrdAcqLiv where Anno = 2026 and NumRif = 5 "
                   "and RigLiv = 1 and Livello1 = ")
            .arg(QLatin1String(campo));
    }
};

TEST_P(RigheAcquistoLivelli, TreLivelliTreRigheELeSommeNellaRiga) {
    a->Livello(1, QStringLiteral("L"), QStringLiteral("U"), 3);
    a->Livello(1, QStringLiteral("M"), QStringLiteral("U"), 2);
    a->Livello(1, QStringLiteral("S"), QStringLiteral("U"), 1);
    // Priced by size: 10, 11 and 12 a piece.
    a->db.Esegui(QStringLiteral("update Articoli set FlagLivLis = 1 where Articolo = 'ARTL'"));
    a->db.Inserisci(QStringLiteral("ArtListini"), QStringLiteral(R"(
        Articolo | Listino | Livello1 | Livello2 | DataInizio | DataFine   | Prezzo | PrezzoLire | ScoSomSost
        ARTL     | L1      | L        | ~ç~      | 2026-01-01 | 9999-12-31 | 10     | 0          | L
        ARTL     | L1      | M        | ~ç~      | 2026-01-01 | 9999-12-31 | 11     | 0          | L
        ARTL     | L1      | S        | ~ç~      | 2026-01-01 | 9999-12-31 | 12     | 0          | L)"));
    // Packages on the quote row and none per piece: no 0 / 0 on the row without quantity.
    a->db.Esegui(QStringLiteral("update PreVenDett set Colli = 2"));
    Lancia(1);
    EXPECT_EQ(a->db.Conta(QStringLiteral("OrdAcqDett")), 1);
    EXPECT_EQ(a->db.Conta(QStringLiteral("OrdAcqLiv"), QStringLiteral("RigLiv = 1 and "
                                                                      "RigLivOrig = 1 and "
                                                                      "FlagStato = 0")),
              3);
    EXPECT_DOUBLE_EQ(Num(Liv("Qta") + QStringLiteral("'M'")), 2);
    EXPECT_DOUBLE_EQ(Num(Liv("ValUnitario") + QStringLiteral("'M'")), 11);
    EXPECT_DOUBLE_EQ(Num(Liv("ValTotale") + QStringLiteral("'M'")), 22);
    // 30 + 22 + 12 for 6 pieces; the unit price is not rounded.
    EXPECT_DOUBLE_EQ(Dett("Qta"), 6);
    EXPECT_DOUBLE_EQ(Dett("ValTotale"), 64);
    EXPECT_NEAR(Dett("ValUnitario"), 64.0 / 6.0, 1e-9);
    EXPECT_DOUBLE_EQ(Dett("ValEuro"), 64);
    EXPECT_EQ(Dett("Colli"), 0);
    EXPECT_DOUBLE_EQ(Ordinato(QStringLiteral("ARTL"), QStringLiteral("L")), 3);
    EXPECT_DOUBLE_EQ(Ordinato(QStringLiteral("ARTL"), QStringLiteral("S")), 1);
    EXPECT_EQ(Testo(QStringLiteral("select FlagStato from PreVenDett")), QStringLiteral("0"));
    EXPECT_EQ(a->db.Conta(QStringLiteral("PreVenLiv"), QStringLiteral("FlagStato = '0'")), 3);
}

TEST_P(RigheAcquistoLivelli, SoloILivelliScopertiSonoAcquistati) {
    a->Livello(1, QStringLiteral("L"), QStringLiteral("U"), 3);
    a->Livello(1, QStringLiteral("M"), QStringLiteral("U"), 2);
    a->Livello(1, QStringLiteral("S"), QStringLiteral("U"), 1);
    // M has 5 in stock: 3 left after the quote, not short.
    a->Prog(QStringLiteral("ARTL"), 5, 0, 0, 0, 0, QStringLiteral("M"), QStringLiteral("U"));
    Lancia(3);
    EXPECT_EQ(a->db.Conta(QStringLiteral("OrdAcqLiv")), 2);
    EXPECT_EQ(a->db.Conta(QStringLiteral("OrdAcqLiv"), QStringLiteral("Livello1 = 'M'")), 0);
    EXPECT_DOUBLE_EQ(Dett("Qta"), 4);
    EXPECT_DOUBLE_EQ(Dett("ValTotale"), 40);
    EXPECT_DOUBLE_EQ(Ordinato(QStringLiteral("ARTL"), QStringLiteral("M"), 2026), 0);
    // The level not bought is marked all the same: the quote row is done.
    EXPECT_EQ(a->db.Conta(QStringLiteral("PreVenLiv"), QStringLiteral("FlagStato = '0'")), 3);
}

TEST_P(RigheAcquistoLivelli, UnErroreAlQuartoLivelloLasciaFuoriTuttaLaRiga) {
    for (const char* l : {"A", "B", "C", "D", "E", "F"}) {
        a->Livello(1, QString::fromLatin1(l), QStringLiteral("U"), 1);
    }
    // A level row already there makes the fourth level's insert fail.
    a->db.Esegui(
        QStringLiteral("insert into OrdAcqLiv (Anno, NumRif, RigLiv, Livello1, Livello2)"
                       " values (2026, 5, 1, 'D', 'U')"));
    const QString log = Lancia(1, false);
    EXPECT_TRUE(log.contains(QStringLiteral("Creazione livello di CreaAcq"))) << log.toStdString();
    EXPECT_EQ(a->db.Conta(QStringLiteral("OrdAcqDett")), 0);
    EXPECT_EQ(a->db.Conta(QStringLiteral("OrdAcqLiv")), 1);
    EXPECT_EQ(a->db.Conta(QStringLiteral("ArticoliProg")), 0);
    EXPECT_EQ(Testo(QStringLiteral("select FlagStato from PreVenDett")), QStringLiteral("N"));
    EXPECT_EQ(a->db.Conta(QStringLiteral("PreVenLiv"), QStringLiteral("FlagStato = 'N'")), 6);
}

struct CasoFattoreZero {
    const char* nome;
    double fattore;  // ART1's purchase factor
    int16_t opzione;
    const char* um;  // the quote row's unit
    double qta;      // the quote row's quantity
    double minimo;   // ART1's minimum stock
    double attesa;   // pieces to order: the factor counts as 1
    double importo;  // at the last cost 2 a piece x 1
    double lire;     // at 1936,27, to 0 decimals
};

// No stock: the availability is minus the quote row's pieces.
const CasoFattoreZero kCasiFattoreZero[] = {
    // 30 pieces / 1, not a division by zero; 60 euro, 116176,2 -> 116176 lire.
    {"pezzi", 0, 1, "PZ", 30, 0, 30, 60, 116176},
    // 5 boxes of 6 = 30 pieces / 1.
    {"confezioni", 0, 1, "CF6", 5, 0, 30, 60, 116176},
    // 30 pieces short, booked as 30 on order (not 30 x 0, which the next run would buy again).
    {"esauriti", 0, 3, "PZ", 30, 0, 30, 60, 116176},
    // Minimum 40 with -30 available: 70 pieces, 140 euro, 271077,8 -> 271078 lire.
    {"sottoscorta", 0, 2, "PZ", 30, 40, 70, 140, 271078},
    {"fattore_negativo", -2, 3, "PZ", 30, 0, 30, 60, 116176},
};

// An article whose purchase factor is 0 or less buys in base units: the factor counts as 1 in
// the quantity, the ordered stock, the row's FatCon and the price from the last cost (2 a
// piece, read through the order's warehouse reason).
TEST_P(RigheAcquisto, FattoreDAcquistoNulloContaUno) {
    a->db.Inserisci(QStringLiteral("FattDocumenti"), QStringLiteral(R"(
        FattDocumento | MagCausale
        OFA           | CAR)"));
    a->db.Inserisci(QStringLiteral("MagCausali"), QStringLiteral(R"(
        MagCausale | QualeImporto
        CAR        | U)"));
    a->db.Inserisci(QStringLiteral("ArticoliCosti"), QStringLiteral(R"(
        Anno | Articolo | Livello1 | Livello2 | CostoUltimo
        2026 | ART1     | ~ç~      | ~ç~      | 2)"));
    for (const CasoFattoreZero& k : kCasiFattoreZero) {
        SCOPED_TRACE(k.nome);
        a->db.Esegui(QStringLiteral("delete from OrdAcqDett"));
        a->db.Esegui(QStringLiteral("delete from ArticoliProg"));
        a->db.Esegui(QStringLiteral("delete from PreVenDett"));
        a->db.Esegui(QStringLiteral("update Articoli set ScortaMinima = %1, FatConAcq = %2")
                         .arg(k.minimo)
                         .arg(k.fattore));
        a->Riga(1, QStringLiteral("ART1"), k.qta);
        UmRiga(1, k.um);
        Lancia(k.opzione);
        EXPECT_DOUBLE_EQ(Dett("FatCon"), 1);
        EXPECT_NEAR(Dett("Qta"), k.attesa, 1e-9);
        EXPECT_NEAR(Dett("ValUnitario"), 2, 1e-9);
        EXPECT_NEAR(Dett("ValTotale"), k.importo, 1e-9);
        EXPECT_NEAR(Dett("ValLire"), k.lire, 1e-9);
        EXPECT_NEAR(Ordinato(QStringLiteral("ART1")), k.attesa, 1e-9);
    }
}

}  // namespace
