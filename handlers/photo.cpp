/*
 * Turns a photo's two sides into the pixel text, a format where a ratio fits, and the notice. The
 * sides are first sorted by length, so portrait and landscape give the same result; the ratio
 * found then decides both the format and the notice's wording.
 */
#include "handlers/photo.h"

#include <algorithm>
#include <cstdint>

#include "calc/number_text.h"

namespace handlers {
namespace {

// Whether `longer` : `shorter` is `wide` : `high` within 1 % of the shorter side.
bool InRatio(std::int64_t longer, std::int64_t shorter, std::int64_t wide, std::int64_t high) {
    // Cross-multiplied, so nothing is rounded; 64 bits hold these products of 32-bit sides. 5000
    // by 3333 against 3 : 2 gives 989901 <= 1000000 <= 1009899, which fits.
    const std::int64_t scaled_longer = 100 * high * longer;
    return (100 * wide - wide) * shorter <= scaled_longer &&
           scaled_longer <= (100 * wide + wide) * shorter;
}

std::string RatioText(const std::optional<calc::Format>& format) {
    if (!format) {
        return "weder 3 : 2 noch 4 : 3";
    }
    return *format == calc::Format::ThreeToTwo ? "3 : 2" : "4 : 3";
}

}  // namespace

TakenPhoto TakePhoto(photo::PixelSize size, std::string_view shown_name) {
    const std::int32_t longer = std::max(size.width, size.height);
    const std::int32_t shorter = std::min(size.width, size.height);
    TakenPhoto taken{calc::IntToStr(longer), std::nullopt, {}};
    // For positive sides the two ranges, 1.485 to 1.515 and 1.32 to about 1.347, never overlap.
    if (InRatio(longer, shorter, 3, 2)) {
        taken.format = calc::Format::ThreeToTwo;
    } else if (InRatio(longer, shorter, 4, 3)) {
        taken.format = calc::Format::FourToThree;
    }
    // Named strings, because the views in the loop's list own nothing.
    const std::string shorter_text = calc::IntToStr(shorter);
    const std::string ratio = RatioText(taken.format);
    for (const std::string_view part :
         {std::string_view("'"), shown_name, std::string_view("': "),
          std::string_view(taken.pixels), std::string_view(" × "), std::string_view(shorter_text),
          std::string_view(" Pixel, "), std::string_view(ratio)}) {
        taken.notice.append(part);
    }
    return taken;
}

}  // namespace handlers
