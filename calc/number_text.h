#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace calc {

// Reads a signed 32-bit integer from the whole of `text`.
//
// Accepted: any number of leading spaces (code 32 only), then at most one sign "+" or "-"
// directly followed by the number. The number is either decimal digits, or a hexadecimal
// prefix ("$", "x", "X", "0x", "0X") followed by hexadecimal digits of either case. Leading
// zeros are allowed without limit; nothing may follow the number.
//   - A decimal value must lie in [-2147483648, 2147483647].
//   - A hexadecimal magnitude must fit in 32 bits; the bits are read as a signed integer and a
//     "-" negates them with wrap-around.
//
//   StrToInt("300") -> 300        StrToInt("  +7") -> 7         StrToInt("007") -> 7
//   StrToInt("$12C") -> 300       StrToInt("0x12c") -> 300      StrToInt("-$10") -> -16
//   StrToInt("$FFFFFFFF") -> -1   StrToInt("-$FFFFFFFF") -> 1
//   StrToInt("-2147483648") -> -2147483648
//
// Every other text throws EConvertError with the message "'<text>' ist kein gültiger
// Integerwert", quoting the whole text unchanged: "", "   ", "300 ", "- 7", "+-7", "0x",
// "1.200", "1e3", "\t300", "2147483648", "$100000000".
std::int32_t StrToInt(std::string_view text);

// Decimal text of `value`: "-" for negative values, no leading zeros, no grouping.
//   IntToStr(0) -> "0"   IntToStr(-24) -> "-24"   IntToStr(-2147483648) -> "-2147483648"
std::string IntToStr(std::int32_t value);

// General format with 15 significant digits, written with the current decimal separator.
// For a whole number of hundredths below 10^13 in magnitude this is the exact decimal with
// trailing zeros dropped, and no separator for a whole number. Zero, negative zero included,
// is "0". With the separator ",":
//   FloatToStr(20.32) -> "20,32"   FloatToStr(50.8) -> "50,8"   FloatToStr(34) -> "34"
//   FloatToStr(-0.05) -> "-0,05"   FloatToStr(5454608463.38) -> "5454608463,38"
// Values of other kinds (very large or small, infinite, not a number) get the shortest
// standard notation of their 15 significant digits, such as "1e+20" or "inf".
std::string FloatToStr(double value);

// Sets the separator FloatToStr writes before the decimals: `symbol` when it is exactly one
// character (one UTF-8 code point), "." otherwise. Before the first call it is ".".
void SetDecimalSeparator(std::string_view symbol);
std::string DecimalSeparator();

}  // namespace calc
