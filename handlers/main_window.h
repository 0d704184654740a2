#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/print_size.h"

namespace handlers {

// The main window's two calculations, from the texts of its controls to the texts it shows.
// Each step is the one its handler takes, in the handler's order; the first step that fails
// throws its error (calc's tree of errors), and the window shows it in its error box. A text
// is taken whole, as the window's field holds it in UTF-8: at any length, with its blanks and
// any character, NUL included.

// The selected button of the resolution group: a fixed resolution's DPI, or kFreeValue for
// "freier Wert".
using ResolutionChoice = std::optional<std::int32_t>;
inline constexpr ResolutionChoice kFreeValue = std::nullopt;

// "Werte berechnen", once the list is emptied: the resolution of the choice, where the free
// value is converted only when it is the choice, then the list's lines.
//   ListResolutions(2400, "")              -> "1200", "800", ..., "24"
//   ListResolutions(kFreeValue, "0x12C")   -> "150", "100", ..., "3"
//   ListResolutions(kFreeValue, "abc")     throws EConvertError
//                                          "'abc' ist kein gültiger Integerwert"
//   ListResolutions(300, "abc")            -> the list of 300: the free value is not looked at
std::vector<std::string> ListResolutions(ResolutionChoice choice, std::string_view free_value);

// The captions of the two result labels.
struct PrintCaptions {
    std::string width;
    std::string height;
};

// "Ausdruckgröße berechnen:": the DPI text, then the pixel text, each converted; then the
// print size in `format`, written with the current decimal separator. Only the first text
// that is no integer is reported, and the arithmetic's errors only after both convert.
//   MeasurePrint("300", "3000", ThreeToTwo)  -> "25,4", "16,93"   (separator ",")
//   MeasurePrint("abc", "xyz", ThreeToTwo)   throws EConvertError quoting "abc"
//   MeasurePrint("0", "abc", ThreeToTwo)     throws EConvertError quoting "abc"
//   MeasurePrint("0", "3000", ThreeToTwo)    throws EZeroDivide
PrintCaptions MeasurePrint(std::string_view dpi, std::string_view pixels, calc::Format format);

}  // namespace handlers
