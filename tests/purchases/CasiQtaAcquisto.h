// Which marked quote records are bought, with which availability and quantity, and how the
// driver groups them by supplier and reports its failures. SQLite in QtaAcquisto_test.cpp,
// PostgreSQL in QtaAcquisto_pg_test.cpp.
#pragma once

#include "AmbienteAcquisti.h"
#include "common/ProvaAmbiente.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class QtaAcquisto : public ProvaAmbiente<AmbienteAcquisti> {
protected:
    // Runs a creator on quote 2026/1 with the option; the calls it made.
    QStringList Lancia(int16_t opzione, bool suDispon = false, bool manuale = false) {
        CreaAcqProva c;
        c.az = &a->ctx.az;
        c.oiAnnoPrev = 2026;
        c.olNumRifPrev = 1;
        c.oiCreAcq = opzione;
        c.obSuDispon = suDispon;
        c.obEvasManule = manuale;
        c.LanciaCreaz();
        EXPECT_FALSE(c.obEsci) << c.osErrori.toStdString();
        EXPECT_EQ(c.oiNumErrori, 0) << c.osErrori.toStdString();
        return c.chiamate;
    }
};

struct CasoQta {
    const char* nome;
    int16_t opzione;
    bool suDispon;
    double qta, evasa, fatCon;
    double scorta;  // ArtScorte.ScortaMinima of ART1 in warehouse 01; below 0: no row
    double minimoArticolo;
    const char* atteso;  // the purchase row, "" when not bought
};

// ART1 in warehouse 01, year 2026: stock 10 + 5 - 3 = 12; with ordered 4 and committed 6 the
// availability counts 10. Rows of another year and of another warehouse play no part.
const CasoQta kCasiQta[] = {
    {"esauriti_zero_non_compra", 3, false, 12, 0, 1, -1, 0, ""},
    {"esauriti_con_impegni_e_ordini", 3, true, 12, 0, 1, -1, 0, "D:1 disp -2 qta 2"},
    {"esauriti_evaso_non_conta", 3, false, 15, 2, 1, -1, 0, "D:1 disp -1 qta 1"},
    {"esauriti_fattore_della_riga", 3, false, 3, 0, 6, -1, 0, "D:1 disp -6 qta 6"},
    {"esauriti_fattore_zero_vale_uno", 3, false, 13, 0, 0, -1, 0, "D:1 disp -1 qta 1"},
    {"sottoscorta_pari_al_minimo", 2, false, 12, 7, 1, 7, 0, ""},
    {"sottoscorta_sotto_il_minimo", 2, false, 12, 7, 1, 7.5, 0, "D:1 disp 7 qta 0.5"},
    {"sottoscorta_zero_vale_articolo", 2, false, 12, 7, 1, 0, 9, "D:1 disp 7 qta 2"},
    {"sottoscorta_senza_riga_articolo", 2, false, 12, 7, 1, -1, 9, "D:1 disp 7 qta 2"},
    {"sottoscorta_minimi_zero_negativa", 2, false, 13, 0, 1, -1, 0, "D:1 disp -1 qta 1"},
    {"sottoscorta_minimi_zero_a_zero", 2, false, 12, 0, 1, -1, 0, ""},
    {"sottoscorta_con_impegni", 2, true, 12, 7, 1, 7, 0, "D:1 disp 5 qta 2"},
    {"tutti_anche_disponibile", 1, false, 2, 0, 1, -1, 0, "D:1 disp 10 qta 2"},
    {"tutti_in_unita_di_magazzino", 1, false, 2, 0, 6, -1, 0, "D:1 disp 0 qta 12"},
};

