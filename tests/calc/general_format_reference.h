#pragma once

// The general notation as the standard library writes it: what the program's own printer must
// match, digit for digit.

#include <charconv>
#include <iterator>
#include <string>

namespace calc::oracle {

inline std::string ReferenceGeneralFormat(double value, int precision) {
    char buffer[64];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value,
                                      std::chars_format::general, precision);
    return std::string(buffer, result.ptr);
}

}  // namespace calc::oracle
