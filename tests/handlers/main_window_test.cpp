/*
 * Calls ListResolutions and MeasurePrint directly, without a window, on the shared case tables and
 * a few inputs written here. Tests of failing conversions run the call through MessageOf, which
 * hands back the text of the thrown error, and compare it with the sentence ConversionError builds
 * from the same input. The print sizes need a decimal comma, which their fixture sets before the
 * test and takes back after it.
 */
#include "handlers/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "handlers/resolutions.h"
#include "tests/cases/cases.h"

namespace handlers {
namespace {

using Lines = std::vector<std::string>;

// The message of the error `step` throws, which must be of kind `Error`.
template <typename Error, typename Step>
std::string MessageOf(Step step) {
    // An error of another type is not caught here and fails the test by leaving it. A step that
    // throws nothing records a failure and yields an empty text, so the caller's comparison still
    // runs.
    try {
        step();
    } catch (const Error& error) {
        return error.message();
    }
    ADD_FAILURE() << "no error";
    return {};
}

std::string ConversionError(const std::string& text) {
    return "'" + text + "' ist kein gültiger Integerwert";
}

class WithDecimalComma : public ::testing::Test {
protected:
    void SetUp() override { calc::SetDecimalSeparator(","); }
    // The separator outlasts the test, so the point is put back for the tests that follow.
    void TearDown() override { calc::SetDecimalSeparator("."); }
};

TEST(ListResolutions, EachFixedResolutionGivesItsListWhateverTheFreeValue) {
    for (const FixedResolution& fixed : kFixedResolutions) {
        for (const char* free_value : {"", "abc", "300"}) {
            const Lines lines = ListResolutions(fixed.dpi, free_value);
            // The result is dereferenced unchecked: each fixed resolution must have a row in
            // kFixedChoices, which the test of the resolution table asserts by comparing both
            // sets.
            const auto& expected = *std::find_if(
                std::begin(cases::kFixedChoices), std::end(cases::kFixedChoices),
                [&](const cases::FixedChoice& c) { return c.resolution == fixed.dpi; });
            // ASSERT, not EXPECT: a wrong length ends the test before front() and back() touch a
            // list that may be empty.
            ASSERT_EQ(lines.size(), expected.count) << fixed.control;
            EXPECT_EQ(lines.front(), expected.first) << fixed.control;
            EXPECT_EQ(lines.back(), expected.last) << fixed.control;
        }
    }
}

TEST(ListResolutions, TheFreeValueIsConvertedWhenItIsTheChoice) {
    for (const cases::DivisorList& list : cases::kDivisorLists) {
        EXPECT_EQ(ListResolutions(kFreeValue, calc::IntToStr(list.resolution)), cases::Lines(list))
            << list.name;
    }
    // Hexadecimal is accepted: 0x960 is 9 * 256 + 6 * 16 = 2400.
    EXPECT_EQ(ListResolutions(kFreeValue, "0x960"), cases::Lines(cases::DivisorListOf(2400)));
    // Zero is no error. Its list is 99 equal lines, so repeated quotients are kept.
    EXPECT_EQ(ListResolutions(kFreeValue, "0"), Lines(99, "0"));
}

TEST(ListResolutions, AFreeValueThatIsNoIntegerIsTheError) {
    // Blanks are not trimmed: "300 " fails and is quoted with its blank.
    for (const char* text : {"abc", "", "300 ", "   "}) {
        EXPECT_EQ(MessageOf<calc::EConvertError>([&] { ListResolutions(kFreeValue, text); }),
                  ConversionError(text));
    }
}

TEST_F(WithDecimalComma, MeasurePrintGivesTheSharedSizes) {
    for (const cases::PrintSize& row : cases::kPrintSizes) {
        const PrintCaptions captions = MeasurePrint(
            row.dpi, row.pixels,
            cases::FourToThree(row) ? calc::Format::FourToThree : calc::Format::ThreeToTwo);
        EXPECT_EQ(captions.width, row.width) << row.dpi << " " << row.pixels << " " << row.format;
        EXPECT_EQ(captions.height, row.height) << row.dpi << " " << row.pixels << " " << row.format;
    }
}

// The first failure in the order of the steps: the DPI text, the pixel text, the arithmetic.
TEST(MeasurePrint, ReportsTheFirstStepThatFails) {
    for (const cases::PrintSizeFailure& row : cases::kPrintSizeFailures) {
        // The format must not change which error comes first.
        for (const calc::Format format : {calc::Format::ThreeToTwo, calc::Format::FourToThree}) {
            try {
                MeasurePrint(row.dpi, row.pixels, format);
                ADD_FAILURE() << row.name << ": no error";
            } catch (const calc::Exception& error) {
                EXPECT_EQ(error.kind(), row.kind) << row.name;
                EXPECT_EQ(error.message(), row.message) << row.name;
            }
        }
    }
}

// Whatever a field holds reaches the conversion whole, and its error quotes it whole.
TEST(HostileTexts, EveryFieldReportsTheWholeText) {
    for (const cases::HostileText& row : cases::kHostileTexts) {
        // The row is decoded once and then repeated. In each call below the other inputs are
        // valid, so the quoted text can only come from the field under test.
        const std::string text = cases::Repeated(cases::Utf8Of(row.received), row.times);
        const std::string expected = ConversionError(text);
        EXPECT_EQ(MessageOf<calc::EConvertError>([&] { ListResolutions(kFreeValue, text); }),
                  expected)
            << row.name;
        EXPECT_EQ(MessageOf<calc::EConvertError>(
                      [&] { MeasurePrint(text, "3000", calc::Format::ThreeToTwo); }),
                  expected)
            << row.name;
        EXPECT_EQ(MessageOf<calc::EConvertError>(
                      [&] { MeasurePrint("300", text, calc::Format::FourToThree); }),
                  expected)
            << row.name;
    }
}

}  // namespace
}  // namespace handlers
