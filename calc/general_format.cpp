// Why a printer of our own, where the library has std::to_chars: the library's exact printing
// of doubles comes with its tables of powers, which made 107 KB of the page's WebAssembly
// module, more than all of its calculations. What the program prints needs no tables: a
// double is m * 2^e, and its digits come from one quotient of two whole numbers, exactly. It
// is tested against the library's own printing (tests/calc/general_format_test.cpp, and a
// billion random doubles in make sweep).

#include "calc/general_format.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace calc {
namespace {

// 10^power, for a power from 0 to 19.
std::uint64_t PowerOfTen(int power) {
    std::uint64_t result = 1;
    for (; power > 0; --power) {
        result *= 10;
    }
    return result;
}

// A nonnegative integer of any size, in 32-bit limbs from the least significant on, with no
// zero limb at the top. Only what exact decimal digits need: a double is m * 2^e, and its
// digits come from one quotient of such numbers.
class BigNumber {
public:
    explicit BigNumber(std::uint64_t value) {
        for (; value != 0; value >>= 32) {
            limbs_.push_back(static_cast<std::uint32_t>(value));
        }
    }

    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry));
        }
    }

    void MultiplyByPowerOfTen(int power) {
        for (; power >= 9; power -= 9) {
            MultiplyBy(1'000'000'000);
        }
        MultiplyBy(static_cast<std::uint32_t>(PowerOfTen(power)));
    }

    void ShiftLeft(int bits) {
        if (limbs_.empty()) {
            return;
        }
        const int part = bits % 32;
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0) {
                limbs_.push_back(carry);
            }
        }
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
    }

    // Only for an even number: halves it exactly.
    void HalveEven() {
        std::uint32_t carry = 0;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            const std::uint32_t limb = limbs_[i];
            limbs_[i] = (limb >> 1) | (carry << 31);
            carry = limb & 1u;
        }
        Trim();
    }

    // Only where *this >= other.
    void Subtract(const BigNumber& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            const std::int64_t taken = i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0;
            std::int64_t difference = std::int64_t{limbs_[i]} - taken - borrow;
            borrow = difference < 0 ? 1 : 0;
            difference += borrow << 32;
            limbs_[i] = static_cast<std::uint32_t>(difference);
        }
        Trim();
    }

    friend int Compare(const BigNumber& a, const BigNumber& b) {
        if (a.limbs_.size() != b.limbs_.size()) {
            return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        }
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) {
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
            }
        }
        return 0;
    }

private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) {
            limbs_.pop_back();
        }
    }

    std::vector<std::uint32_t> limbs_;
};

constexpr int kQuotientBits = 63;

// floor(numerator / denominator), and how the remainder compares with half the denominator
// (-1 below, 0 exactly half, 1 above); nothing where the quotient needs more than 63 bits.
struct Quotient {
    std::uint64_t value;
    int remainder_against_half;
};
std::optional<Quotient> Divide(BigNumber numerator, const BigNumber& denominator) {
    BigNumber step = denominator;
    step.ShiftLeft(kQuotientBits);
    if (Compare(numerator, step) >= 0) {
        return std::nullopt;
    }
    std::uint64_t quotient = 0;
    for (int bit = kQuotientBits - 1; bit >= 0; --bit) {
        step.HalveEven();
        if (Compare(numerator, step) >= 0) {
            numerator.Subtract(step);
            quotient |= std::uint64_t{1} << bit;
        }
    }
    numerator.ShiftLeft(1);
    return Quotient{quotient, Compare(numerator, denominator)};
}

// magnitude * 10^scale as a fraction of two whole numbers, magnitude being m * 2^e exactly.
std::pair<BigNumber, BigNumber> ScaledFraction(double magnitude, int scale) {
    int binary_exponent = 0;
    const double fraction = std::frexp(magnitude, &binary_exponent);
    BigNumber numerator(static_cast<std::uint64_t>(std::ldexp(fraction, 53)));
    BigNumber denominator(1);
    const int exponent = binary_exponent - 53;
    if (exponent > 0) {
        numerator.ShiftLeft(exponent);
    } else {
        denominator.ShiftLeft(-exponent);
    }
    if (scale > 0) {
        numerator.MultiplyByPowerOfTen(scale);
    } else {
        denominator.MultiplyByPowerOfTen(-scale);
    }
    return {std::move(numerator), std::move(denominator)};
}

