#include "handlers/photo.h"

#include <algorithm>
#include <cstdint>

#include "calc/number_text.h"

namespace handlers {
namespace {

// Whether `longer` : `shorter` is `wide` : `high` within 1 % of the shorter side.
bool InRatio(std::int64_t longer, std::int64_t shorter, std::int64_t wide, std::int64_t high) {
    const std::int64_t scaled_longer = 100 * high * longer;
    return (100 * wide - wide) * shorter <= scaled_longer &&
           scaled_longer <= (100 * wide + wide) * shorter;
}

}  // namespace

TakenPhoto TakePhoto(photo::PixelSize size) {
    const std::int32_t longer = std::max(size.width, size.height);
    const std::int32_t shorter = std::min(size.width, size.height);
    TakenPhoto taken{calc::IntToStr(longer), std::nullopt, {}};
    if (InRatio(longer, shorter, 3, 2)) {
        taken.format = calc::Format::ThreeToTwo;
    } else if (InRatio(longer, shorter, 4, 3)) {
        taken.format = calc::Format::FourToThree;
    }
    taken.announcement = "Pixelzahl " + taken.pixels + " übernommen";
    return taken;
}

}  // namespace handlers
