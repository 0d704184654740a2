#include "calc/resolution_divisors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace calc {
namespace {

using Texts = std::vector<std::string>;

TEST(ResolutionDivisors, ListsTheExactQuotientsInOrderOfTheDivisor) {
    const struct {
        const char* name;
        std::int32_t resolution;
        Texts texts;
    } cases[] = {
        {"2400, the start choice", 2400, {"1200", "800", "600", "480", "400", "300", "240", "200",
                                          "160",  "150", "120", "100", "96",  "80",  "75",  "60",
                                          "50",   "48",  "40",  "32",  "30",  "25",  "24"}},
        {"300",
         300,
         {"150", "100", "75", "60", "50", "30", "25", "20", "15", "12", "10", "6", "5", "4", "3"}},
        {"-300 rises",
         -300,
         {"-150", "-100", "-75", "-60", "-50", "-30", "-25", "-20", "-15", "-12", "-10", "-6", "-5",
          "-4", "-3"}},
        {"100 includes quotient 1", 100, {"50", "25", "20", "10", "5", "4", "2", "1"}},
        {"97, a prime below 100", 97, {"1"}},
        {"101, a prime above 100", 101, {}},
        {"1", 1, {}},
        {"-1", -1, {}},
        {"largest", std::numeric_limits<std::int32_t>::max(), {}},
        {"most negative",
         std::numeric_limits<std::int32_t>::min(),
         {"-1073741824", "-536870912", "-268435456", "-134217728", "-67108864", "-33554432"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolutionDivisors(c.resolution), c.texts) << c.name;
    }
}

TEST(ResolutionDivisors, ZeroIsDividedByEveryCandidate) {
    EXPECT_EQ(ResolutionDivisors(0), Texts(99, "0"));
}

TEST(ResolutionDivisors, FixedChoicesGiveTheirCountAndEnds) {
    const struct {
        std::int32_t resolution;
        std::size_t count;
        const char* first;
        const char* last;
    } cases[] = {
        {9600, 24, "4800", "96"}, {7200, 29, "3600", "72"}, {4800, 24, "2400", "48"},
        {3600, 27, "1800", "36"}, {2400, 23, "1200", "24"}, {1800, 24, "900", "18"},
        {1200, 21, "600", "12"},  {600, 18, "300", "6"},    {300, 15, "150", "3"},
    };
    for (const auto& c : cases) {
        const Texts texts = ResolutionDivisors(c.resolution);
        ASSERT_EQ(texts.size(), c.count) << c.resolution;
        EXPECT_EQ(texts.front(), c.first) << c.resolution;
        EXPECT_EQ(texts.back(), c.last) << c.resolution;
    }
}

}  // namespace
}  // namespace calc
