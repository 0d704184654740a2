#pragma once

// The cases that more than one layer of the tests runs, each set written once, in a file of
// its own beside this header: the calculation tests (on every CPU and on Windows), the window
// tests, and the end-to-end drivers, which read the same files through tarvimo.cases.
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