TEST_P(QtaAcquisto, OpzioniAiLoroLimiti) {
    for (const CasoQta& c : kCasiQta) {
        SCOPED_TRACE(c.nome);
        a->db.Esegui(QStringLiteral("delete from PreVenDett"));
        a->db.Esegui(QStringLiteral("delete from ArticoliProg"));
        a->db.Esegui(QStringLiteral("delete from ArtScorte"));
        a->Prog(QStringLiteral("ART1"), 10, 5, 3, 4, 6);
        a->Prog(QStringLiteral("ART1"), -100, 0, 0, 0, 0, QStringLiteral("~ç~"),
                QStringLiteral("~ç~"), 2025);
        a->Prog(QStringLiteral("ART1"), -100, 0, 0, 0, 0, QStringLiteral("~ç~"),
                QStringLiteral("~ç~"), 2026, QStringLiteral("02"));
        a->db.Esegui(QStringLiteral("update Articoli set ScortaMinima = %1 where Articolo = 'ART1'")
                         .arg(c.minimoArticolo));
        if (c.scorta >= 0) {
            a->db.Esegui(QStringLiteral("insert into ArtScorte (Articolo, Magazzino, Livello1, "
                                        "Livello2, ScortaMinima) values ('ART1', '01', '~ç~', "
                                        "'~ç~', %1)")
                             .arg(c.scorta));
        }
        a->Riga(1, QStringLiteral("ART1"), c.qta, c.evasa, c.fatCon);
        const QStringList atteso =
            *c.atteso ? QStringList{QStringLiteral("T:000007"), QString::fromUtf8(c.atteso),
                                    QStringLiteral("C")}
                      : QStringList{};
        EXPECT_EQ(Lancia(c.opzione, c.suDispon), atteso);
    }
}

// An article without progressives has only the quote's quantity against it; the record after
// one with stock does not inherit that stock. Nulls among the quantities count as 0.
TEST_P(QtaAcquisto, SenzaProgressiviENulli) {
    a->Prog(QStringLiteral("ART1"), 12);
    a->Prog(QStringLiteral("ART3"), 10, Variant::Null(), Variant::Null(), Variant::Null(),
            Variant::Null());
    a->Riga(1, QStringLiteral("ART1"), 2);
    a->Riga(2, QStringLiteral("ART2"), 4);
    a->Riga(3, QStringLiteral("ART3"), 12, Variant::Null());
    EXPECT_EQ(Lancia(3, true), (QStringList{"T:000008", "D:2 disp -4 qta 4", "C", "T:000009",
                                            "D:3 disp -2 qta 2", "C"}));
    a->db.Esegui(QStringLiteral("update Articoli set ScortaMinima = 3"));
    EXPECT_EQ(Lancia(2), (QStringList{"T:000008", "D:2 disp -4 qta 7", "C", "T:000009",
                                      "D:3 disp -2 qta 5", "C"}));
}

// Rows come by supplier: each supplier's order is found once and closed when the next
// supplier's first bought row comes, the last one after the loop. A supplier whose rows are all
// skipped gets no order; unmarked rows and articles without a habitual supplier are not seen.
TEST_P(QtaAcquisto, RaggruppaPerFornitore) {
    a->Prog(QStringLiteral("ART2"), 50);
    a->Riga(1, QStringLiteral("ART3"), 1);
    a->Riga(2, QStringLiteral("ART1"), 1);
    a->Riga(3, QStringLiteral("ART2"), 1);
    a->Riga(4, QStringLiteral("ART1"), 2);
    a->Riga(5, QStringLiteral("ARTX"), 1);
    a->Riga(6, QStringLiteral("ART1"), 3, 0, 1, QStringLiteral("0"));
    EXPECT_EQ(Lancia(3), (QStringList{"T:000007", "D:2 disp -1 qta 1", "D:4 disp -2 qta 2", "C",
                                      "T:000009", "D:1 disp -1 qta 1", "C"}));
    EXPECT_EQ(Lancia(1).size(), 10);
}

