// The general notation of any double at any precision from 1 to 17, against the standard
// library's, digit for digit.
//
// An input: the double's 8 bytes, then one byte for the precision.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/general_format.h"
#include "general_format_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) {
        return 0;
    }
    double value = 0;
    std::memcpy(&value, data, 8);
    const int precision = 1 + data[8] % 17;
    const std::string text = calc::GeneralFormat(value, precision);
    // A NaN's text differs between standard libraries; ours is "nan", signed as the value is.
    const std::string expected = std::isnan(value)
                                     ? (std::signbit(value) ? "-nan" : "nan")
                                     : calc::oracle::ReferenceGeneralFormat(value, precision);
    if (text != expected) {
        std::abort();
    }
    return 0;
}
