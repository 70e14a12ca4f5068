// The VAT summary tree: keys without regard to case, refused duplicates and missing keys, the
// discount levels of a line.
#include "footer/scIve.h"
#include "common/NumeroErrore.h"

#include <gtest/gtest.h>

namespace {

// Case is ignored at each of the three levels: the VAT key, the account line under it, and that
// line's sub-line. A key stored as "n4A" is found as "N4a" and as "N4A".
TEST(RiepilogoIva, ChiaviSenzaMaiuscole) {
    scIve ive;
    scIva& iva = ive.AddIva(QStringLiteral("n4A"));
    iva.AddControP(QStringLiteral("04a01"), QStringLiteral("cc1"), QStringLiteral("g01"));
    EXPECT_TRUE(ive.obEsiste(QStringLiteral("N4a")));
    // ogIva hands back the stored element itself, so comparing addresses shows it is the same
    // object that AddIva returned.
    EXPECT_EQ(&ive.ogIva(QStringLiteral("N4A")), &iva);
    EXPECT_TRUE(iva.obCPEsiste(QStringLiteral("04A01")));
    EXPECT_TRUE(
        iva.obCdcCompEsiste(QStringLiteral("04A01"), QStringLiteral("CC1"), QStringLiteral("G01")));
    // Only ASCII letters fold, as in the database.
    EXPECT_FALSE(ive.obEsiste(QStringLiteral("È")));
    // Adding the lowercase accented key still leaves its uppercase spelling unfound, because only
    // ASCII letters fold.
    ive.AddIva(QStringLiteral("è"));
    EXPECT_FALSE(ive.obEsiste(QStringLiteral("È")));
}

// At each level a missing key raises error 9. A key that repeats an existing one, ignoring case,
// raises 3022.
TEST(RiepilogoIva, ChiaveDoppiaOMancante) {
    scIve ive;
    EXPECT_FALSE(ive.obEsiste(QStringLiteral("22")));
    EXPECT_EQ(NumeroErrore([&] { ive.ogIva(QStringLiteral("22")); }), 9);
    scIva& iva = ive.AddIva(QStringLiteral("iv22"));
    // "IV22" differs from "iv22" only in case, so it counts as the same key.
    EXPECT_EQ(NumeroErrore([&] { ive.AddIva(QStringLiteral("IV22")); }), 3022);
    iva.AddControP(QStringLiteral("C1"), QString(), QString());
    EXPECT_EQ(NumeroErrore([&] { iva.AddControP(QStringLiteral("c1"), QString(), QString()); }),
              3022);
    // AddControP already gave C1 its sub-line for the empty centre and competence pair (see
    // ContoConCentroECompetenzaVuoti), so adding that pair again is a duplicate.
    EXPECT_EQ(NumeroErrore([&] { iva.AddCdcComp(QStringLiteral("C1"), QString(), QString()); }),
              3022);
    EXPECT_EQ(NumeroErrore([&] { iva.ogControp(QStringLiteral("C2")); }), 9);
    // An account line must exist to ask about its sub-lines.
    EXPECT_EQ(
        NumeroErrore([&] { iva.obCdcCompEsiste(QStringLiteral("C2"), QString(), QString()); }), 9);
    // Each refused add left the tree as it was: one VAT entry.
    EXPECT_EQ(ive.ocCollIva.Conta(), 1);
}

// The collection keeps insertion order. Removing an entry closes the gap, and keyed lookups follow
// the new positions.
TEST(RiepilogoIva, OrdineDiInserimentoERimozione) {
    scIve ive;
    for (const char* k : {"22", "~§~Ç", "10", "4"}) {
        ive.AddIva(QString::fromUtf8(k));
    }
    ive.ocCollIva.Rimuovi(QString::fromUtf8("~§~Ç"));
    QStringList chiavi;
    for (const scIva& iva : ive.ocCollIva) {
        chiavi << iva.osIva;
    }
    EXPECT_EQ(chiavi, (QStringList{"22", "10", "4"}));
    // With the second key gone, "4" moves from index 3 to index 2, and ogIva still finds that same
    // element.
    EXPECT_EQ(&ive.ogIva(QStringLiteral("4")), &ive.ocCollIva[2]);
    ive.Clear();
    // A second Clear on an already empty tree is accepted.
    ive.Clear();
    EXPECT_EQ(ive.ocCollIva.Conta(), 0);
}

// An account line added with an empty centre and competence gets its one sub-line at once, under
// the key "CD".
TEST(RiepilogoIva, ContoConCentroECompetenzaVuoti) {
    scIva iva;
    scControP& cp = iva.AddControP(QStringLiteral("0401"), QString(), QString());
    ASSERT_EQ(cp.ocCdcCompetenza.Conta(), 1);
    EXPECT_EQ(cp.ocCdcCompetenza[0].osKey, u"CD");
    iva.AddCdcComp(QStringLiteral("0401"), QStringLiteral("CC1"), QString());
    // Somma adds the amount to the named member at every level it names: the VAT entry, the
    // account line and the matching sub-line. Here 7 lands in iva, in cp and in the CC1 sub-line,
    // while the empty sub-line stays at zero.
    iva.Somma(&ImportiIva::odSVal, QStringLiteral("0401"), QStringLiteral("CC1"), QString(),
              Currency::daIntero(7));
    EXPECT_EQ(iva.odSVal, Currency::daIntero(7));
    EXPECT_EQ(cp.odSVal, Currency::daIntero(7));
    EXPECT_EQ(cp.ogCdcComp(QStringLiteral("CC1"), QString()).odSVal, Currency::daIntero(7));
    EXPECT_EQ(cp.ogCdcComp(QString(), QString()).odSVal, Currency());
}

// The one-argument odMerceSco reads a level and the two-argument one writes it. PrepMerceSco sets
// how many levels are held.
TEST(RiepilogoIva, LivelliDiSconto) {
    scIva iva;
    iva.odMerce = Currency::daIntero(55);
    // No level held: every level answers the goods value.
    EXPECT_DOUBLE_EQ(iva.odMerceSco(0), 55);
    EXPECT_DOUBLE_EQ(iva.odMerceSco(3), 55);
    // Preparing 3 levels makes levels 0 through 3 read zero, level 0 included.
    iva.PrepMerceSco(3);
    EXPECT_EQ(iva.oiNumSconti(), 3);
    EXPECT_DOUBLE_EQ(iva.odMerceSco(0), 0);
    EXPECT_DOUBLE_EQ(iva.odMerceSco(3), 0);
    iva.odMerceSco(1, 100);
    iva.odMerceSco(2, 80);
    iva.odMerceSco(3, 80);
    // Deeper levels start with the last level held.
    iva.odMerceSco(3, 72);
    // Growing to 5 levels fills the new levels 4 and 5 with the value 72 held at level 3.
    iva.PrepMerceSco(5);
    EXPECT_DOUBLE_EQ(iva.odMerceSco(4), 72);
    EXPECT_DOUBLE_EQ(iva.odMerceSco(5), 72);
    // Asking for fewer levels than are held changes nothing: the count stays 5 and level 2 keeps
    // 80.
    iva.PrepMerceSco(2);
    EXPECT_EQ(iva.oiNumSconti(), 5);
    EXPECT_DOUBLE_EQ(iva.odMerceSco(2), 80);
    // Beyond the levels held: the goods value; below 0 or a write beyond them: refused.
    EXPECT_DOUBLE_EQ(iva.odMerceSco(6), 55);
    EXPECT_EQ(NumeroErrore([&] { iva.odMerceSco(-1); }), 9);
    EXPECT_EQ(NumeroErrore([&] { iva.odMerceSco(6, 1.0); }), 9);
}

}  // namespace
