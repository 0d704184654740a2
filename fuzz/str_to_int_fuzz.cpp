// StrToInt against a small model written from the rules alone: the same value, or the same
// rejection with exactly the message that quotes the whole input.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "str_to_int_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = calc::oracle::StrToIntModel(text);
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
