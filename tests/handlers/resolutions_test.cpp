/*
 * Checks that the fixed resolutions and the shared cases hold the same set of values, whatever
 * their order, and that the control names are distinct.
 */
#include "handlers/resolutions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string_view>

#include "tests/cases/cases.h"

namespace handlers {
namespace {

TEST(FixedResolutions, AreTheNineOfTheSharedCases) {
    std::set<std::int32_t> table;
    std::set<std::string_view> controls;
    for (const FixedResolution& fixed : kFixedResolutions) {
        table.insert(fixed.dpi);
        controls.insert(fixed.control);
    }
    std::set<std::int32_t> shared;
    for (const cases::FixedChoice& choice : cases::kFixedChoices) {
        shared.insert(choice.resolution);
    }
    EXPECT_EQ(table, shared);
    // A name used twice would collapse in the set and leave fewer than nine.
    EXPECT_EQ(controls.size(), 9u);
    EXPECT_EQ(controls.count(kFreeValueControl), 0u);
}

}  // namespace
}  // namespace handlers
