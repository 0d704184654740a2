#include "calc/print_size.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calc/errors.h"
#include "calc/number_text.h"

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
    const struct {
        const char* dpi;
        const char* pixels;
        Format format;
        const char* width;
        const char* height;
        const char* shows;
    } cases[] = {
        {"300", "3000", k3to2, "25,4", "16,93", ""},
        {"300", "3000", k4to3, "25,4", "19,05", ""},
        {"300", "4000", k3to2, "33,87", "22,58", ""},
        {"300", "4000", k4to3, "33,87", "25,4", ""},
        {"300", "6000", k3to2, "50,8", "33,87", ""},
        {"300", "6000", k4to3, "50,8", "38,1", ""},
        {"600", "4000", k4to3, "16,93", "12,7", ""},
        {"300", "4288", k3to2, "36,31", "24,2", "height from the raw width, not 36.31"},
        {"300", "4032", k4to3, "34,14", "25,6", "height from the raw width, not 34.14"},
        {"300", "5625", k3to2, "47,62", "31,75", "width x 100 is 4762.5: ties to even"},
        {"254", "150", k4to3, "1,5", "1,12", "height x 100 is 112.5: ties to even"},
        {"254", "250", k4to3, "2,5", "1,88", "height x 100 is 187.5: ties to even"},
        {"254", "150", k3to2, "1,5", "1", "a whole number shows no separator"},
        {"300", "375", k3to2, "3,17", "2,12", "3.175 is stored below"},
        {"72", "54", k3to2, "1,91", "1,27", "1.905 is stored above, and x 100 keeps it"},
        {"508", "1", k3to2, "0,01", "0", "0.005 is stored above"},
        {"9600", "1", k3to2, "0", "0", ""},
        {"9600", "1", k4to3, "0", "0", ""},
        {"-300", "3000", k3to2, "-25,4", "-16,93", "negative resolution"},
        {"300", "-3000", k4to3, "-25,4", "-19,05", "negative pixel count"},
        {"-254", "150", k4to3, "-1,5", "-1,12", "ties to even below zero"},
        {"300", "0", k3to2, "0", "0", ""},
        {"300", "0", k4to3, "0", "0", ""},
        {"-300", "0", k3to2, "0", "0", "no minus sign"},
        {"-300", "0", k4to3, "0", "0", "no minus sign"},
        {"1", "2147483647", k4to3, "5454608463,38", "4090956347,53", "largest pixel count"},
        {"-1", "-2147483648", k3to2, "5454608465,92", "3636405643,95", "largest magnitude"},
        {"0x12C", "3000", k3to2, "25,4", "16,93", "hexadecimal DPI"},
    };
    for (const auto& c : cases) {
        const Shown shown = PrintSizeTexts(c.dpi, c.pixels, c.format);
        EXPECT_EQ(shown.width, c.width) << c.dpi << " dpi, " << c.pixels << " px: " << c.shows;
        EXPECT_EQ(shown.height, c.height) << c.dpi << " dpi, " << c.pixels << " px: " << c.shows;
    }
}

TEST_F(PrintSizeTest, ReportsTheFirstFailureInInputOrder) {
    const struct {
        const char* dpi;
        const char* pixels;
        const char* kind;
        const char* message;
    } cases[] = {
        {"0", "3000", "EZeroDivide", "Gleitkommadivision durch Null"},
        {"0", "-5", "EZeroDivide", "Gleitkommadivision durch Null"},
        {"0", "0", "EInvalidOp", "Ungültige Gleitkommaoperation"},
        {"abc", "xyz", "EConvertError", "'abc' ist kein gültiger Integerwert"},
        {"0", "abc", "EConvertError", "'abc' ist kein gültiger Integerwert"},
        {"300", "", "EConvertError", "'' ist kein gültiger Integerwert"},
        {"", "3000", "EConvertError", "'' ist kein gültiger Integerwert"},
    };
    for (const Format format : {k3to2, k4to3}) {
        for (const auto& c : cases) {
            try {
                PrintSizeTexts(c.dpi, c.pixels, format);
                ADD_FAILURE() << "no error for " << c.dpi << " dpi, " << c.pixels << " px";
            } catch (const Exception& e) {
                EXPECT_EQ(e.kind(), c.kind) << c.dpi << " dpi, " << c.pixels << " px";
                EXPECT_EQ(e.message(), c.message) << c.dpi << " dpi, " << c.pixels << " px";
            }
        }
    }
}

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
    EXPECT_FALSE(std::signbit(RoundToHundredths(-0.0)));
    EXPECT_FALSE(std::signbit(RoundToHundredths(-0.004)));
}

TEST(RoundToHundredths, ValuesWithoutAWholeNumberOfHundredthsAreInvalid) {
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
