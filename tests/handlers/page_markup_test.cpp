// The page's resolution group, as its markup stands before any script runs, against the table
// of fixed resolutions and the shared table of controls: each fixed button in the order of the
// screen, with its resolution as its value and its caption, then "freier Wert".

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "handlers/resolutions.h"
#include "tests/cases/cases.h"

namespace handlers {
namespace {

std::string Page() {
    std::ifstream file(TARVIMO_PAGE);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The value of `attribute` in the tag `tag`, or "-" where it has none.
std::string Attribute(std::string_view tag, std::string_view attribute) {
    std::string opening(" ");
    opening.append(attribute).append("=\"");
    const std::size_t start = tag.find(opening);
    if (start == std::string_view::npos) {
        return "-";
    }
    const std::size_t from = start + opening.size();
    return std::string(tag.substr(from, tag.find('"', from) - from));
}

// Each radio button of the resolution group as "<id> <value> <caption>", in the page's order.
std::vector<std::string> ResolutionButtons(std::string_view page) {
    constexpr std::string_view kButton = "<input type=\"radio\" name=\"resolution\"";
    std::vector<std::string> found;
    for (std::size_t at = page.find(kButton); at != std::string_view::npos;
         at = page.find(kButton, at + 1)) {
        const std::string_view tag = page.substr(at, page.find('>', at) - at);
        const std::size_t caption = page.find("<span>", at) + 6;
        found.push_back(Attribute(tag, "id") + " " + Attribute(tag, "value") + " " +
                        std::string(page.substr(caption, page.find('<', caption) - caption)));
    }
    return found;
}

TEST(PageMarkup, HoldsTheResolutionGroupOfTheTable) {
    // In the shared table's order, the screen's: each fixed resolution's button with the
    // resolution as its value, then the free value's without one.
    std::vector<std::string> expected;
    for (const cases::Control& row : cases::kControls) {
        if (row.window != "Form2" || row.kind != "radio button") {
            continue;
        }
        const auto fixed = std::find_if(
            std::begin(kFixedResolutions), std::end(kFixedResolutions),
            [&](const FixedResolution& candidate) { return candidate.control == row.control; });
        if (fixed != std::end(kFixedResolutions)) {
            expected.push_back(std::string(row.control) + " " + std::to_string(fixed->dpi) + " " +
                               std::string(row.name));
        } else if (row.control == kFreeValueControl) {
            expected.push_back(std::string(row.control) + " - " + std::string(row.name));
        }
    }
    ASSERT_EQ(expected.size(), 10u);

    const std::string page = Page();
    ASSERT_FALSE(page.empty()) << TARVIMO_PAGE;
    const std::vector<std::string> found = ResolutionButtons(page);
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace handlers
