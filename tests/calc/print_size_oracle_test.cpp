// PrintSize and RoundToHundredths against the hardware oracle, bit for bit, on more than a
// million inputs: the whole 32-bit range and a dense grid of ordinary photo values.

#include <gtest/gtest.h>

#include <random>

#include "calc/print_size.h"
#include "hardware_extended.h"

namespace calc {
namespace {

// Runs the print-size and rounding functions side by side with the long double versions and
// requires identical bits. The print-size tests feed random, ordinary and extreme inputs through a
// Comparison, which counts the calls and the disagreements, and they check the total at the end.
// The rounding test keeps its own count in a lambda, since it compares single doubles. Each test
// begins with the skip macro, because the reference values are usable only with a 64-bit
// significand. A resolution of zero must be kept out, as it has no size to compare.
constexpr Format kFormats[] = {Format::FourToThree, Format::ThreeToTwo};

// Counts and reports disagreements; stops a run after a few so a broken build stays readable.
class Comparison {
public:
    void Check(std::int32_t resolution, std::int32_t pixels, Format format) {
        const PrintDimensions ours = PrintSize(resolution, pixels, format);
        const PrintDimensions expected = oracle::PrintSize(resolution, pixels, format);
        ++compared_;
        // Comparing bits is stricter than ==, which would accept -0.0 for 0.0.
        if (oracle::Bits(ours.width) != oracle::Bits(expected.width) ||
            oracle::Bits(ours.height) != oracle::Bits(expected.height)) {
            // The count goes on after the fifth report, so the final total still includes the
            // disagreements that were not printed.
            if (++mismatches_ <= 5) {
                ADD_FAILURE() << resolution << " dpi, " << pixels << " px, "
                              << (format == Format::FourToThree ? "4:3" : "3:2") << ": got "
                              << ours.width << " x " << ours.height << ", oracle " << expected.width
                              << " x " << expected.height;
            }
        }
    }
    long compared() const { return compared_; }
    long mismatches() const { return mismatches_; }

private:
    long compared_ = 0;
    long mismatches_ = 0;
};

TEST(PrintSizeOracle, AgreesOnTheWholeInt32Range) {
    SKIP_WITHOUT_HARDWARE_EXTENDED();
    // The fixed seed makes the engine produce the same sequence on every run, so a failure can be
    // repeated.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<std::int32_t> any;
    Comparison comparison;
    // The limit counts comparisons, and each pair of inputs makes two, one per format, so 600,000
    // pairs are drawn.
    while (comparison.compared() < 1'200'000) {
        const std::int32_t resolution = any(random);
        if (resolution == 0) {
            continue;
        }
        const std::int32_t pixels = any(random);
        for (const Format format : kFormats) {
            comparison.Check(resolution, pixels, format);
        }
    }
    EXPECT_EQ(comparison.mismatches(), 0) << "of " << comparison.compared();
}

TEST(PrintSizeOracle, AgreesOnOrdinaryPhotoValues) {
    SKIP_WITHOUT_HARDWARE_EXTENDED();
    const std::int32_t resolutions[] = {
        // Printers.
        9600, 7200, 5760, 4800, 3600, 2880, 2400, 1800, 1440, 1200, 720, 600, 360, 300,
        // Screens, scanners and the odd ones.
        254, 240, 200, 180, 150, 144, 120, 100, 96, 72, 1, -1, -300};
    Comparison comparison;
    // 27 resolutions with 12001 pixel counts and two formats make 648,054 comparisons. With a
    // negative resolution, 0 px divides to -0.0, which has to come out as plain 0.0.
    for (const std::int32_t resolution : resolutions) {
        for (std::int32_t pixels = 0; pixels <= 12000; ++pixels) {
            for (const Format format : kFormats) {
                comparison.Check(resolution, pixels, format);
            }
        }
    }
    EXPECT_EQ(comparison.mismatches(), 0) << "of " << comparison.compared();
}

TEST(PrintSizeOracle, ExtremesAgree) {
    SKIP_WITHOUT_HARDWARE_EXTENDED();
    // Zero is missing because the list also supplies resolutions; zero pixels are checked
    // separately below. The minimum divided by -1 would overflow as a 32-bit integer division, but
    // the oracle converts both operands first and gets 2147483648.
    const std::int32_t extremes[] = {std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::min() + 1,
                                     -2,
                                     -1,
                                     1,
                                     2,
                                     3,
                                     std::numeric_limits<std::int32_t>::max() - 1,
                                     std::numeric_limits<std::int32_t>::max()};
    Comparison comparison;
    for (const std::int32_t resolution : extremes) {
        for (const std::int32_t pixels : extremes) {
            for (const Format format : kFormats) {
                comparison.Check(resolution, pixels, format);
            }
        }
        for (const Format format : kFormats) {
            comparison.Check(resolution, 0, format);
        }
    }
    EXPECT_EQ(comparison.mismatches(), 0);
}

TEST(RoundToHundredthsOracle, AgreesOnRandomDoublesAndNearTies) {
    SKIP_WITHOUT_HARDWARE_EXTENDED();
    std::mt19937_64 random(1905);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_int_distribution<std::int64_t> hundredths(-10'000'000'000'000, 10'000'000'000'000);
    long mismatches = 0;
    auto check = [&](double x) {
        // The reference has no error path: llrintl gives no usable result for NaN, infinity or a
        // product beyond 64 bits. The bound leaves a margin, as 9.2e16 x 100 is 9.2e18 and 2^63 is
        // about 9.22e18.
        if (!std::isfinite(x) || std::fabs(x) >= 9.2e16) {
            return;  // x 100 would not fit 64 bits: covered by the error tests
        }
        const double ours = RoundToHundredths(x);
        const double expected = oracle::RoundToHundredths(x);
        if (oracle::Bits(ours) != oracle::Bits(expected) && ++mismatches <= 5) {
            ADD_FAILURE() << std::hexfloat << x << ": got " << ours << ", oracle " << expected;
        }
    };
    for (int i = 0; i < 300'000; ++i) {
        check(std::bit_cast<double>(bits(random)));
        const auto k = static_cast<double>(hundredths(random));
        // For k = 190 this is 381 / 200 = 1.905, where the stored double's tiny error decides
        // between 1.90 and 1.91.
        check((2 * k + 1) / 200);  // the double nearest to a half hundredth
        check(k / 100);
        // The neighbouring double towards zero has to round back to the same k hundredths.
        check(std::nextafter(k / 100, 0.0));
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace calc
