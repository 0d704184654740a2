/*
 * Checks the conversions between numbers and their texts in both directions, including the exact
 * German error messages. Integer parsing is tested with tables of accepted and rejected texts,
 * then by sending formatted integers back through the parser. Decimal output is compared with
 * fixed texts and with a second formatter that works on whole hundredths and uses no floating
 * point. The decimal separator is state shared by the whole process, so the tests that change it
 * use a fixture that puts the point back afterwards.
 */
#include "calc/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "calc/errors.h"
#include "hundredths_text.h"

namespace calc {
namespace {

using std::string_literals::operator""s;

struct Accepted {
    std::string text;
    std::int32_t value;
};

// Decimal texts are limited by value, hexadecimal ones by their 32 bits: $FFFFFFFF is the pattern
// of 2^32 - 1, which reads as -1, and a minus sign subtracts that pattern from zero modulo 2^32,
// giving 1. Leading zeros count towards neither limit.
TEST(StrToInt, AcceptsIntegerTexts) {
    const Accepted cases[] = {
        // Decimal.
        {"300", 300},
        {"   300", 300},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"0", 0},
        {"-24", -24},
        {"0000000000000000000000000300", 300},
        // Range limits, with and without leading zeros.
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-0000002147483648", std::numeric_limits<std::int32_t>::min()},
        // Hexadecimal, every prefix, either case.
        {"$12C", 300},
        {"x12c", 300},
        {"X12C", 300},
        {"0x12C", 300},
        {"0X12c", 300},
        {"$000000012C", 300},
        {"0x960", 2400},
        {"  +$10", 16},
        // Hexadecimal reads 32 bits as signed; "-" negates them with wrap-around.
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"+$FFFFFFFF", -1},
        {"$80000000", std::numeric_limits<std::int32_t>::min()},
        {"$7fffffff", 2147483647},
        {"-$80000000", std::numeric_limits<std::int32_t>::min()},
        {"-$FFFFFFFF", 1},
        {"-0x0", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrToInt(c.text), c.value) << "text: \"" << c.text << "\"";
    }
}

TEST(StrToInt, RejectsEveryOtherTextQuotingItWhole) {
    // The elements are std::string so that the text with a zero byte keeps its full four
    // characters. Two literals are split on purpose: joined up, "\xA0" would take the digits 300
    // into its hexadecimal escape, and "\0" followed by "00" would become a single octal escape.
    const std::string cases[] = {
        // Nothing to read.
        "",
        " ",
        "   ",
        "-",
        "+",
        "$",
        "x",
        "X",
        "0x",
        "-0x",
        "+$",
        // Signs and blanks in the wrong place.
        "- 7",
        "+-7",
        "--7",
        "++7",
        "7-",
        "$-10",
        "x+1",
        " - 7",
        // Blanks that are not spaces, and anything after the number.
        "\t300",
        "\xC2\xA0"
        "300",
        "300 ",
        "300\n",
        "3 00",
        "12abc",
        "0x1G",
        "$$1",
        "0xx1",
        "00x12",
        "3\0"s
        "00",
        // Decimal notation of other kinds.
        "1.200",
        "1,5",
        "1e3",
        "1'000",
        // Out of range.
        "2147483648",
        "-2147483649",
        "99999999999999999999",
        "$100000000",
        "0x0100000000",
        "-$100000000",
    };
    for (const auto& text : cases) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted: \"" << text << "\"";
        } catch (const EConvertError& e) {
            // The expected message is built from the std::string itself, so blanks, control
            // characters and the zero byte have to come back unchanged inside the quotes.
            EXPECT_EQ(e.message(), "'" + text + "' ist kein gültiger Integerwert");
        }
    }
}

TEST(StrToInt, MessagesReadAsSpelledOut) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "'abc' ist kein gültiger Integerwert"},
        {"", "'' ist kein gültiger Integerwert"},
        {"300 ", "'300 ' ist kein gültiger Integerwert"},
        {"<b>x</b>", "'<b>x</b>' ist kein gültiger Integerwert"},
    };
    for (const auto& [text, message] : cases) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted: \"" << text << "\"";
        } catch (const Exception& e) {
            // Caught through the base class, so kind() has to identify the concrete error, and
            // what() has to carry the same text as message().
            EXPECT_EQ(e.message(), message);
            EXPECT_STREQ(e.what(), message.c_str());
            EXPECT_EQ(e.kind(), "EConvertError");
        }
    }
}

TEST(StrToInt, QuotesALongTextWhole) {
    const std::string text(100000, '9');
    try {
        StrToInt(text);
        FAIL() << "accepted 100000 nines";
    } catch (const EConvertError& e) {
        // Any truncation of the quoted text would show in the length, and comparing sizes keeps
        // 100000 digits out of a failure report.
        EXPECT_EQ(e.message().size(),
                  text.size() + std::string("'' ist kein gültiger Integerwert").size());
    }
}

