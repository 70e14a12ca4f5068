#include "frame/ConfrontaValori.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(ConfrontaValori, Casi) {
    struct {
        Variant a, b;
        std::optional<int> decimali;
        int atteso;
    } casi[] = {
        // Equal to the eighth decimal.
        {1.000000001, 1, -8, 0},
        {1.00000001, 1, -8, 1},
        {0.99999999, 1, -8, -1},
        {0.999999999, 1, -8, 0},
        {2, 1, -8, 1},
        {-2, 1, -8, -1},
        // Computed along two roads: 0,1 + 0,2 and 0,3.
        {0.1 + 0.2, 0.3, -8, 0},
        {Currency::daDouble(1.5), 1.5, -8, 0},
        {QStringLiteral("1,5"), 1.5, -8, 0},
        // Left out: to the unit.
        {1.4, 1, std::nullopt, 0},
        {1.6, 1, std::nullopt, 1},
        // Null second value: equal only to an empty first one.
        {QString(), Variant::Null(), -8, 0},
        {Variant(), Variant::Null(), -8, 0},
        {Variant::Null(), Variant::Null(), -8, 1},
        {0, Variant::Null(), -8, 1},
        {-5, Variant::Null(), -8, 1},
        // A Null first value rounds as 0.
        {Variant::Null(), 5, -8, -1},
        {Variant::Null(), 0, -8, 0},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(ConfrontaValori(c.a, c.b, c.decimali), c.atteso)
            << ::testing::PrintToString(c.a) << " " << ::testing::PrintToString(c.b);
    }
}

}  // namespace
