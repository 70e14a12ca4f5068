// The purchase price of an article: which source wins, in which currency, with or without
// VAT, at which levels, and what a failure leaves. SQLite in PrezzoAcquisto_test.cpp,
// PostgreSQL in PrezzoAcquisto_pg_test.cpp.
#pragma once

#include "AmbienteAcquisti.h"
#include "common/ProvaAmbiente.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// A lookup: the arguments that vary, with the usual values.
struct Richiesta {
    const char* modo = "U";
    const char* moneta = "Euro";
    int16_t decimali = 2;
    const char* um = "PZ";
    double fatConv = 2;
    const char* listino = "";
    const char* listIvato = "N";
    const char* przIvato = "N";
    const char* data = "15/05/2026";
    const char* articolo = "ART1";
    std::optional<int> flagLiv;  // the level arguments (M / Rosso) when set
};

struct Risposta {
    double prezzo;
    QString sconto, modSconto, prezzoSconto;
    QStringList avvisi;
    QString errori;
};

class PrezzoAcquisto : public ProvaAmbiente<AmbienteAcquisti> {
protected:
    void Prepara() override {
        a->db.Inserisci(QStringLiteral("ArticoliFor"), QStringLiteral(R"(
            Articolo | Livello1 | Livello2 | GruppoFor | MastroFor | ContoFor | UltUM | Moneta | PrezzoAcq | CostoUltimo | Sconto
            ART1     | ~ç~      | ~ç~      | 20        | 01        | 000007   | PZ    | Euro   | 12.34567  | 11          | 10+5
            ART2     | ~ç~      | ~ç~      | 20        | 01        | 000007   | PZ    | Euro   | 0         | 11          | 10+5
            ART3     | ~ç~      | ~ç~      | 20        | 01        | 000007   | PZ    | L.     | 1500      | 1400        |
            ARTX     | ~ç~      | ~ç~      | 20        | 01        | 000007   | PZ    | USD    | 7         | 7           |)"));
        a->db.Inserisci(QStringLiteral("ArticoliCosti"), QStringLiteral(R"(
            Anno | Articolo | Livello1 | Livello2 | MedioPonderale | MedioPonderaleLire | CostoUltimo | CostoUltimoLire
            2026 | ART1     | ~ç~      | ~ç~      | 1.555          | 3000               | 2.5         | 4800
            2025 | ART1     | ~ç~      | ~ç~      | 99             | 99                 | 99          | 99
            2026 | ARTX     | ~ç~      | ~ç~      | 4              | 4                  | 4           | 4)"));
        a->db.Inserisci(QStringLiteral("Listini"), QStringLiteral(R"(
            Listino | Moneta | Ivato | Sconto | ScoSomSost
            L1      | Euro   | N     | 5      | S
            LIVA    | Euro   | S     |        | L)"));
        a->db.Inserisci(QStringLiteral("ArtListini"), QStringLiteral(R"(
            Articolo | Listino | Livello1 | Livello2 | DataInizio | DataFine   | Prezzo | PrezzoLire | ScoSomSost | Sconto
            ART1     | L1      | ~ç~      | ~ç~      | 2026-03-01 | 2026-04-30 | 20     | 38725      | L          |
            ART1     | L1      | ~ç~      | ~ç~      | 2026-06-01 | 9999-12-31 | 25     | 48407      | L          |
            ART2     | L1      | ~ç~      | ~ç~      | 2026-01-01 | 9999-12-31 | 30     | 58088      | A          | 3
            ART1     | LIVA    | ~ç~      | ~ç~      | 2026-01-01 | 9999-12-31 | 122    | 236225     | L          |
            ARTL     | L1      | ~ç~      | ~ç~      | 2026-01-01 | 9999-12-31 | 10     | 0          | L          |
            ARTL     | L1      | M        | ~ç~      | 2026-01-01 | 9999-12-31 | 11     | 0          | L          |
            ARTL     | L1      | M        | Rosso    | 2026-01-01 | 9999-12-31 | 12     | 0          | L          |)"));
        a->db.Inserisci(QStringLiteral("ArtLisPromozioni"), QStringLiteral(R"(
            Articolo | Listino | Livello1 | Livello2 | DataInizioProm | DataFineProm | PromPrezzo | PromPrezzoLire | ScontoClie | MessProm | Descrizione
            ART1     | L1      | ~ç~      | ~ç~      | 2026-05-01     | 2026-05-31   | 19         | 36789          | N          |          | Mese
            ART1     | L1      | ~ç~      | ~ç~      | 2026-05-10     | 2026-05-15   | 18         | 34853          | S          | S        | Maggio)"));
    }

    Risposta Cerca(const Richiesta& r) {
        CreaAcqProva c;
        c.az = &a->ctx.az;
        Risposta out{};
        out.sconto = QStringLiteral("prima");
        out.modSconto = QStringLiteral("prima");
        out.prezzoSconto = QStringLiteral("prima");
        const auto testo = [](const char* s) { return QString::fromUtf8(s); };
        std::optional<Variant> flag, l1, l2;
        if (r.flagLiv) {
            flag = Variant(*r.flagLiv);
            l1 = Variant(QStringLiteral("M"));
            l2 = Variant(QStringLiteral("Rosso"));
        }
        out.prezzo = c.CercaListinoDettAcq(
            testo(r.modo), QStringLiteral("2"), QStringLiteral("2001000007"), 2026,
            testo(r.articolo), testo(r.listino), testo(r.listIvato), testo(r.przIvato),
            testo(r.data), testo(r.moneta), r.decimali, r.fatConv, testo(r.um), 22, out.sconto,
            out.modSconto, out.prezzoSconto, flag, l1, l2);
        out.avvisi = c.osAvvisi;
        out.errori = c.osErrori;
        return out;
    }
};

struct CasoPrezzo {
    const char* nome;
    Richiesta r;
    double prezzo;
    const char* modSconto;
    const char* sconto;
    const char* prezzoSconto;
};

Richiesta Rich(const char* modo, const char* moneta = "Euro", int16_t dec = 2,
               const char* um = "PZ", const char* articolo = "ART1") {
    Richiesta r;
    r.modo = modo;
    r.moneta = moneta;
    r.decimali = dec;
    r.um = um;
    r.articolo = articolo;
    return r;
}

// Supplier data (in the row's unit) before costs, costs per stock unit times the factor, in
// the document's currency; the lira at 1936,27: 12,34567 euro are 23.904,55 lire.
const CasoPrezzo kPrecedenza[] = {
    {"fornitore_prezzo_e_sconto", Rich("U"), 12.35, "M", "", "10+5"},
    {"fornitore_modo_minuscolo", Rich("u"), 12.35, "M", "", "10+5"},
    {"fornitore_prezzo_zero_costo_ultimo", Rich("U", "Euro", 2, "PZ", "ART2"), 11, "M", "", ""},
    {"fornitore_euro_documento_lire", Rich("U", "L.", 0), 23905, "M", "", "10+5"},
    {"fornitore_lire_documento_euro", Rich("U", "Euro", 4, "PZ", "ART3"), 0.77, "M", "", ""},
    {"fornitore_altra_moneta_niente", Rich("U", "Euro", 2, "PZ", "ARTX"), 0, "M", "", ""},
    {"unita_diversa_costo_ultimo", Rich("U", "Euro", 2, "CF"), 5, "M", "", ""},
    {"unita_diversa_costo_ultimo_lire", Rich("U", "L.", 0, "CF"), 9600, "M", "", ""},
    {"medio_ponderale_euro", Rich("M"), 3.11, "M", "", ""},
    {"medio_ponderale_lire", Rich("M", "L.", 0), 6000, "M", "", ""},
    {"altro_modo_senza_listino", Rich("N"), 0, "M", "", ""},
    {"modo_vuoto_senza_listino", Rich(""), 0, "M", "", ""},
};

TEST_P(PrezzoAcquisto, Precedenza) {
    for (const CasoPrezzo& c : kPrecedenza) {
        SCOPED_TRACE(c.nome);
        const Risposta r = Cerca(c.r);
        EXPECT_DOUBLE_EQ(r.prezzo, c.prezzo);
        EXPECT_EQ(r.modSconto, QString::fromUtf8(c.modSconto));
        EXPECT_EQ(r.sconto, QString::fromUtf8(c.sconto));
        EXPECT_EQ(r.prezzoSconto, QString::fromUtf8(c.prezzoSconto));
        EXPECT_TRUE(r.errori.isEmpty()) << r.errori.toStdString();
    }
}

// Without supplier data for the company, the last cost is used even when a supplier row
// exists; a document in a third currency has no cost to give: 0, with a line in the log.
TEST_P(PrezzoAcquisto, CostiSenzaFornitoreEMonetaEstera) {
    a->host.parametri[QStringLiteral("Mag.GesArtFor")] = QStringLiteral("N");
    EXPECT_DOUBLE_EQ(Cerca(Rich("U")).prezzo, 5);
    const Risposta estera = Cerca(Rich("M", "USD"));
    EXPECT_DOUBLE_EQ(estera.prezzo, 0);
    EXPECT_EQ(estera.modSconto, u"M");
    EXPECT_EQ(estera.errori,
              u"Errore n°0 : Articolo ART1: costo non disponibile nella moneta USD, prezzo di "
              u"acquisto a zero in  di CreaAcq\r\n");
}

Richiesta Listino(const char* data, const char* articolo = "ART1", const char* moneta = "Euro",
                  int16_t dec = 2) {
    Richiesta r = Rich("N", moneta, dec, "PZ", articolo);
    r.listino = "L1";
    r.data = data;
    return r;
}

// A promotion valid on the date wins (the later start among several, both ends included) and
// hands back "Q" or "P" and no discount; otherwise the list row that started last on or before
// the date, whatever its end, with its own or the list's discount.
const CasoPrezzo kListini[] = {
    {"promozione_piu_recente", Listino("15/05/2026"), 18, "Q", "", ""},
    {"promozione_primo_giorno", Listino("10/05/2026"), 18, "Q", "", ""},
    {"promozione_dopo_la_fine", Listino("16/05/2026"), 19, "P", "", ""},
    {"promozione_ultimo_giorno", Listino("31/05/2026"), 19, "P", "", ""},
    {"listino_scaduto_ma_ultimo", Listino("30/04/2026"), 20, "S", "5", ""},
    {"listino_nuovo_dal_primo_giorno", Listino("01/06/2026"), 25, "S", "5", ""},
    {"listino_prima_di_ogni_prezzo", Listino("28/02/2026"), 0, "M", "", ""},
    {"listino_sconto_dell_articolo", Listino("01/06/2026", "ART2"), 30, "A", "3", ""},
    {"listino_in_lire", Listino("01/06/2026", "ART1", "L.", 0), 48407, "S", "5", ""},
    {"promozione_in_lire", Listino("16/05/2026", "ART1", "L.", 0), 36789, "P", "", ""},
};

TEST_P(PrezzoAcquisto, PromozioniEListini) {
    for (const CasoPrezzo& c : kListini) {
        SCOPED_TRACE(c.nome);
        const Risposta r = Cerca(c.r);
        EXPECT_DOUBLE_EQ(r.prezzo, c.prezzo);
        EXPECT_EQ(r.modSconto, QString::fromUtf8(c.modSconto));
        EXPECT_EQ(r.sconto, QString::fromUtf8(c.sconto));
    }
    // A blank list code: no price.
    Richiesta bianco = Listino("15/05/2026");
    bianco.listino = "  ";
    const Risposta r = Cerca(bianco);
    EXPECT_DOUBLE_EQ(r.prezzo, 0);
    EXPECT_EQ(r.modSconto, u"M");
    EXPECT_EQ(r.sconto, u"");
}

// The promotion's notice is handed back, not shown: only for a promotion that asks for it.
TEST_P(PrezzoAcquisto, AvvisoPromozione) {
    EXPECT_EQ(Cerca(Listino("15/05/2026")).avvisi,
              QStringList{QStringLiteral("Articolo con prezzo in promozione: \r\nMaggio")});
    EXPECT_TRUE(Cerca(Listino("16/05/2026")).avvisi.isEmpty());
}

struct CasoIva {
    const char* nome;
    const char* modo;
    const char* listino;
    const char* listIvato;
    const char* przIvato;
    double prezzo;
};

// 22% VAT: 122 with VAT is 100 without; a cost of 3,11 with VAT is 3,11 + 0,68. An empty flag
// means prices without VAT, on either side.
const CasoIva kIva[] = {
    {"listino_ivato_documento_netto", "N", "LIVA", "S", "N", 100},
    {"listino_ivato_documento_ivato", "N", "LIVA", "S", "S", 122},
    {"listino_ivato_documento_vuoto", "N", "LIVA", "S", "", 100},
    {"listino_netto_documento_ivato", "N", "L1", "N", "S", 24.4},
    {"listino_flag_vuoto_documento_netto", "N", "L1", "", "N", 20},
    {"costo_documento_ivato", "M", "", "N", "S", 3.79},
    {"costo_documento_netto", "M", "", "N", "N", 3.11},
    {"costo_documento_flag_vuoto", "M", "", "N", "", 3.11},
};

TEST_P(PrezzoAcquisto, Iva) {
    for (const CasoIva& c : kIva) {
        SCOPED_TRACE(c.nome);
        Richiesta r = Rich(c.modo);
        r.listino = c.listino;
        r.listIvato = c.listIvato;
        r.przIvato = c.przIvato;
        r.data = "15/04/2026";
        EXPECT_DOUBLE_EQ(Cerca(r).prezzo, c.prezzo);
    }
}

// Without level arguments only rows without levels match; a level flag of 1 matches level 1,
// 2 both; without level management both are the placeholder.
TEST_P(PrezzoAcquisto, Livelli) {
    a->host.parametri[QStringLiteral("Mag.GesTaglie")] = QStringLiteral("S");
    struct Caso {
        std::optional<int> flag;
        double prezzo;
    };
    for (const Caso& c : {Caso{std::nullopt, 10}, Caso{0, 10}, Caso{1, 11}, Caso{2, 12}}) {
        SCOPED_TRACE(c.flag ? *c.flag : -1);
        Richiesta r = Listino("15/05/2026", "ARTL");
        r.flagLiv = c.flag;
        EXPECT_DOUBLE_EQ(Cerca(r).prezzo, c.prezzo);
    }
    a->host.parametri[QStringLiteral("Mag.GesTaglie")] = QStringLiteral("N");
    Richiesta r = Listino("15/05/2026", "ARTL");
    r.flagLiv = 2;
    EXPECT_DOUBLE_EQ(Cerca(r).prezzo, 10);
}

// A failed query is one line of the creator's log and the price 0; the caller's discount texts
// are left as they were.
TEST_P(PrezzoAcquisto, Fallimento) {
    a->db.Esegui(QStringLiteral("drop table ArtLisPromozioni"));
    const Risposta r = Cerca(Listino("15/05/2026"));
    EXPECT_DOUBLE_EQ(r.prezzo, 0);
    EXPECT_EQ(r.sconto, u"prima");
    EXPECT_EQ(r.modSconto, u"prima");
    EXPECT_EQ(r.prezzoSconto, u"");
    EXPECT_EQ(r.errori.count(QStringLiteral("\r\n")), 1);
    EXPECT_TRUE(r.errori.startsWith(u"Errore n°")) << r.errori.toStdString();
}

}  // namespace
