/*
 * Derives button captions and the on-screen order from the table of fixed resolutions.
 */
#include "handlers/resolutions.h"

#include <algorithm>
#include <iterator>

#include "calc/number_text.h"

namespace handlers {

std::string Caption(const FixedResolution& fixed) {
    return calc::IntToStr(fixed.dpi);
}

std::vector<FixedResolution> InScreenOrder() {
    std::vector<FixedResolution> ordered(std::begin(kFixedResolutions),
                                         std::end(kFixedResolutions));
    // The left edge decides before the top one, so 2400 at (16, 136) still precedes 1800 at (104,
    // 40).
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return a.design.left != b.design.left ? a.design.left < b.design.left
                                              : a.design.top < b.design.top;
    });
    return ordered;
}

}  // namespace handlers
