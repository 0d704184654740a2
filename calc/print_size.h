#pragma once

#include <cstdint>

namespace calc {

enum class Format { FourToThree, ThreeToTwo };

// Centimetres, each a whole number of hundredths (as closely as a double holds one).
struct PrintDimensions {
    double width;   // the image's longer side
    double height;  // the shorter side
};

// How large an image prints: `pixels` along its longer side at `resolution` dots per inch,
// in the aspect ratio `format`. Both inputs are used as they are: 0 and negative values too.
//
// The arithmetic has a 64-bit significand and rounds every step to nearest with ties to even:
//   1. raw width = (pixels / resolution) · 2.54, each step rounded to 64 bits; the factor is
//      the 64-bit value nearest to 2.54 (about 3.5e-20 below it);
//   2. width = RoundToHundredths(raw width stored as a double);
//   3. raw height = raw width / 4 · 3 (4:3) or raw width / 3 · 2 (3:2), division first, each
//      step rounded to 64 bits. It comes from the raw width, never from the rounded width:
//        PrintSize(300, 4288, 3:2) -> 36.31 x 24.20   (from 36.31 it would be 24.21)
//   4. height = RoundToHundredths(raw height stored as a double).
//
//   PrintSize(300, 3000, 3:2)  -> 25.40 x 16.93        PrintSize(300, 3000, 4:3) -> 25.40 x 19.05
//   PrintSize(-300, 3000, 3:2) -> -25.40 x -16.93      PrintSize(300, 0, 3:2)    -> 0 x 0
//   PrintSize(1, 2147483647, 4:3) -> 5454608463.38 x 4090956347.53
//
// A resolution of 0 throws EZeroDivide ("Gleitkommadivision durch Null"), or EInvalidOp
// ("Ungültige Gleitkommaoperation") when the pixel count is 0 as well. No other input fails.
PrintDimensions PrintSize(std::int32_t resolution, std::int32_t pixels, Format format);

// The whole number of hundredths nearest to x, ties to even, in the same unit:
//   1. x · 100, exact: a double times 100 always fits a 64-bit significand, so nothing of x
//      is lost before the next step decides;
//   2. rounded to a whole number k, ties to even;
//   3. k / 100 rounded to 64 bits, then stored as a double.
//
// So the double that x really is decides, not the decimal it was meant to be:
//   RoundToHundredths(1.905)  -> 1.91   the double 1.905 lies a little above 1.905. (Rounding
//                                       x · 100 to a double first would give exactly 190.5
//                                       and so 1.90.)
//   RoundToHundredths(3.175)  -> 3.17   the double 3.175 lies a little below 3.175
//   RoundToHundredths(47.625) -> 47.62  the double is exactly 47.625: a tie, to even 4762
//   RoundToHundredths(1.125)  -> 1.12   a tie as well, to even 112
//   RoundToHundredths(1.875)  -> 1.88   a tie, to even 188
//   RoundToHundredths(-1.125) -> -1.12  ties to even below zero too
//
// Throws EInvalidOp where x · 100 exceeds a signed 64-bit integer, is infinite or is not a
// number; with inputs of PrintSize it stays below 5.5e11.
double RoundToHundredths(double x);

}  // namespace calc
