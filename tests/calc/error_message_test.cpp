/*
 * Runs calc::WithClosingPeriod over a table of messages, one named test per row.
 */
#include "calc/error_message.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PeriodCase {
    const char* name;
    std::string message;
    std::string shown;
};

// The expected texts turn on the last byte's code: '-' (0x2D) and '.' (0x2E) get no period, '/'
// (0x2F) does. The bytes of a multi-byte UTF-8 character are 0x80 or higher, so endings such as ä
// count as above the period.
const PeriodCase kPeriodCases[] = {
    {"ConversionErrorGetsPeriod", "'abc' ist kein gültiger Integerwert",
     "'abc' ist kein gültiger Integerwert."},
    {"ZeroDivideGetsPeriod", "Gleitkommadivision durch Null", "Gleitkommadivision durch Null."},
    {"EmptyStaysEmpty", "", ""},
    {"EndingInPeriodKeepsOne", "Ende.", "Ende."},
    {"EndingInMinusBelowPeriod", "1-", "1-"},
    {"EndingInSpaceBelowPeriod", "a ", "a "},
    {"EndingInSlashAbovePeriod", "1/", "1/."},
    {"EndingInDigit", "'12", "'12."},
    {"EndingInUmlaut", "Gleitkommaüberlä", "Gleitkommaüberlä."},
    {"EndingInFourByteCharacter", "Foto \xF0\x9F\x93\xB7", "Foto \xF0\x9F\x93\xB7."},
    {"OnlyPeriod", ".", "."},
};

class WithClosingPeriodTest : public testing::TestWithParam<PeriodCase> {};

TEST_P(WithClosingPeriodTest, AppendsPeriodAboveFullStop) {
    EXPECT_EQ(calc::WithClosingPeriod(GetParam().message), GetParam().shown)
        << "message: \"" << GetParam().message << "\"";
}

INSTANTIATE_TEST_SUITE_P(Messages, WithClosingPeriodTest, testing::ValuesIn(kPeriodCases),
                         [](const testing::TestParamInfo<PeriodCase>& row) {
                             // GoogleTest requires these names to be unique and without blanks or
                             // punctuation.
                             return std::string(row.param.name);
                         });

}  // namespace
