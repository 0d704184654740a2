#pragma once

// The cases that more than one layer of the tests runs, each set written once, in a file of
// its own beside this header: the calculation tests (on every CPU and on Windows), the window
// tests, and the end-to-end drivers, which read the same files through cases.py beside it.
//
// Each file holds one row a line, as a C++ initialiser of the row type below; only strings
// and integers, so that Python reads a row as a tuple literal. Lines starting with // are
// comments.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cases {

// A print size as the main window shows it with a decimal comma.
struct PrintSize {
    std::string_view dpi;     // as typed
    std::string_view pixels;  // as typed
    std::string_view format;  // "3:2" or "4:3"
    std::string_view width;
    std::string_view height;
    std::string_view shows;  // why the row is there, where it is not an ordinary one
};

inline constexpr PrintSize kPrintSizes[] = {
#include "print_sizes.inc"
};

// A print size that fails, with the first failure in the order the inputs are converted.
struct PrintSizeFailure {
    std::string_view name;
    std::string_view dpi;
    std::string_view pixels;
    std::string_view kind;     // of the error
    std::string_view message;  // of the error
    std::string_view shown;    // in the error box
};

inline constexpr PrintSizeFailure kPrintSizeFailures[] = {
#include "print_size_failures.inc"
};

// A whole divisor list.
struct DivisorList {
    std::string_view name;
    std::int32_t resolution;
    std::string_view lines;  // separated by blanks
};

inline constexpr DivisorList kDivisorLists[] = {
#include "divisor_lists.inc"
};

// The divisor list of a fixed resolution, by its length and its ends.
struct FixedChoice {
    std::int32_t resolution;
    std::size_t count;
    std::string_view first;
    std::string_view last;
};

inline constexpr FixedChoice kFixedChoices[] = {
#include "fixed_choices.inc"
};

// A control as a screen reader finds it.
struct Control {
    std::string_view window;    // Form2, the main window, or Form1, the info window
    std::string_view control;   // its object name
    std::string_view kind;      // "group", "radio button", "push button", "label", "text field"
    std::string_view name;      // what the screen reader reads
    std::string_view at_start;  // "shown" or "hidden" when the window is first shown
};

inline constexpr Control kControls[] = {
#include "controls.inc"
};

// A text that no field's calculation can read, as a field holds it and as the calculation
// receives it, each written with \uXXXX for one UTF-16 code unit and \\ for a backslash
// (Utf16Of, Utf8Of).
struct HostileText {
    std::string_view name;
    std::string_view typed;
    std::size_t times;  // the field holds `typed` this many times over
    std::string_view received;
};

inline constexpr HostileText kHostileTexts[] = {
#include "hostile_texts.inc"
};

// What the rows must hold where they name one of a few things, checked as they are compiled.
constexpr bool RowsNameKnownThings() {
    for (const PrintSize& row : kPrintSizes) {
        if (row.format != "3:2" && row.format != "4:3") {
            return false;
        }
    }
    for (const Control& row : kControls) {
        if ((row.window != "Form2" && row.window != "Form1") ||
            (row.at_start != "shown" && row.at_start != "hidden") ||
            (row.kind != "group" && row.kind != "radio button" && row.kind != "push button" &&
             row.kind != "label" && row.kind != "text field")) {
            return false;
        }
    }
    return true;
}
static_assert(RowsNameKnownThings(), "a row names a format, window, kind or state not known");

inline constexpr bool FourToThree(const PrintSize& row) {
    return row.format == "4:3";
}

// The lines of a divisor list.
inline std::vector<std::string> Lines(const DivisorList& list) {
    std::vector<std::string> lines;
    std::string_view rest = list.lines;
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        lines.emplace_back(rest.substr(0, blank));
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    return lines;
}

namespace detail {

// Calls `unit(code_unit)` for each UTF-16 code unit of `escaped`: its UTF-8 characters, with
// \uXXXX for one code unit and \\ for a backslash.
template <typename Unit>
void ForEachCodeUnit(std::string_view escaped, Unit unit) {
    for (std::size_t i = 0; i < escaped.size();) {
        const auto lead = static_cast<unsigned char>(escaped[i]);
        if (lead == '\\' && i + 1 < escaped.size() && escaped[i + 1] == '\\') {
            unit(u'\\');
            i += 2;
        } else if (lead == '\\') {
            unit(static_cast<char16_t>(
                std::stoul(std::string(escaped.substr(i + 2, 4)), nullptr, 16)));
            i += 6;
        } else {
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            char32_t code_point = length == 1 ? lead : lead & (0x7Fu >> length);
            for (std::size_t k = 1; k < length; ++k) {
                code_point =
                    (code_point << 6) | (static_cast<unsigned char>(escaped[i + k]) & 0x3Fu);
            }
            if (code_point >= 0x10000) {
                unit(static_cast<char16_t>(0xD800 + ((code_point - 0x10000) >> 10)));
                unit(static_cast<char16_t>(0xDC00 + ((code_point - 0x10000) & 0x3FF)));
            } else {
                unit(static_cast<char16_t>(code_point));
            }
            i += length;
        }
    }
}

}  // namespace detail

// The UTF-16 code units of an escaped text of the cases.
inline std::u16string Utf16Of(std::string_view escaped) {
    std::u16string units;
    detail::ForEachCodeUnit(escaped, [&units](char16_t unit) { units += unit; });
    return units;
}

// The UTF-8 form of one code point.
inline std::string Utf8OfCodePoint(char32_t c) {
    std::string text;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

// The UTF-8 form of an escaped text of the cases that holds no lone surrogate.
inline std::string Utf8Of(std::string_view escaped) {
    const std::u16string units = Utf16Of(escaped);
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        text += Utf8OfCodePoint(c);
    }
    return text;
}

// `text` `times` over.
template <typename Text>
Text Repeated(const Text& text, std::size_t times) {
    Text whole;
    whole.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        whole += text;
    }
    return whole;
}

// The whole divisor list of `resolution`; it must be among kDivisorLists.
inline const DivisorList& DivisorListOf(std::int32_t resolution) {
    for (const DivisorList& list : kDivisorLists) {
        if (list.resolution == resolution) {
            return list;
        }
    }
    throw std::invalid_argument("no divisor list of " + std::to_string(resolution));
}

}  // namespace cases
