#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calc {

// The image resolutions that fit `resolution` without remainder: for n = 2, 3, ..., 100, in
// this order, the decimal text of resolution / n wherever n divides it exactly. The quotient
// carries the resolution's sign; 0 is divided like any other value.
//   ResolutionDivisors(300)  -> "150", "100", "75", "60", "50", "30", "25", "20", "15", "12",
//                               "10", "6", "5", "4", "3"
//   ResolutionDivisors(-300) -> "-150", "-100", ..., "-3"
//   ResolutionDivisors(0)    -> 99 times "0"
//   ResolutionDivisors(101)  -> nothing (a prime above 100)
std::vector<std::string> ResolutionDivisors(std::int32_t resolution);

}  // namespace calc
