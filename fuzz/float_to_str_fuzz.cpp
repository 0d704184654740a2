// FloatToStr of whole hundredths below 10^13, with any one-character decimal separator,
// against integer formatting of the hundredths.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/number_text.h"
#include "hundredths_text.h"

namespace {

constexpr std::int64_t kLimit = 10'000'000'000'000;  // exclusive, in hundredths

std::string Utf8(char32_t code_point) {
    std::string text;
    if (code_point < 0x80) {
        text += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        text += static_cast<char>(0xC0 | (code_point >> 6));
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        text += static_cast<char>(0xE0 | (code_point >> 12));
        text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code_point >> 18));
        text += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    }
    return text;
}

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
    const std::string separator = Utf8(code_point);
    calc::SetDecimalSeparator(separator);
    if (calc::DecimalSeparator() != separator ||
        calc::FloatToStr(static_cast<double>(hundredths) / 100) !=
            calc::oracle::HundredthsText(hundredths, separator)) {
        std::abort();
    }
    return 0;
}
