/*
 * Checks two key builders against hand-written expected text. ComponiNumDoc joins a prefix and a
 * number into a document number, and ChiaveCD must give a different key for each cost-centre and
 * period pair.
 */
#include "company/ChiaviDocumento.h"

#include <gtest/gtest.h>

#include <QSet>
#include <iterator>
#include <utility>

namespace {

TEST(ComponiNumDoc, PrefissoENumero) {
    // The number may be an int, a double or text. 15.0 prints as "15", and the prefix comes out
    // upper-cased. With libero false, "ZA", "1", " A" and "" all drop the prefix. With libero
    // true, "12" and "b " are kept and "." gives the bare number.
    struct {
        const char* pref;
        Variant numero;
        bool libero;
        const char* atteso;
    } casi[] = {
        {"a", 15, false, "A/15"},   {"A", 15, false, "A/15"},   {"", 15, false, "15"},
        {"ZA", 15, false, "15"},    {"Z", 15, false, "Z/15"},   {"1", 15, false, "15"},
        {" A", 15, false, "15"},    {"AB", 15, false, "AB/15"}, {"A", "15bis", false, "A/15bis"},
        {"A", "15", false, "A/15"}, {"A", 15.0, false, "A/15"}, {"A", 1234567, false, "A/1234567"},
        {".", 7, true, "7"},        {" . ", 7, true, "7"},      {"12", 7, true, "12/7"},
        {"b ", 7, true, "B /7"},    {"   ", 7, true, "   7"},   {"", 7, true, "7"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(ComponiNumDoc(QString::fromUtf8(c.pref), c.numero, c.libero),
                  QString::fromUtf8(c.atteso))
            << "'" << c.pref << "'";
    }
}

// The key tells every pair of cost centre and period apart, also where the two texts put
// side by side would read the same.
TEST(ChiaveCD, CoppieDiverseChiaviDiverse) {
    // Every pair but the last joins to "222004", so a key made by plain concatenation would fold
    // five of them into one.
    const std::pair<const char*, const char*> coppie[] = {
        {"22", "2004"}, {"2", "22004"}, {"222", "004"}, {"", "222004"}, {"222004", ""}, {"", ""},
    };
    QSet<QString> chiavi;
    for (const auto& [cdc, competenza] : coppie) {
        chiavi.insert(ChiaveCD(QString::fromUtf8(cdc), QString::fromUtf8(competenza)));
    }
    // Six pairs must give six set entries; any collision shrinks the set.
    EXPECT_EQ(chiavi.size(), static_cast<qsizetype>(std::size(coppie)));
}

}  // namespace
