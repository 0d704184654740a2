#include "calc/resolution_divisors.h"

#include "calc/number_text.h"

namespace calc {

std::vector<std::string> ResolutionDivisors(std::int32_t resolution) {
    constexpr std::int32_t kFirstDivisor = 2;
    constexpr std::int32_t kLastDivisor = 100;
    std::vector<std::string> quotients;
    // n is never 0 or -1, so even the most negative resolution divides without overflow.
    for (std::int32_t n = kFirstDivisor; n <= kLastDivisor; ++n) {
        if (resolution % n == 0) {
            quotients.push_back(IntToStr(resolution / n));
        }
    }
    return quotients;
}

}  // namespace calc
