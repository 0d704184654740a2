/*
 * Recomputes print sizes and the rounding to hundredths in 64-bit-significand arithmetic, so that
 * tests can compare the results bit by bit with those of calc; such a test has to run the skip
 * macro first, since the comparison holds only for that significand width.
 */
#pragma once

// The independent oracle: the same steps in the machine's own `long double`, where that has a
// 64-bit significand and rounds to nearest (x86 with GCC or Clang). Test code only.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "calc/print_size.h"

namespace calc::oracle {

constexpr bool kAvailable = std::numeric_limits<long double>::digits == 64;

#define SKIP_WITHOUT_HARDWARE_EXTENDED()                                                   \
    do {                                                                                   \
        if (!::calc::oracle::kAvailable) {                                                 \
            GTEST_SKIP() << "long double has " << std::numeric_limits<long double>::digits \
                         << " significand bits here, not 64: no hardware oracle";          \
        }                                                                                  \
    } while (false)

inline long double CentimetresPerInch() {
    // These 64 bits are 2.54 rounded to nearest at that width; a double literal would carry only
    // 53.
    static const long double factor =
        std::ldexp(static_cast<long double>(0xA28F'5C28'F5C2'8F5CULL), -62);
    return factor;
}

inline double RoundToHundredths(double x) {
    // The product is exact, as 53 bits times 100 fit in 64, so only true ties go to even.
    const long double product = static_cast<long double>(x) * 100.0L;
    const long long hundredths = std::llrintl(product);
    return static_cast<double>(static_cast<long double>(hundredths) / 100.0L);
}

inline PrintDimensions PrintSize(std::int32_t resolution, std::int32_t pixels, Format format) {
    const long double raw_width = static_cast<long double>(pixels) /
                                  static_cast<long double>(resolution) * CentimetresPerInch();
    const long double raw_height =
        format == Format::FourToThree ? raw_width / 4.0L * 3.0L : raw_width / 3.0L * 2.0L;
    // Narrowing to double comes before rounding and decides near-ties: 75 px at 100 dpi becomes
    // the double 1.905, which lies just above the decimal and gives 1.91, while the unnarrowed
    // value would give 1.90.
    return {RoundToHundredths(static_cast<double>(raw_width)),
            RoundToHundredths(static_cast<double>(raw_height))};
}

inline std::uint64_t Bits(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

}  // namespace calc::oracle
