// PrintSize on arbitrary 32-bit inputs in both formats: no crash and no error but the two of a
// zero resolution; both results whole hundredths that FloatToStr writes with at most two
// decimals; and, where the hardware has the 64-bit-significand format, the same bits as the
// calculation done in it.

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/print_size.h"
#include "hardware_extended.h"

namespace {

void CheckWholeHundredths(double centimetres) {
    if (calc::RoundToHundredths(centimetres) != centimetres) {
        std::abort();
    }
    const std::string text = calc::FloatToStr(centimetres);
    const std::size_t point = text.find('.');
    if (point != std::string::npos && text.size() - point - 1 > 2) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) {
        return 0;
    }
    std::int32_t resolution = 0;
    std::int32_t pixels = 0;
    std::memcpy(&resolution, data, 4);
    std::memcpy(&pixels, data + 4, 4);
    const calc::Format format =
        (data[8] & 1) != 0 ? calc::Format::FourToThree : calc::Format::ThreeToTwo;
    calc::SetDecimalSeparator(".");

    if (resolution == 0) {
        try {
            calc::PrintSize(resolution, pixels, format);
        } catch (const calc::EZeroDivide&) {
            if (pixels == 0) {
                std::abort();
            }
            return 0;
        } catch (const calc::EInvalidOp&) {
            if (pixels != 0) {
                std::abort();
            }
            return 0;
        }
        std::abort();  // a zero resolution gave a result
    }
    const calc::PrintDimensions printed = calc::PrintSize(resolution, pixels, format);
    CheckWholeHundredths(printed.width);
    CheckWholeHundredths(printed.height);
    if constexpr (calc::oracle::kAvailable) {
        const calc::PrintDimensions expected = calc::oracle::PrintSize(resolution, pixels, format);
        if (calc::oracle::Bits(printed.width) != calc::oracle::Bits(expected.width) ||
            calc::oracle::Bits(printed.height) != calc::oracle::Bits(expected.height)) {
            std::abort();
        }
    }
    return 0;
}