std::string DecimalDigits(std::uint64_t value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits;
}

std::string WithoutTrailingZeros(std::string digits) {
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

std::string WithFraction(std::string whole, const std::string& fraction) {
    const std::string kept = WithoutTrailingZeros(fraction);
    return kept.empty() ? whole : whole + "." + kept;
}

std::string ExponentText(int exponent) {
    std::string digits =
        DecimalDigits(static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent));
    if (digits.size() < 2) {
        digits.insert(digits.begin(), '0');
    }
    return (exponent < 0 ? "e-" : "e+") + digits;
}

int DigitCount(std::uint64_t value) {
    int count = 1;
    for (; value >= 10; value /= 10) {
        ++count;
    }
    return count;
}

// The quick way for what the program prints most: a double that is the nearest one to a whole
// number k of hundredths below 10^15. Up to 15 digits its rounding is the decimal of k itself,
// as the double lies closer to k / 100 than half a step of those digits; that holds where k's
// digits, trailing zeros left out, fit in the precision.
std::optional<SignificantDigits> AsWholeHundredths(double magnitude, int precision) {
    if (precision > 15 || !(magnitude < 1e13)) {
        return std::nullopt;
    }
    const auto hundredths = static_cast<std::uint64_t>(std::llround(magnitude * 100));
    if (hundredths == 0 || static_cast<double>(hundredths) / 100 != magnitude) {
        return std::nullopt;
    }
    const int exponent = DigitCount(hundredths) - 3;
    std::uint64_t digits = hundredths;
    while (digits % 10 == 0) {
        digits /= 10;
    }
    const int significant = DigitCount(digits);
    if (significant > precision) {
        return std::nullopt;
    }
    return SignificantDigits{digits * PowerOfTen(precision - significant), exponent};
}

}  // namespace

SignificantDigits RoundToSignificantDigits(double magnitude, int precision) {
    if (const std::optional<SignificantDigits> quick = AsWholeHundredths(magnitude, precision)) {
        return *quick;
    }
    const std::uint64_t lowest = PowerOfTen(precision - 1);
    const std::uint64_t beyond = PowerOfTen(precision);
    // A first guess, off by one at most near a power of ten; the quotient tells.
    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    for (;;) {
        auto [numerator, denominator] = ScaledFraction(magnitude, precision - 1 - exponent);
        const std::optional<Quotient> quotient = Divide(std::move(numerator), denominator);
        if (!quotient || quotient->value >= beyond) {
            ++exponent;
            continue;
        }
        if (quotient->value < lowest) {
            --exponent;
            continue;
        }
        std::uint64_t digits = quotient->value;
        const int against_half = quotient->remainder_against_half;
        if (against_half > 0 || (against_half == 0 && digits % 2 == 1)) {
            ++digits;
        }
        if (digits == beyond) {
            return {lowest, exponent + 1};
        }
        return {digits, exponent};
    }
}

std::string GeneralFormat(double value, int precision) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        return sign + "nan";
    }
    if (std::isinf(value)) {
        return sign + "inf";
    }
    if (value == 0) {
        return sign + "0";
    }
    const auto [digits, exponent] = RoundToSignificantDigits(std::fabs(value), precision);
    const std::string text = DecimalDigits(digits);
    if (exponent < -4 || exponent >= precision) {
        return sign + WithFraction(text.substr(0, 1), text.substr(1)) + ExponentText(exponent);
    }
    if (exponent < 0) {
        return sign +
               WithFraction("0", std::string(static_cast<std::size_t>(-exponent - 1), '0') + text);
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    return sign + WithFraction(text.substr(0, whole), text.substr(whole));
}

}  // namespace calc
