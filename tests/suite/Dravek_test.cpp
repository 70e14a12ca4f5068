#include "suite/values/Dravek.h"
#include "common/NumeroErrore.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The run's exchange rates: the form adds the currencies, the rates are written, the header
// step reads them by the quote's currency code.
TEST(Dravek, ICambiDiUnEvasione) {
    Dravek c;
    c.Aggiungi(QStringLiteral("USD"), true, QStringLiteral("Dollaro USA"));
    c.Aggiungi(QStringLiteral("CHF"), true, QString());
    c.Funzione22(QStringLiteral("USD"), true, 1.0832);
    c.Funzione26(QStringLiteral("usd"), true, Data::daGma(2026, 6, 30));
    double cambio = 0;
    c.Funzione21(QStringLiteral("usd"), true, cambio);
    EXPECT_DOUBLE_EQ(cambio, 1.0832);

    ASSERT_EQ(c.Voci().size(), 2u);
    const VoceDravek& usd = c.Voci()[0];
    EXPECT_EQ(usd.Chiave(), "USD");
    EXPECT_EQ(usd.Testo(), "Dollaro USA");
    EXPECT_EQ(usd.Data(), Variant(Data::daGma(2026, 6, 30)));
    EXPECT_TRUE(c.Voci()[1].Data().isEmpty());
    // The rate form writes through the items.
    c.Voci()[1].Numero(0.95);
    c.Funzione21(QStringLiteral("CHF"), true, cambio);
    EXPECT_DOUBLE_EQ(cambio, 0.95);
    // Adding a currency again keeps its rate.
    c.Aggiungi(QStringLiteral("Usd"), true, QStringLiteral("Dollaro"));
    EXPECT_EQ(c.Voci().size(), 2u);
    c.Funzione21(QStringLiteral("USD"), true, cambio);
    EXPECT_DOUBLE_EQ(cambio, 1.0832);

    c.Svuota();
    EXPECT_TRUE(c.Voci().empty());
}

// A currency whose rate was never given has no rate: reading one is an error, not 0.
TEST(Dravek, NessunCambioNonVale0) {
    Dravek c;
    double cambio = 7;
    EXPECT_EQ(NumeroErrore([&] { c.Funzione21(QStringLiteral("GBP"), true, cambio); }), ErrIndice);
    c.Aggiungi(QStringLiteral("GBP"), true, QStringLiteral("Sterlina"));
    EXPECT_EQ(NumeroErrore([&] { c.Funzione21(QStringLiteral("GBP"), true, cambio); }), ErrIndice);
    EXPECT_EQ(cambio, 7);
    // The manual selection writes the group's rate without adding first.
    c.Funzione22(QStringLiteral("JPY"), true, 160.5);
    c.Funzione21(QStringLiteral("JPY"), true, cambio);
    EXPECT_DOUBLE_EQ(cambio, 160.5);
}

// The footer's amounts: 0 for a key not written yet, created when written.
TEST(Dravek, GliImporti) {
    Dravek c;
    bool esiste = true;
    c.Funzione31(QStringLiteral("SPESA|22"), esiste);
    EXPECT_FALSE(esiste);
    Currency importo = Currency::daIntero(9);
    c.Funzione23(QStringLiteral("SPESA|22"), true, importo);
    EXPECT_EQ(importo, Currency());
    c.Funzione24(QStringLiteral("SPESA|22"), true, Currency::daDouble(12.5));
    c.Funzione31(QStringLiteral("spesa|22"), esiste);
    EXPECT_TRUE(esiste);
    c.Funzione23(QStringLiteral("SPESA|22"), true, importo);
    EXPECT_EQ(importo, Currency::daDouble(12.5));
}

}  // namespace
