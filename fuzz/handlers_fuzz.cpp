// The main window's handlers on any texts: "Werte berechnen" with any choice and any free value,
// "Ausdruckgröße berechnen:" with any two texts and either format. A fixed choice gives its
// list whatever the free value holds; a text is converted whole, as a small model written from
// the rules reads it, and the first text that is no integer is the one the error quotes; two
// integers give what the print size gives, or its error.
//
// An input: one byte of choices (the handler, the format, the resolution chosen), then the
// texts, parted by the byte 0xFF, which no UTF-8 text holds.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/print_size.h"
#include "calc/resolution_divisors.h"
#include "handlers/main_window.h"
#include "handlers/resolutions.h"
#include "str_to_int_model.h"

namespace {

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "' ist kein gültiger Integerwert";
}

void ListResolutions(std::uint8_t choices, std::string_view free_value) {
    const std::size_t index = choices % 10u;
    if (index < std::size(handlers::kFixedResolutions)) {
        const std::int32_t dpi = handlers::kFixedResolutions[index].dpi;
        Require(handlers::ListResolutions(dpi, free_value) == calc::ResolutionDivisors(dpi));
        return;
    }
    const std::optional<std::int32_t> value = calc::oracle::StrToIntModel(free_value);
    try {
        const std::vector<std::string> lines =
            handlers::ListResolutions(handlers::kFreeValue, free_value);
        Require(value && lines == calc::ResolutionDivisors(*value));
    } catch (const calc::EConvertError& error) {
        Require(!value && error.message() == Quoted(free_value));
    }
}

void MeasurePrint(std::uint8_t choices, std::string_view dpi, std::string_view pixels) {
    const calc::Format format = choices & 1u ? calc::Format::FourToThree : calc::Format::ThreeToTwo;
    const std::optional<std::int32_t> resolution = calc::oracle::StrToIntModel(dpi);
    const std::optional<std::int32_t> pixel_count = calc::oracle::StrToIntModel(pixels);
    std::string expected;
    if (!resolution || !pixel_count) {
        expected = Quoted(resolution ? pixels : dpi);
    } else {
        try {
            const calc::PrintDimensions size = calc::PrintSize(*resolution, *pixel_count, format);
            expected = calc::FloatToStr(size.width) + " " + calc::FloatToStr(size.height);
        } catch (const calc::Exception& error) {
            expected = error.message();
        }
    }
    try {
        const handlers::PrintCaptions captions = handlers::MeasurePrint(dpi, pixels, format);
        Require(captions.width + " " + captions.height == expected);
    } catch (const calc::Exception& error) {
        Require(error.message() == expected);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t choices = data[0];
    const std::string_view texts(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t parting = texts.find('\xFF');
    const std::string_view first = texts.substr(0, parting);
    const std::string_view second =
        parting == std::string_view::npos ? std::string_view() : texts.substr(parting + 1);
    if (choices & 0x80u) {
        MeasurePrint(choices, first, second);
    } else {
        ListResolutions(static_cast<std::uint8_t>(choices >> 1), first);
    }
    return 0;
}
