/*
 * Tests the path from two input texts to the two displayed lengths, and then the arithmetic
 * beneath it. A helper parses both texts, computes the size and formats it, so the shared case
 * tables can check results and error messages as a user would see them. The remaining tests call
 * the size and rounding functions directly for division by zero, ties, negative zero and values
 * too large to round. The fixture sets a decimal comma for the text tests and puts the point back
 * afterwards.
 */
#include "calc/print_size.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "tests/cases/cases.h"

namespace calc {
namespace {

constexpr Format k4to3 = Format::FourToThree;
constexpr Format k3to2 = Format::ThreeToTwo;

// The texts shown for a DPI text and a pixel-count text, converted in the order the window
// converts them: the DPI text first.
struct Shown {
    std::string width;
    std::string height;
};

Shown PrintSizeTexts(const std::string& dpi, const std::string& pixels, Format format) {
    // Separate statements fix the order: when both texts are bad, the error is about the DPI text.
    // As arguments of a single call, the two conversions could run in either order.
    const std::int32_t resolution = StrToInt(dpi);
    const std::int32_t pixel_count = StrToInt(pixels);
    const PrintDimensions size = PrintSize(resolution, pixel_count, format);
    return {FloatToStr(size.width), FloatToStr(size.height)};
}

class PrintSizeTest : public testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(","); }
    void TearDown() override { SetDecimalSeparator("."); }
};

TEST_F(PrintSizeTest, ShowsWidthAndHeightInHundredthsOfACentimetre) {
    for (const cases::PrintSize& c : cases::kPrintSizes) {
        const Shown shown = PrintSizeTexts(std::string(c.dpi), std::string(c.pixels),
                                           cases::FourToThree(c) ? k4to3 : k3to2);
        EXPECT_EQ(shown.width, c.width)
            << c.dpi << " dpi, " << c.pixels << " px, " << c.format << ": " << c.shows;
        EXPECT_EQ(shown.height, c.height)
            << c.dpi << " dpi, " << c.pixels << " px, " << c.format << ": " << c.shows;
    }
}

TEST_F(PrintSizeTest, ReportsTheFirstFailureInInputOrder) {
    // The format must not affect which error is reported, so each failing case runs with both.
    for (const Format format : {k3to2, k4to3}) {
        for (const cases::PrintSizeFailure& c : cases::kPrintSizeFailures) {
            try {
                PrintSizeTexts(std::string(c.dpi), std::string(c.pixels), format);
                ADD_FAILURE() << "no error for " << c.name;
            } catch (const Exception& e) {
                EXPECT_EQ(e.kind(), c.kind) << c.name;
                EXPECT_EQ(e.message(), c.message) << c.name;
            }
        }
    }
}

// A nonzero pixel count over zero is a division by zero, whatever its sign, while 0 / 0 is an
// invalid operation. Both can be caught as EMathError, and the cast checks that the 0 / 0 error is
// an EExternal as well.
TEST(PrintSize, ArithmeticFaultsAreMathErrors) {
    EXPECT_THROW(PrintSize(0, 1, k3to2), EZeroDivide);
    EXPECT_THROW(PrintSize(0, std::numeric_limits<std::int32_t>::min(), k4to3), EZeroDivide);
    EXPECT_THROW(PrintSize(0, 0, k4to3), EInvalidOp);
    try {
        PrintSize(0, 0, k3to2);
        FAIL() << "0 / 0 gave a result";
    } catch (const EMathError& e) {
        EXPECT_NE(dynamic_cast<const EExternal*>(&e), nullptr);
    }
}

// Ties go to the even hundredth: 47.625 x 100 is exactly 4762.5 and gives 4762, while 1.875 gives
// 187.5 and so 188. 1.905 only looks like a tie, because its double is slightly larger, so it goes
// up to 191.
TEST(RoundToHundredths, TheStoredDoubleDecidesAndTiesGoToEven) {
    const struct {
        double x;
        double rounded;
        const char* why;
    } cases[] = {
        {1.905, 1.91, "the double 1.905 lies above 1.905"},
        {3.175, 3.17, "the double 3.175 lies below 3.175"},
        {47.625, 47.62, "exactly half: to even"},
        {1.125, 1.12, "exactly half: to even"},
        {1.875, 1.88, "exactly half: to even"},
        {-1.125, -1.12, "exactly half below zero: to even"},
        {0.005, 0.01, "the double 0.005 lies above 0.005"},
        {-0.005, -0.01, "the double -0.005 lies below -0.005"},
        {0.125, 0.12, "exactly half: to even"},
        {0.0, 0.0, ""},
        {25.4, 25.4, "already whole hundredths"},
        {92233720368547744.0, 92233720368547744.0, "x 100 is just below 2^63"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToHundredths(c.x), c.rounded) << c.x << ": " << c.why;
    }
}

TEST(RoundToHundredths, NeverGivesNegativeZero) {
    // signbit is needed because -0.0 == 0.0 is true. -0.004 is -0.4 hundredths, which rounds to
    // zero and must not keep the minus sign.
    EXPECT_FALSE(std::signbit(RoundToHundredths(-0.0)));
    EXPECT_FALSE(std::signbit(RoundToHundredths(-0.004)));
}

TEST(RoundToHundredths, ValuesWithoutAWholeNumberOfHundredthsAreInvalid) {
    // Doubles of this size are 16 apart. 92233720368547744 x 100 is 1408 below 2^63 and still
    // rounds, but the next double gives 9223372036854776000, which is 192 above it.
    const double cases[] = {
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        92233720368547760.0,  // the next double: x 100 is beyond 2^63
        -1e300,
        std::numeric_limits<double>::max(),
    };
    for (const double x : cases) {
        EXPECT_THROW(RoundToHundredths(x), EInvalidOp) << x;
    }
}

}  // namespace
}  // namespace calc
