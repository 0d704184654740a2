// The web page's way into the main window's handlers and the decimal separator, as C functions
// of the WebAssembly module. The page hands over which resolution is chosen and the texts of
// its fields, each as UTF-8 bytes with their length in the module's memory (so that a text can
// hold any character, NUL included, at any length), and shows the texts it gets back.
//
// A handler answers 0 with its lines (the result list's lines, or the two result labels'
// captions), one a line; or 1 with the text of the error box: the error's message with the
// closing period of the desktop's error display. The answer stays until the next call
// (tarvimo_answer, tarvimo_answer_length). Every error of a handler is answered so; only a trap
// of the machine itself leaves a call without an answer.
//
// These names are known to the page in one place only: web/calculations.js.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "calc/error_message.h"
#include "calc/number_text.h"
#include "handlers/error_report.h"
#include "handlers/main_window.h"

namespace {

std::string g_answer;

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

// The page's error display: every error that ends a handler becomes the error box's text, as
// the desktop's application shows it.
template <typename Handler>
int Answer(Handler handler) {
    try {
        g_answer = handler();
        return 0;
    } catch (const std::exception&) {
        g_answer = calc::WithClosingPeriod(handlers::DescribeCurrentError().message);
        return 1;
    }
}

}  // namespace

extern "C" {

// Room in the heap for a text of `length` bytes, which the page writes there for a call and
// releases afterwards; null where the heap cannot grow, with the error box's text as the answer.
EMSCRIPTEN_KEEPALIVE char* tarvimo_reserve(std::size_t length) {
    char* room = nullptr;
    Answer([&] {
        room = new char[length == 0 ? 1 : length];
        return std::string();
    });
    return room;
}

EMSCRIPTEN_KEEPALIVE void tarvimo_release(char* room) {
    delete[] room;
}

EMSCRIPTEN_KEEPALIVE const char* tarvimo_answer() {
    return g_answer.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t tarvimo_answer_length() {
    return g_answer.size();
}

// The user's decimal symbol, as the browser's language gives it; anything but exactly one
// character makes the separator ".".
EMSCRIPTEN_KEEPALIVE void tarvimo_set_decimal_separator(const char* symbol, std::size_t length) {
    calc::SetDecimalSeparator(Text(symbol, length));
}

// "Werte berechnen": the fixed resolution `dpi` where `free_value_chosen` is 0, else the free
// value's text.
EMSCRIPTEN_KEEPALIVE int tarvimo_list_resolutions(int free_value_chosen, std::int32_t dpi,
                                                  const char* free_value, std::size_t length) {
    return Answer([&] {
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
    return Answer([&] {
        const handlers::PrintCaptions captions = handlers::MeasurePrint(
            Text(dpi, dpi_length), Text(pixels, pixels_length),
            four_to_three != 0 ? calc::Format::FourToThree : calc::Format::ThreeToTwo);
        return Lines({captions.width, captions.height});
    });
}

}  // extern "C"
