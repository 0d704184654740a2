#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace handlers {

// A place in design pixels (1/96 inch at a text height of 13), relative to the parent's
// client area.
struct DesignRect {
    int left;
    int top;
    int width;
    int height;
};

// A fixed resolution of the main window's resolution group: the radio button that stands for
// it, the resolution in DPI, and the button's design place in its panel. The buttons stand in
// two columns, the left one at 16 and the right one at 104, a row every 24 pixels from 40.
struct FixedResolution {
    std::string_view control;
    std::int32_t dpi;
    DesignRect design;
};

// The fixed resolutions in the window's tab order, which is not their order on the screen:
// "4800", "3600", "2400", "9600", "7200", then the right column from the top. The one table
// of them: each face builds or checks its buttons from it.
inline constexpr FixedResolution kFixedResolutions[] = {
    {"RadioButton1", 4800, {16, 88, 49, 17}},  {"RadioButton2", 3600, {16, 112, 49, 17}},
    {"RadioButton3", 2400, {16, 136, 57, 17}}, {"RadioButton4", 9600, {16, 40, 49, 17}},
    {"RadioButton5", 7200, {16, 64, 49, 17}},  {"RadioButton6", 1800, {104, 40, 81, 17}},
    {"RadioButton7", 1200, {104, 64, 57, 17}}, {"RadioButton8", 600, {104, 88, 57, 17}},
    {"RadioButton9", 300, {104, 112, 57, 17}},
};

// The button of the free value: after the fixed ones in the tab order, and last in the right
// column.
inline constexpr std::string_view kFreeValueControl = "RadioButton10";

// A fixed resolution's caption: its resolution's decimal text, "9600".
std::string Caption(const FixedResolution& fixed);

// The fixed resolutions in their order on the screen: the left column from the top, then the
// right one, which is also the order in which the arrow keys go through them.
std::vector<FixedResolution> InScreenOrder();

}  // namespace handlers