TEST(IntToStr, WritesPlainDecimal) {
    const std::pair<std::int32_t, std::string> cases[] = {
        {0, "0"},
        {1200, "1200"},
        {-24, "-24"},
        {2147483647, "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(IntToStr(value), text);
    }
}

// The counter has 64 bits because the step past the maximum would overflow 32. As 65535 steps of
// 65537 make 2^32 - 1, the loop starts at the minimum and its last pass lands on the maximum.
TEST(IntToStr, RoundTripsThroughStrToInt) {
    // Every 65537th value plus both ends: each power-of-two-sized digit pattern is visited.
    for (std::int64_t v = std::numeric_limits<std::int32_t>::min();
         v <= std::numeric_limits<std::int32_t>::max(); v += 65537) {
        const auto value = static_cast<std::int32_t>(v);
        ASSERT_EQ(StrToInt(IntToStr(value)), value);
    }
    EXPECT_EQ(StrToInt(IntToStr(std::numeric_limits<std::int32_t>::max())),
              std::numeric_limits<std::int32_t>::max());
}

// Every test leaves the process-wide separator as it found it.
class FloatToStrTest : public testing::Test {
protected:
    void TearDown() override { SetDecimalSeparator("."); }
};

// This holds after other tests in the same process only because their fixtures reset the separator
// in TearDown.
TEST_F(FloatToStrTest, SeparatorIsAPointBeforeAnyChange) {
    EXPECT_EQ(DecimalSeparator(), ".");
}

// The largest entry needs 15 significant digits, which is as many as a double is guaranteed to
// preserve. Negative zero has to lose its sign.
TEST_F(FloatToStrTest, WritesWholeHundredthsExactly) {
    const std::pair<double, std::string> cases[] = {
        {20.32, "20,32"},
        {50.8, "50,8"},
        {34, "34"},
        {1200, "1200"},
        {0.0, "0"},
        {-0.0, "0"},
        {-25.4, "-25,4"},
        {0.01, "0,01"},
        {-0.05, "-0,05"},
        {5454608463.38, "5454608463,38"},
        {-5454608465.92, "-5454608465,92"},
        {9999999999999.99, "9999999999999,99"},
    };
    SetDecimalSeparator(",");
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FloatToStr(value), text) << value;
    }
    SetDecimalSeparator(".");
    // Each pair is copied here, so replacing the comma changes the local text and leaves the table
    // alone.
    for (auto [value, text] : cases) {
        std::replace(text.begin(), text.end(), ',', '.');
        EXPECT_EQ(FloatToStr(value), text) << value;
    }
}

TEST_F(FloatToStrTest, AgreesWithIntegerFormattingOfTheHundredths) {
    // k / 100 for k in a dense band around zero and spread over the whole range below 10^13.
    SetDecimalSeparator(",");
    auto check = [&](std::int64_t k) {
        // Dividing an exactly represented k by 100 gives the double nearest to that many
        // hundredths. A failed ASSERT_EQ returns from the lambda only, so the loops carry on with
        // the next k.
        ASSERT_EQ(FloatToStr(static_cast<double>(k) / 100), oracle::HundredthsText(k, ","))
            << "k = " << k;
    };
    for (std::int64_t k = -200000; k <= 200000; ++k) {
        check(k);
    }
    constexpr std::int64_t kLimit = 10'000'000'000'000;
    // Each step takes off about 1/97 of k, so the samples cover all magnitudes in a few thousand
    // passes. The added 1 keeps the loop moving once k is below 97, where k / 97 is 0.
    for (std::int64_t k = kLimit - 1; k > 0; k -= k / 97 + 1) {
        check(k);
        check(-k);
    }
}

TEST_F(FloatToStrTest, UsesTheSeparatorCurrentAtEachCall) {
    SetDecimalSeparator(",");
    EXPECT_EQ(FloatToStr(20.32), "20,32");
    SetDecimalSeparator(".");
    EXPECT_EQ(FloatToStr(20.32), "20.32");
    SetDecimalSeparator("\xD9\xAB");  // ARABIC DECIMAL SEPARATOR, two bytes in UTF-8
    EXPECT_EQ(FloatToStr(20.32),
              "20\xD9\xAB"
              "32");
}

TEST_F(FloatToStrTest, SeparatorIsKeptOnlyWhenItIsOneCharacter) {
    const std::pair<std::string, std::string> cases[] = {
        {",", ","},
        {"'", "'"},
        {"\xC2\xB7", "\xC2\xB7"},                  // MIDDLE DOT
        {"\xF0\x9F\x99\x82", "\xF0\x9F\x99\x82"},  // a four-byte character
        {"", "."},
        {",,", "."},
        {", ", "."},
        {"\xC3", "."},              // a lead byte alone
        {"\x80", "."},              // a continuation byte alone
        {"\xC0\xAC", "."},          // an overlong ","
        {"\xED\xA0\x80", "."},      // a surrogate
        {"\xF4\x90\x80\x80", "."},  // beyond U+10FFFF
    };
    for (const auto& [symbol, kept] : cases) {
        // Starting from a comma shows that a refused symbol resets the separator to a point: if it
        // merely left the old value in place, the result would be "," and the test would fail.
        SetDecimalSeparator(",");
        SetDecimalSeparator(symbol);
        // Some of these symbols are not valid UTF-8, so the report gives their byte count instead
        // of printing them.
        EXPECT_EQ(DecimalSeparator(), kept) << "symbol of " << symbol.size() << " bytes";
    }
}

}  // namespace
}  // namespace calc
