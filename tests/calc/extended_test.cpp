/*
 * Checks calc::Extended, a floating-point number with a 64-bit significand, first against values
 * worked out by hand and then against the machine's long double. The ExtendedOracle fixture draws
 * random operands, runs each operation on both sides and counts the differences. A test prints at
 * most its first five differences and then requires the count to be zero, so a broad failure stays
 * readable.
 */
#include "calc/extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "calc/errors.h"
#include "hardware_extended.h"

namespace calc {
namespace {

// The biased exponent of values from 1 up to 2. A number is its significand times 2^(biased -
// 16383 - 63), so 0x4000 gives the exponent -62.
constexpr std::uint16_t kBias = 16383;
// The largest biased exponent of a finite number; FromBits is expected to reject the next one,
// 0x7FFF.
constexpr std::uint16_t kMaxBiased = 0x7FFE;

// Only the significand's top bit is set, so the exponent alone gives the value. The biased sum
// must stay within 1 to 0x7FFE: an exponent of -16380 gives 3.
Extended PowerOfTwo(int exponent, bool negative = false) {
    return Extended::FromBits(negative, static_cast<std::uint16_t>(kBias + exponent),
                              std::uint64_t{1} << 63);
}

TEST(Extended, InchFactorIsTheSixtyFourBitNeighbourOf254) {
    // In hexadecimal the significand of 2.54 goes on repeating 28F5C. The first digit cut off is a
    // 2, less than half, so the nearest value is the one rounded down.
    const Extended factor = Extended::FromBits(false, 0x4000, 0xA28F'5C28'F5C2'8F5C);
    EXPECT_EQ(factor.ToDouble(), 2.54);  // its nearest double is the double nearest to 2.54
    EXPECT_EQ(factor, Extended::FromInteger(254) / 100);  // the 64-bit value nearest to 2.54
    EXPECT_EQ(factor.Exponent(), -62);
}

TEST(Extended, ConversionsFromIntegersAndDoublesAreExact) {
    const std::int64_t integers[] = {0,
                                     1,
                                     -1,
                                     3,
                                     100,
                                     std::numeric_limits<std::int64_t>::max(),
                                     std::numeric_limits<std::int64_t>::min()};
    for (const std::int64_t value : integers) {
        EXPECT_EQ(Extended::FromInteger(value).RoundToInteger(), value);
    }
    const double doubles[] = {0.0,
                              -0.0,
                              1.905,
                              -3.175,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::denorm_min(),
                              -1e-310};
    for (const double value : doubles) {
        const double back = Extended::FromDouble(value).ToDouble();
        // Compared as bits because -0.0 == 0.0 would hide a lost sign.
        EXPECT_EQ(oracle::Bits(back), oracle::Bits(value)) << value;
    }
}

TEST(Extended, RoundsToNearestWithTiesToEven) {
    // (2^64 - 1) · 3 = 2^65 + 2^64 - 3 needs 66 bits; the two dropped bits, 01, are below half.
    const Extended all_ones = Extended::FromBits(false, kBias + 63, ~std::uint64_t{0});
    EXPECT_EQ((all_ones * Extended::FromInteger(3)).Significand(), 0xBFFF'FFFF'FFFF'FFFFu);
    // (2^63 + s) · 3 = 2^64 + 2^63 + 3s needs 65 bits: for odd s the dropped bit is exactly
    // half of the last kept one, and the tie goes to the even neighbour.
    const std::pair<std::uint64_t, std::uint64_t> product_ties[] = {
        {1, 0xC000'0000'0000'0002u},  // kept ...01, odd: rounds up
        {3, 0xC000'0000'0000'0004u},  // kept ...100, even: stays
        {5, 0xC000'0000'0000'0008u},  // kept ...111, odd: rounds up
    };
    for (const auto& [s, rounded] : product_ties) {
        // The biased exponent kBias + 63 makes the scale 2^0, so the significand is the integer
        // itself. For s = 1 the product halves to 2^63 + 2^62 + 1.5, which rounds to the even
        // ...02.
        const Extended factor = Extended::FromBits(false, kBias + 63, (std::uint64_t{1} << 63) + s);
        EXPECT_EQ((factor * Extended::FromInteger(3)).Significand(), rounded) << s;
        EXPECT_EQ((factor * 3).Significand(), rounded) << s;
    }
    // Rounding to a whole number.
    const std::pair<double, std::int64_t> ties[] = {
        {12.5, 12}, {13.5, 14}, {-12.5, -12}, {-13.5, -14}, {0.5, 0}, {1.5, 2}, {12.4999, 12}};
    for (const auto& [x, whole] : ties) {
        EXPECT_EQ(Extended::FromDouble(x).RoundToInteger(), whole) << x;
    }
}

TEST(Extended, DivisionFaultsAreErrors) {
    EXPECT_THROW(Extended::FromInteger(5) / 0, EZeroDivide);
    EXPECT_THROW(Extended::FromInteger(-5) / 0, EZeroDivide);
    // Zero by zero has no defined quotient, so it is a different error from a nonzero number
    // divided by zero.
    EXPECT_THROW(Extended::FromInteger(0) / 0, EInvalidOp);
    // A zero quotient still takes its sign from both operands: +0 / -7 is -0.
    EXPECT_TRUE((Extended::FromInteger(0) / -7).IsNegative());
    EXPECT_TRUE((Extended::FromInteger(5) * 0).IsZero());
    EXPECT_EQ(Extended::FromInteger(5) * -3, Extended::FromInteger(-15));
    EXPECT_EQ(Extended::FromInteger(-15) / -3, Extended::FromInteger(5));
}

TEST(Extended, OverflowIsAnErrorUnderflowIsNot) {
    const Extended huge = PowerOfTwo(16000);
    EXPECT_THROW(huge * huge, EOverflow);
    // Doubling the largest finite magnitude is the smallest step that must overflow.
    EXPECT_THROW(Extended::FromBits(true, kMaxBiased, ~std::uint64_t{0}) * PowerOfTwo(1),
                 EOverflow);
    EXPECT_THROW(PowerOfTwo(1024).ToDouble(), EOverflow);
    EXPECT_THROW(Extended::FromBits(false, 0x7FFF, std::uint64_t{1} << 63), EInvalidOp);
    // 2^63 is one more than the largest 64-bit integer, while -2^63 is exactly the smallest, so
    // only the positive one fails.
    EXPECT_THROW(PowerOfTwo(63).RoundToInteger(), EInvalidOp);
    EXPECT_EQ(PowerOfTwo(63, true).RoundToInteger(), std::numeric_limits<std::int64_t>::min());

    // Gradual underflow: smaller and smaller, down to zero, without an error.
    Extended tiny = PowerOfTwo(-16380);
    // Two halvings reach 2^-16382, the smallest normal number, and 63 more the smallest denormal,
    // 2^-16445. The next is a tie that goes to the even zero, so 80 rounds leave a margin.
    for (int i = 0; i < 80; ++i) {
        tiny = tiny / 2;
    }
    EXPECT_TRUE(tiny.IsZero());
    EXPECT_EQ(PowerOfTwo(-1074).ToDouble(), std::numeric_limits<double>::denorm_min());
    // A quarter of the smallest denormal double, so it rounds to zero; half of it would be a tie.
    EXPECT_EQ(PowerOfTwo(-1076).ToDouble(), 0.0);
}

// Differential checks of each operation against the hardware's extended format.
class ExtendedOracle : public testing::Test {
protected:
    void SetUp() override { SKIP_WITHOUT_HARDWARE_EXTENDED(); }

    // The conversion is exact, since the hardware format also holds 64 significant bits. The sign
    // is applied last so that a zero keeps it.
    static long double Hardware(const Extended& e) {
        const long double magnitude =
            std::ldexp(static_cast<long double>(e.Significand()), e.Exponent());
        return e.IsNegative() ? -magnitude : magnitude;
    }

    Extended RandomExtended(int min_biased, int max_biased) {
        std::uniform_int_distribution<int> biased(min_biased, max_biased);
        // Setting the top bit keeps the significand normalised, as a biased exponent of 1 or more
        // requires.
        return Extended::FromBits(coin_(random_) != 0, static_cast<std::uint16_t>(biased(random_)),
                                  bits_(random_) | (std::uint64_t{1} << 63));
    }

    // Takes both calculations as callables so that ours runs inside EXPECT_THROW when the hardware
    // result is infinite. Otherwise value and sign must both agree, the sign separately because -0
    // equals +0.
    template <typename Operation, typename HardwareOperation>
    void Compare(const char* what, Operation ours, HardwareOperation hardware) {
        const long double expected = hardware();
        if (std::isinf(expected)) {
            EXPECT_THROW(ours(), EOverflow) << what;
            return;
        }
        const long double got = Hardware(ours());
        if ((got != expected || std::signbit(got) != std::signbit(expected)) &&
            ++mismatches_ <= 5) {
            ADD_FAILURE() << what << std::hexfloat << ": got " << got << ", hardware " << expected;
        }
    }

    // The seed is fixed, and GoogleTest builds a new fixture for each test, so every test starts
    // from the same generator state and a mismatch count of zero.
    std::mt19937_64 random_{254};
    std::uniform_int_distribution<std::uint64_t> bits_;
    std::uniform_int_distribution<int> coin_{0, 1};
    long mismatches_ = 0;
};

TEST_F(ExtendedOracle, MultiplicationAgreesOverTheWholeRange) {
    std::uniform_int_distribution<std::int32_t> factors;
    for (int i = 0; i < 200'000; ++i) {
        const Extended a = RandomExtended(1, kMaxBiased);
        // Exponents within 9000 of the middle, added to any exponent of a, push some products past
        // either end of the range and leave many inside it.
        const Extended b = RandomExtended(kBias - 9000, kBias + 9000);
        Compare(
            "a * b", [&] { return a * b; }, [&] { return Hardware(a) * Hardware(b); });
        // Multiplication binds tighter than the shift, so the factor is shifted by 0 or 24 bits:
        // either up to 2^31 - 1 or at most 127. Small factors thus turn up about half the time.
        const std::int32_t factor = factors(random_) >> coin_(random_) * 24;
        Compare(
            "a * factor", [&] { return a * factor; }, [&] { return Hardware(a) * factor; });
        Compare(
            "b * factor", [&] { return b * factor; }, [&] { return Hardware(b) * factor; });
    }
    EXPECT_EQ(mismatches_, 0);
}

TEST_F(ExtendedOracle, DivisionByIntegersAgreesIncludingDenormals) {
    std::uniform_int_distribution<std::int32_t> divisors;
    for (int i = 0; i < 200'000; ++i) {
        const Extended a = RandomExtended(1, 200);  // results fall into the denormal range
        const Extended b = RandomExtended(1, kMaxBiased);
        const std::int32_t d = divisors(random_) >> coin_(random_) * 24;
        // The shift turns any draw below 2^24 into 0. Hardware would then give infinity and
        // Compare would expect EOverflow, not the error of a division by zero.
        if (d == 0) {
            continue;
        }
        Compare(
            "tiny / d", [&] { return a / d; }, [&] { return Hardware(a) / d; });
        Compare(
            "any / d", [&] { return b / d; }, [&] { return Hardware(b) / d; });
    }
    EXPECT_EQ(mismatches_, 0);
}

TEST_F(ExtendedOracle, StoringAsDoubleAgreesIncludingDenormalsAndOverflow) {
    for (int i = 0; i < 200'000; ++i) {
        // Doubles reach from 2^-1074 to just below 2^1024, so this range passes both ends and
        // includes results that become zero or overflow.
        const Extended a = RandomExtended(kBias - 1090, kBias + 1030);
        const long double expected = static_cast<double>(Hardware(a));
        if (std::isinf(expected)) {
            EXPECT_THROW(a.ToDouble(), EOverflow);
        } else if (oracle::Bits(a.ToDouble()) != oracle::Bits(static_cast<double>(expected)) &&
                   ++mismatches_ <= 5) {
            ADD_FAILURE() << std::hexfloat << Hardware(a) << " -> " << a.ToDouble();
        }
    }
    EXPECT_EQ(mismatches_, 0);
}

TEST_F(ExtendedOracle, RoundingToWholeNumbersAgrees) {
    for (int i = 0; i < 200'000; ++i) {
        // Magnitudes run from 1/8 to just below 2^65: from fractions that round to zero to values
        // too large for 64 bits.
        const Extended a = RandomExtended(kBias - 3, kBias + 64);
        const long double value = Hardware(a);
        // -2^63 is let through because it fits a 64-bit integer. llrintl follows the current
        // rounding mode, by default to nearest with ties to even.
        if (std::fabs(value) >= 0x1p63L && value != -0x1p63L) {
            EXPECT_THROW(a.RoundToInteger(), EInvalidOp) << std::hexfloat << value;
        } else if (a.RoundToInteger() != std::llrintl(value) && ++mismatches_ <= 5) {
            ADD_FAILURE() << std::hexfloat << value << " -> " << a.RoundToInteger();
        }
    }
    EXPECT_EQ(mismatches_, 0);
}

}  // namespace
}  // namespace calc
