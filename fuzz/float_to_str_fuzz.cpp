// FloatToStr of whole hundredths below 10^13, with any one-character decimal separator,
// against integer formatting of the hundredths.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/number_text.h"
#include "hundredths_text.h"
#include "tests/cases/cases.h"

namespace {

constexpr std::int64_t kLimit = 10'000'000'000'000;  // exclusive, in hundredths

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 12) {
        return 0;
    }
    std::uint64_t raw_value = 0;
    std::uint32_t raw_separator = 0;
    std::memcpy(&raw_value, data, 8);
    std::memcpy(&raw_separator, data + 8, 4);
    const auto hundredths = static_cast<std::int64_t>(raw_value % (2 * kLimit - 1)) - (kLimit - 1);
    char32_t code_point = raw_separator % 0x110000;
    if (code_point >= 0xD800 && code_point <= 0xDFFF) {
        code_point = u'.';  // surrogates are no characters of their own
    }
    const std::string separator = cases::Utf8OfCodePoint(code_point);
    calc::SetDecimalSeparator(separator);
    if (calc::DecimalSeparator() != separator ||
        calc::FloatToStr(static_cast<double>(hundredths) / 100) !=
            calc::oracle::HundredthsText(hundredths, separator)) {
        std::abort();
    }
    return 0;
}
