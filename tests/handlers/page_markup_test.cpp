// The page's resolution group, as its markup stands before any script runs, against the table
// of fixed resolutions: each fixed button in the order of the screen, with its resolution as
// its value and its caption, then "freier Wert".

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "handlers/resolutions.h"

namespace handlers {
namespace {

std::string Page() {
    std::ifstream file(TARVIMO_PAGE);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(PageMarkup, HoldsTheResolutionGroupOfTheTable) {
    std::vector<std::string> expected;
    for (const FixedResolution& fixed : InScreenOrder()) {
        expected.push_back(std::string(fixed.control) + " " + Caption(fixed) + " " +
                           Caption(fixed));
    }
    expected.push_back(std::string(kFreeValueControl) + " - freier Wert");

    const std::string page = Page();
    ASSERT_FALSE(page.empty()) << TARVIMO_PAGE;
    const std::regex button(
        R"re(<input type="radio" name="resolution" id="(\w+)"(?: value="(\d+)")?[^>]*><span>([^<]*)</span>)re");
    std::vector<std::string> found;
    for (auto match = std::sregex_iterator(page.begin(), page.end(), button);
         match != std::sregex_iterator(); ++match) {
        const std::string value = (*match)[2].matched ? (*match)[2].str() : "-";
        found.push_back((*match)[1].str() + " " + value + " " + (*match)[3].str());
    }
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace handlers
