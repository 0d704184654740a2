/*
 * Checks the table of fixed resolutions against the shared cases, and the order in which its
 * entries stand on the screen.
 */
#include "handlers/resolutions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/cases/cases.h"

namespace handlers {
namespace {

TEST(FixedResolutions, AreTheNineOfTheSharedCasesWithTheirNumbersAsCaptions) {
    // The sets ignore order and drop duplicates. Equal sets mean that neither side has a
    // resolution the other lacks.
    std::set<std::int32_t> table;
    std::set<std::string_view> controls;
    for (const FixedResolution& fixed : kFixedResolutions) {
        table.insert(fixed.dpi);
        controls.insert(fixed.control);
        EXPECT_EQ(Caption(fixed), std::to_string(fixed.dpi));
    }
    std::set<std::int32_t> shared;
    for (const cases::FixedChoice& choice : cases::kFixedChoices) {
        shared.insert(choice.resolution);
    }
    EXPECT_EQ(table, shared);
    // Nine distinct names also show that no two of the nine resolutions share a control, and the
    // free value's control must not be among them.
    EXPECT_EQ(controls.size(), 9u);
    EXPECT_EQ(controls.count(kFreeValueControl), 0u);
}

TEST(FixedResolutions, InScreenOrderFallFromTheTopOfEachColumn) {
    std::vector<std::string> captions;
    for (const FixedResolution& fixed : InScreenOrder()) {
        captions.push_back(Caption(fixed));
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"9600", "7200", "4800", "3600", "2400", "1800",
                                                  "1200", "600", "300"}));
}

}  // namespace
}  // namespace handlers
