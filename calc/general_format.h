#pragma once

#include <cstdint>
#include <string>

namespace calc {

// A finite, nonzero double rounded to `precision` significant decimal digits, exactly: the
// value of the double itself, not of a nearby text, rounded to nearest with ties to even.
// value = digits * 10^(exponent - precision + 1), where digits has exactly `precision` digits.
struct SignificantDigits {
    std::uint64_t digits;
    int exponent;
};
SignificantDigits RoundToSignificantDigits(double magnitude, int precision);

// `value` in the general notation of C's "%.<precision>g" with a point, as std::to_chars
// with chars_format::general writes it: fixed where the rounded decimal exponent X satisfies
// -4 <= X < precision, otherwise scientific with an exponent of at least two digits, and
// trailing zeros of the fraction dropped in both. Infinities and NaNs are "inf" and "nan",
// signed as the value is. `precision` is 1 to 17.
//   GeneralFormat(0.1, 15) -> "0.1"   GeneralFormat(1e20, 15) -> "1e+20"
//   GeneralFormat(123456789012345678.0, 15) -> "1.23456789012346e+17"
std::string GeneralFormat(double value, int precision);

}  // namespace calc
