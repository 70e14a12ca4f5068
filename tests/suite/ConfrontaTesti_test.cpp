/*
 * Checks that Uguale matches texts differing only in letter case, accented letters included, while
 * any extra space, missing text or extra digit keeps them apart.
 */
#include "suite/values/ConfrontaTesti.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfrontaTesti, UgualeSenzaBadareAlleMaiuscole) {
    const struct {
        const char16_t* a;
        const char16_t* b;
        bool uguali;
    } casi[] = {
        {u"S", u"s", true},
        {u"Mario", u"mARIO", true},
        {u"", u"", true},
        // Qt's folding, not the database's ASCII-only one.
        {u"È", u"è", true},
        {u"S", u"S ", false},
        {u"S", u"", false},
        {u"0001", u"001", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE((QString::fromUtf16(c.a) + u'|' + QString::fromUtf16(c.b)).toStdString());
        EXPECT_EQ(Uguale(QString::fromUtf16(c.a), QString::fromUtf16(c.b)), c.uguali);
        // Each pair is also checked with its arguments swapped, so a match that holds only one way
        // fails.
        EXPECT_EQ(Uguale(QString::fromUtf16(c.b), QString::fromUtf16(c.a)), c.uguali);
    }
    // Arguments of mixed literal kinds: a UTF-16 one and a narrow one.
    EXPECT_TRUE(Uguale(u"n", "N"));
    EXPECT_FALSE(Uguale(u"N", "NO"));
}

}  // namespace
