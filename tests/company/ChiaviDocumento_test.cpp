#include "company/ChiaviDocumento.h"

#include <gtest/gtest.h>

namespace {

TEST(ComponiNumDoc, PrefissoENumero) {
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

TEST(ChiaveCD, CentroDiCostoECompetenza) {
    EXPECT_EQ(ChiaveCD(QStringLiteral("22"), QStringLiteral("2004")), u"C22D2004");
    EXPECT_EQ(ChiaveCD(QString(), QString()), u"CD");
}

}  // namespace
