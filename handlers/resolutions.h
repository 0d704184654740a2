#pragma once

#include <cstdint>
#include <string_view>

namespace handlers {

// A fixed resolution of the main window's resolution group: the radio button that stands for
// it and the resolution in DPI, which its caption shows.
struct FixedResolution {
    std::string_view control;
    std::int32_t dpi;
};

// The fixed resolutions in the window's tab order, which is not their order on the screen
// (that is the window's description's): "4800", "3600", "2400", "9600", "7200", then the
// right column from the top. The one table of them: each face reads its buttons' choice from
// it.
inline constexpr FixedResolution kFixedResolutions[] = {
    {"RadioButton1", 4800}, {"RadioButton2", 3600}, {"RadioButton3", 2400},
    {"RadioButton4", 9600}, {"RadioButton5", 7200}, {"RadioButton6", 1800},
    {"RadioButton7", 1200}, {"RadioButton8", 600},  {"RadioButton9", 300},
};

// The button of the free value: after the fixed ones in the tab order.
inline constexpr std::string_view kFreeValueControl = "RadioButton10";

}  // namespace handlers
