// The web page's way into the main window's handlers and the decimal separator, as C functions
// of the WebAssembly module. The page hands over which resolution is chosen and the texts of
// its fields, each as UTF-8 bytes with their length in the module's memory (so that a text can
// hold any character, NUL included, at any length), and shows the texts it gets back.
//
// A handler answers 0 with its lines (the result list's lines, or the two result labels'
// captions), one a line; or 1 with the text of the error box: the error's message with the
// closing period of the desktop's error display (web/answer.h). Every error of a handler is
// answered so; only a trap of the machine itself leaves a call without an answer.
//
// These names are known to the page in one place only: web/calculations.js.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/number_text.h"
#include "handlers/main_window.h"
#include "web/answer.h"

namespace {

std::string_view Text(const char* bytes, std::size_t length) {
    return {bytes, length};
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace

extern "C" {

// The user's decimal symbol, as the browser's language gives it; anything but exactly one
// character makes the separator ".".
EMSCRIPTEN_KEEPALIVE void tarvimo_set_decimal_separator(const char* symbol, std::size_t length) {
    calc::SetDecimalSeparator(Text(symbol, length));
}

// "Werte berechnen": the fixed resolution `dpi` where `free_value_chosen` is 0, else the free
// value's text.
EMSCRIPTEN_KEEPALIVE int tarvimo_list_resolutions(int free_value_chosen, std::int32_t dpi,
                                                  const char* free_value, std::size_t length) {
    return web::Answer([&] {
        const handlers::ResolutionChoice choice =
            free_value_chosen != 0 ? handlers::kFreeValue : handlers::ResolutionChoice(dpi);
        return Lines(handlers::ListResolutions(choice, Text(free_value, length)));
    });
}

// "Ausdruckgröße berechnen:": the DPI text, the pixel text, and 4:3 where `four_to_three` is
// not 0, else 3:2.
EMSCRIPTEN_KEEPALIVE int tarvimo_measure_print(const char* dpi, std::size_t dpi_length,
                                               const char* pixels, std::size_t pixels_length,
                                               int four_to_three) {
    return web::Answer([&] {
        const handlers::PrintCaptions captions = handlers::MeasurePrint(
            Text(dpi, dpi_length), Text(pixels, pixels_length),
            four_to_three != 0 ? calc::Format::FourToThree : calc::Format::ThreeToTwo);
        return Lines({captions.width, captions.height});
    });
}

}  // extern "C"
