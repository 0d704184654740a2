#include "calc/general_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/print_size.h"
#include "general_format_reference.h"

namespace calc {
namespace {

using oracle::ReferenceGeneralFormat;

constexpr int kPrecision = 15;

// Compares every value at `precision` and reports the first few that differ.
void ExpectAgreement(const std::vector<double>& values, int precision = kPrecision) {
    int reported = 0;
    for (const double value : values) {
        const std::string expected = ReferenceGeneralFormat(value, precision);
        const std::string written = GeneralFormat(value, precision);
        if (written != expected && reported++ < 5) {
            ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint64_t>(value) << std::dec
                          << " at precision " << precision << ": " << written << ", expected "
                          << expected;
        }
    }
}

std::vector<double> WithNeighbours(const std::vector<double>& values) {
    std::vector<double> all;
    for (const double value : values) {
        for (const double sign : {1.0, -1.0}) {
            all.push_back(sign * value);
            all.push_back(sign * std::nextafter(value, 0.0));
            all.push_back(sign * std::nextafter(value, std::numeric_limits<double>::infinity()));
        }
    }
    return all;
}

TEST(GeneralFormat, WritesTheNotationOfItsExamples) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {20.32, "20.32"},
        {5454608463.38, "5454608463.38"},
        {1e20, "1e+20"},
        {123456789012345678.0, "1.23456789012346e+17"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.5, "1e+15"},  // a tie, to the even neighbour, which carries
        {1234567890123455.0, "1.23456789012346e+15"},  // a tie, up to the even digit
        {1234567890123445.0, "1.23456789012344e+15"},  // a tie, down to the even digit
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {-2.5e-300, "-2.5e-300"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247e-324"},
        {std::numeric_limits<double>::max(), "1.79769313486232e+308"},
        {0.0, "0"},
        {-0.0, "-0"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(GeneralFormat(row.value, kPrecision), row.text) << row.text;
        // A NaN's text differs between standard libraries ("-nan(ind)" in some); ours is the
        // same everywhere.
        if (!std::isnan(row.value)) {
            EXPECT_EQ(ReferenceGeneralFormat(row.value, kPrecision), row.text) << row.text;
        }
    }
}

TEST(GeneralFormat, AgreesAtTheEdgesOfTheRange) {
    constexpr auto kLimits = std::numeric_limits<double>();
    std::vector<double> edges = {kLimits.denorm_min(),
                                 2 * kLimits.denorm_min(),
                                 kLimits.min(),
                                 kLimits.min() - kLimits.denorm_min(),
                                 kLimits.max(),
                                 1.0,
                                 kLimits.epsilon(),
                                 0x1p53,
                                 0x1p63,
                                 0x1p64};
    for (std::uint64_t bits = 1; bits < (std::uint64_t{1} << 52); bits = bits * 3 + 1) {
        edges.push_back(std::bit_cast<double>(bits));  // subnormals of every length
    }
    ExpectAgreement(WithNeighbours(edges));
}

TEST(GeneralFormat, AgreesAtEveryPowerOfTen) {
    std::vector<double> powers;
    for (int exponent = -323; exponent <= 308; ++exponent) {
        powers.push_back(std::strtod(("1e" + std::to_string(exponent)).c_str(), nullptr));
    }
    for (int precision = 1; precision <= 17; ++precision) {
        ExpectAgreement(WithNeighbours(powers), precision);
    }
}

// Doubles whose exact value has a 5 as its 16th significant digit and nothing after it: the
// ties, rounded to the even 15th digit; and eighths of them, which lie close beside.
TEST(GeneralFormat, AgreesOnTiesAtTheSixteenthDigit) {
    std::mt19937_64 random(16);
    std::vector<double> ties;
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t fifteen = 100'000'000'000'000 + random() % 800'000'000'000'000;
        ties.push_back(static_cast<double>(fifteen * 10 + 5));  // below 2^53: exact
        ties.push_back(static_cast<double>(fifteen / 10) + 0.5);
        ties.push_back(std::ldexp(static_cast<double>(fifteen * 10 + 5), -3));
    }
    ExpectAgreement(ties);
}

TEST(GeneralFormat, AgreesOnEveryPrintSize) {
    std::vector<double> sizes;
    for (const std::int32_t dpi : {1, 7, 72, 96, 300, 600, 1200, 2400, 3600, 9600, 2147483647}) {
        for (std::int32_t pixels = 1; pixels < 100'000; pixels += 13) {
            for (const Format format : {Format::ThreeToTwo, Format::FourToThree}) {
                const PrintDimensions size = PrintSize(dpi, pixels, format);
                sizes.insert(sizes.end(), {size.width, size.height});
            }
        }
    }
    ExpectAgreement(sizes);
}

// The doubles nearest to whole hundredths, which the program prints most, at every precision.
TEST(GeneralFormat, AgreesOnWholeHundredths) {
    std::mt19937_64 random(100);
    std::vector<double> hundredths;
    for (std::uint64_t limit = 10; limit <= 10'000'000'000'000'000; limit *= 10) {
        for (int i = 0; i < 2000; ++i) {
            hundredths.push_back(static_cast<double>(random() % limit) / 100);
        }
    }
    for (int precision = 1; precision <= 17; ++precision) {
        ExpectAgreement(hundredths, precision);
    }
}

// Any bit pattern of a finite double: a million at 15 digits here, and a thousand times as
// many under make sweep.
TEST(GeneralFormat, AgreesOnRandomDoubles) {
    std::mt19937_64 random(2026);
    std::vector<double> values;
    while (values.size() < 1'000'000) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    ExpectAgreement(values);
    values.resize(20'000);
    for (int precision = 1; precision <= 17; ++precision) {
        ExpectAgreement(values, precision);
    }
}

}  // namespace
}  // namespace calc
