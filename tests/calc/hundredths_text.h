#pragma once

// The text of k hundredths written by integer formatting alone: an independent account of
// what FloatToStr must give for k / 100. Test code only.

#include <cstdint>
#include <string>
#include <string_view>

namespace calc::oracle {

inline std::string HundredthsText(std::int64_t hundredths, std::string_view separator) {
    const auto magnitude = static_cast<std::uint64_t>(hundredths < 0 ? -hundredths : hundredths);
    std::string text = hundredths < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    if (const std::uint64_t cents = magnitude % 100; cents != 0) {
        text += separator;
        text += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) {
            text += static_cast<char>('0' + cents % 10);
        }
    }
    return text;
}

}  // namespace calc::oracle
