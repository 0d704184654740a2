// The general notation of any double at any precision from 1 to 17, against the standard
// library's, digit for digit.
//
// An input: the double's 8 bytes, then one byte for the precision.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "calc/general_format.h"
#include "general_format_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) {
        return 0;
    }
    double value = 0;
    std::memcpy(&value, data, 8);
    const int precision = 1 + data[8] % 17;
    if (calc::GeneralFormat(value, precision) !=
        calc::oracle::ReferenceGeneralFormat(value, precision)) {
        std::abort();
    }
    return 0;
}
