/*
 * Compares the listed quotient texts with the shared case tables, in full for some resolutions and
 * by count, first and last entry for others.
 */
#include "calc/resolution_divisors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cases/cases.h"

namespace calc {
namespace {

using Texts = std::vector<std::string>;

TEST(ResolutionDivisors, ListsTheExactQuotientsInOrderOfTheDivisor) {
    for (const cases::DivisorList& c : cases::kDivisorLists) {
        EXPECT_EQ(ResolutionDivisors(c.resolution), cases::Lines(c)) << c.name;
    }
}

TEST(ResolutionDivisors, ZeroIsDividedByEveryCandidate) {
    // Zero divides by each candidate without remainder, so none drops out and 99 texts remain.
    EXPECT_EQ(ResolutionDivisors(0), Texts(99, "0"));
}

TEST(ResolutionDivisors, FixedChoicesGiveTheirCountAndEnds) {
    for (const cases::FixedChoice& c : cases::kFixedChoices) {
        const Texts texts = ResolutionDivisors(c.resolution);
        // A wrong size ends the test here, before front() and back(), which are undefined on an
        // empty vector.
        ASSERT_EQ(texts.size(), c.count) << c.resolution;
        EXPECT_EQ(texts.front(), c.first) << c.resolution;
        EXPECT_EQ(texts.back(), c.last) << c.resolution;
    }
}

}  // namespace
}  // namespace calc
