// StrToInt against a small model written from the rules alone: the same value, or the same
// rejection with exactly the message that quotes the whole input.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "calc/errors.h"
#include "calc/number_text.h"

namespace {

constexpr std::string_view kDecimalDigits = "0123456789";
constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";

bool AllOf(std::string_view text, std::string_view allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

// Leading spaces, one optional sign, an optional hexadecimal prefix, then digits to the end.
std::optional<std::int32_t> Model(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        ++at;
    }
    bool hexadecimal = false;
    if (at < text.size() && (text[at] == '$' || text[at] == 'x' || text[at] == 'X')) {
        hexadecimal = true;
        at += 1;
    } else if (text.substr(at, 2) == "0x" || text.substr(at, 2) == "0X") {
        hexadecimal = true;
        at += 2;
    }
    std::string digits(text.substr(at));
    if (!AllOf(digits, hexadecimal ? kHexDigits : kDecimalDigits)) {
        return std::nullopt;
    }
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (hexadecimal) {
        if (digits.size() > 8) {
            return std::nullopt;
        }
        const auto bits = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    if (digits.size() > 10) {
        return std::nullopt;
    }
    const long long magnitude = std::stoll(digits);
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = Model(text);
    try {
        const std::int32_t value = calc::StrToInt(text);
        if (!expected || *expected != value) {
            std::abort();
        }
    } catch (const calc::EConvertError& error) {
        if (expected || error.message() != "'" + text + "' ist kein gültiger Integerwert") {
            std::abort();
        }
    }
    return 0;
}
