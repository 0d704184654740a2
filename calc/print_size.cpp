#include "calc/print_size.h"

#include "calc/extended.h"

namespace calc {
namespace {

// 2.54, the centimetres of an inch, as the 64-bit significand nearest to it.
const Extended kCentimetresPerInch = Extended::FromBits(false, 0x4000, 0xA28F'5C28'F5C2'8F5C);

Extended RawHeight(const Extended& raw_width, Format format) {
    // Division first, then multiplication: no factor 0.75 or 2/3 is ever formed.
    if (format == Format::FourToThree) {
        return raw_width / 4 * 3;
    }
    return raw_width / 3 * 2;
}

}  // namespace

PrintDimensions PrintSize(std::int32_t resolution, std::int32_t pixels, Format format) {
    const Extended raw_width = Extended::FromInteger(pixels) / resolution * kCentimetresPerInch;
    const double width = RoundToHundredths(raw_width.ToDouble());
    const double height = RoundToHundredths(RawHeight(raw_width, format).ToDouble());
    return {width, height};
}

double RoundToHundredths(double x) {
    const std::int64_t hundredths = (Extended::FromDouble(x) * 100).RoundToInteger();
    return (Extended::FromInteger(hundredths) / 100).ToDouble();
}

}  // namespace calc
