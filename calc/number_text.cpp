#include "calc/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <optional>

#include "calc/errors.h"
#include "calc/general_format.h"

namespace calc {
namespace {

std::string g_decimal_separator = ".";

[[noreturn]] void RejectAsInteger(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' ist kein gültiger Integerwert");
}

// The value of every character as a digit: 0 to 15 for "0"-"9", "a"-"f" and "A"-"F",
// kNoDigit for all others.
constexpr std::uint8_t kNoDigit = 0xFF;
constexpr auto kDigitValues = [] {
    std::array<std::uint8_t, 256> values{};
    values.fill(kNoDigit);
    for (int i = 0; i < 10; ++i) {
        values[static_cast<std::size_t>('0' + i)] = static_cast<std::uint8_t>(i);
    }
    for (int i = 0; i < 6; ++i) {
        values[static_cast<std::size_t>('a' + i)] = static_cast<std::uint8_t>(10 + i);
        values[static_cast<std::size_t>('A' + i)] = static_cast<std::uint8_t>(10 + i);
    }
    return values;
}();

// The value of `digits`, which must be one or more digits of `radix` and nothing else, as long
// as it does not exceed `limit` (at most 2^32 - 1). Leading zeros never count against it.
std::optional<std::uint32_t> ParseMagnitude(std::string_view digits, unsigned radix,
                                            std::uint32_t limit) {
    if (digits.empty()) {
        return std::nullopt;
    }
    // Wider than any value we keep, so the multiply-add below cannot wrap.
    std::uint64_t value = 0;
    for (const char c : digits) {
        const unsigned digit = kDigitValues[static_cast<unsigned char>(c)];
        if (digit >= radix) {  // also every character that is no digit at all
            return std::nullopt;
        }
        value = value * radix + digit;
        if (value > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

bool StartsWithHexPrefix(std::string_view text, std::size_t& prefix_length) {
    if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) {
        prefix_length = 1;
        return true;
    }
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        prefix_length = 2;
        return true;
    }
    return false;
}

// Whether `text` is exactly one well-formed UTF-8 sequence: no overlong form, no surrogate.
bool IsOneCodePoint(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t code_point = 0;
    if (lead < 0x80) {
        length = 1;
        code_point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code_point = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code_point = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code_point = lead & 0x07u;
    } else {
        return false;
    }
    if (text.size() != length) {
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) {
            return false;
        }
        code_point = (code_point << 6) | (byte & 0x3Fu);
    }
    constexpr char32_t kShortestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = code_point < kShortestOfLength[length];
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    return !overlong && !surrogate && code_point <= 0x10FFFF;
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
    std::string_view rest = text;

    // Skip leading spaces; no other blank counts.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));

    // Consume sign: at most one, directly before the number.
    bool negative = false;
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }

    // Choose the radix by the prefix.
    unsigned radix = 10;
    std::size_t prefix_length = 0;
    if (StartsWithHexPrefix(rest, prefix_length)) {
        radix = 16;
        rest.remove_prefix(prefix_length);
    }

    // Consume the digits, which must reach the end. A decimal value is range-checked with its
    // sign; a hexadecimal one only has to fit in 32 bits.
    const std::uint32_t limit = radix == 16 ? 0xFFFF'FFFFu : negative ? 0x8000'0000u : 0x7FFF'FFFFu;
    const auto magnitude = ParseMagnitude(rest, radix, limit);
    if (!magnitude) {
        RejectAsInteger(text);
    }

    // Apply the sign in unsigned arithmetic, which wraps, then read the bits as signed.
    const std::uint32_t bits = negative ? 0u - *magnitude : *magnitude;
    return static_cast<std::int32_t>(bits);
}

std::string IntToStr(std::int32_t value) {
    char buffer[16];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string FloatToStr(double value) {
    if (value == 0) {
        return "0";  // Also for negative zero, which would otherwise print as "-0".
    }
    std::string text = GeneralFormat(value, 15);
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, g_decimal_separator);
    }
    return text;
}

void SetDecimalSeparator(std::string_view symbol) {
    g_decimal_separator = IsOneCodePoint(symbol) ? std::string(symbol) : ".";
}

std::string DecimalSeparator() {
    return g_decimal_separator;
}

}  // namespace calc