// Levels: with sizes and colours managed each level record counts its own progressive and its
// own quantity; a level without a quantity takes the row's. Without level management the row
// is one record, with its own quantity, against the article's progressive without levels.
TEST_P(QtaAcquisto, Livelli) {
    a->host.parametri[QStringLiteral("Mag.GesTaglie")] = QStringLiteral("S");
    a->Prog(QStringLiteral("ARTL"), 5, 0, 0, 0, 0, QStringLiteral("M"), QStringLiteral("Rosso"));
    a->Prog(QStringLiteral("ARTL"), 1, 0, 0, 0, 0, QStringLiteral("L"), QStringLiteral("Rosso"));
    a->Prog(QStringLiteral("ARTL"), 20);
    a->Riga(1, QStringLiteral("ARTL"), 9);
    a->Livello(1, QStringLiteral("L"), QStringLiteral("Rosso"), 3, 1);
    a->Livello(1, QStringLiteral("M"), QStringLiteral("Rosso"), 4);
    a->Livello(1, QStringLiteral("S"), QStringLiteral("Rosso"), Variant::Null());
    EXPECT_EQ(Lancia(3),
              (QStringList{"T:000007", "D:1/L disp -1 qta 1", "D:1/S disp -9 qta 9", "C"}));
    a->host.parametri[QStringLiteral("Mag.GesTaglie")] = QStringLiteral("N");
    EXPECT_EQ(Lancia(3), QStringList{});
    EXPECT_EQ(Lancia(1), (QStringList{"T:000007", "D:1 disp 11 qta 9", "C"}));
}

// A manual run takes away only what the user converts now, from the user's own work rows.
TEST_P(QtaAcquisto, Manuale) {
    a->Prog(QStringLiteral("ART1"), 3);
    a->Riga(1, QStringLiteral("ART1"), 10);
    a->db.Esegui(QStringLiteral(
        "insert into PreVenEvaDett (Utente, Anno, NumRif, RigDet, RigLiv, Livello1, Livello2, "
        "QtaDaEva) values ('mario', 2026, 1, 1, 1, ' ', ' ', 4), "
        "('luigi', 2026, 1, 1, 1, ' ', ' ', 9)"));
    EXPECT_EQ(Lancia(3, false, true), (QStringList{"T:000007", "D:1 disp -1 qta 1", "C"}));
    EXPECT_EQ(Lancia(3), (QStringList{"T:000007", "D:1 disp -7 qta 7", "C"}));
}

// Option 0 does nothing at all; missing settings are one message and no abort; a failed
// lookup is logged and stops the creation; with options 1 and 3 the minimum stock is not
// looked up.
TEST_P(QtaAcquisto, ImpostazioniEFallimenti) {
    a->Riga(1, QStringLiteral("ART1"), 2);
    a->db.Esegui(QStringLiteral("drop table TabAcq"));
    CreaAcqProva nulla;
    nulla.az = &a->ctx.az;
    nulla.LanciaCreaz();
    EXPECT_EQ(nulla.oiNumErrori, 0);
    EXPECT_TRUE(nulla.osErrori.isEmpty());

    a->db.CreaTabelle(
        QStringLiteral("table TabAcq\n    Codice text(10)\n    Vettore text(10)\n"
                       "    Oggetto text(10)\n    AcqDocOrd text(10)\n"
                       "    ListAcq text(10)\n    primary key Codice\n"));
    CreaAcqProva vuota;
    vuota.az = &a->ctx.az;
    vuota.oiAnnoPrev = 2026;
    vuota.olNumRifPrev = 1;
    vuota.oiCreAcq = 3;
    vuota.LanciaCreaz();
    EXPECT_FALSE(vuota.obEsci);
    EXPECT_EQ(vuota.osErrori, u"Errore n°0 : Manca la tabella acquisti in  di CreaAcq\r\n");
    EXPECT_TRUE(vuota.chiamate.isEmpty());

    a->db.Inserisci(QStringLiteral("TabAcq"), QStringLiteral("Codice\n1"));
    a->db.Esegui(QStringLiteral("drop table ArtScorte"));
    EXPECT_EQ(Lancia(3).size(), 3);
    EXPECT_EQ(Lancia(1).size(), 3);
    CreaAcqProva scorte;
    scorte.az = &a->ctx.az;
    scorte.oiAnnoPrev = 2026;
    scorte.olNumRifPrev = 1;
    scorte.oiCreAcq = 2;
    scorte.LanciaCreaz();
    EXPECT_TRUE(scorte.obEsci);
    EXPECT_EQ(scorte.oiNumErrori, 1);
    EXPECT_TRUE(scorte.osErrori.endsWith(u" in Lettura righe di preventivo di CreaAcq\r\n"))
        << scorte.osErrori.toStdString();
    EXPECT_TRUE(scorte.chiamate.isEmpty());
}

}  // namespace
