// The web page's way into calc/: the two calculation handlers of the main window and the
// decimal separator, as C functions that take and give UTF-8 texts. The page only reads its
// controls, hands their texts over and writes back the texts it gets; every number it shows
// is read, computed and written here.
//
// A handler's answer is one text: "V" followed by its values, one a line, or "E" followed by
// the text of the error box (the error's message with the closing period of the desktop's
// error display). The answer stays valid until the next call.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "calc/error_message.h"
#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/print_size.h"
#include "calc/resolution_divisors.h"

namespace {

std::string g_answer;

const char* Answer(std::string answer) {
    g_answer = std::move(answer);
    return g_answer.c_str();
}

const char* Failed(const calc::Exception& error) {
    return Answer("E" + calc::WithClosingPeriod(error.message()));
}

// The resolution of the selected choice of the resolution group, examined in the window's
// order; the free value is converted only when it is the choice.
std::int32_t ChosenResolution(std::string_view selected, const char* free_value) {
    const std::pair<std::string_view, std::int32_t> fixed[] = {
        {"RadioButton4", 9600}, {"RadioButton5", 7200}, {"RadioButton1", 4800},
        {"RadioButton2", 3600}, {"RadioButton3", 2400}, {"RadioButton6", 1800},
        {"RadioButton7", 1200}, {"RadioButton8", 600},  {"RadioButton9", 300},
    };
    std::int32_t resolution = 0;
    for (const auto& [name, value] : fixed) {
        if (selected == name) {
            resolution = value;
        }
    }
    if (selected == "RadioButton10") {
        resolution = calc::StrToInt(free_value);
    }
    return resolution;
}

}  // namespace

extern "C" {

// The user's decimal symbol, as the browser's locale gives it; anything but exactly one
// character makes the separator ".".
void tarvimo_set_decimal_separator(const char* symbol) {
    calc::SetDecimalSeparator(symbol);
}

// "Werte berechnen": `selected` names the selected button of the resolution group
// ("RadioButton1" to "RadioButton10"), `free_value` is the text of the free-value field.
// Gives the quotient texts, one a line (none for a prime above 100), or the error.
const char* tarvimo_werte_berechnen(const char* selected, const char* free_value) {
    try {
        std::string lines;
        for (const std::string& quotient :
             calc::ResolutionDivisors(ChosenResolution(selected, free_value))) {
            lines += quotient;
            lines += '\n';
        }
        return Answer("V" + lines);
    } catch (const calc::Exception& error) {
        return Failed(error);
    }
}

// "Ausdruckgröße berechnen:": the DPI text, the pixel-count text and whether the format is
// 4:3 ("4:3") or 3:2 (anything else). Gives the width and the height texts, one a line, or
// the error of the first input or step that fails.
const char* tarvimo_ausdruckgroesse_berechnen(const char* dpi, const char* pixels,
                                               const char* format) {
    try {
        const std::int32_t resolution = calc::StrToInt(dpi);
        const std::int32_t pixel_count = calc::StrToInt(pixels);
        const calc::Format chosen = std::string_view(format) == "4:3"
                                        ? calc::Format::FourToThree
                                        : calc::Format::ThreeToTwo;
        const calc::PrintDimensions size = calc::PrintSize(resolution, pixel_count, chosen);
        return Answer("V" + calc::FloatToStr(size.width) + "\n" +
                      calc::FloatToStr(size.height) + "\n");
    } catch (const calc::Exception& error) {
        return Failed(error);
    }
}

}  // extern "C"
