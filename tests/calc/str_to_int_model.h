#pragma once

// What StrToInt must give for a text, worked out from the rules alone with the standard
// library's own number parsing: the value, or nothing where the text is no integer. An
// independent account for fuzzing and for the window tests' model. Test code only.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calc::oracle {

inline bool AllOf(std::string_view text, std::string_view allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

// Leading spaces, one optional sign, an optional hexadecimal prefix, then digits to the end.
inline std::optional<std::int32_t> StrToIntModel(std::string_view text) {
    constexpr std::string_view kDecimalDigits = "0123456789";
    constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";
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

}  // namespace calc::oracle
