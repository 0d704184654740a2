#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "calc/errors.h"

namespace calc {

namespace extended_detail {

// Exponents of the value's lowest significand bit, value = significand · 2^exponent.
constexpr int kExtendedBits = 64;
constexpr int kExtendedBias = 16383;
constexpr int kExtendedMinLsbExponent = 1 - kExtendedBias - (kExtendedBits - 1);  // denormals
constexpr int kExtendedMaxExponent = kExtendedBias - (kExtendedBits - 1);         // normalized
constexpr int kDoubleBits = 53;
constexpr int kDoubleBias = 1023;
constexpr int kDoubleMinLsbExponent = 1 - kDoubleBias - (kDoubleBits - 1);  // -1074
constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << (kDoubleBits - 1)) - 1;
constexpr std::uint64_t kDoubleMaxBiasedExponent = 2046;

// An exact magnitude, normalized: (high · 2^64 + low, plus less than one unit of low when
// `sticky`) · 2^exponent, with the top bit of `high` set. The form every operation hands to
// the rounding step.
struct Exact {
    std::uint64_t high;
    std::uint64_t low;
    bool sticky;
    int exponent;
};

// The full 128-bit product, in 64-bit arithmetic: not every compiler has a 128-bit integer.
inline Exact MultiplyFull(std::uint64_t a, std::uint64_t b, int exponent) {
    constexpr std::uint64_t kLow32 = 0xFFFF'FFFF;
    const std::uint64_t a_low = a & kLow32, a_high = a >> 32;
    const std::uint64_t b_low = b & kLow32, b_high = b >> 32;
    const std::uint64_t low_low = a_low * b_low;
    const std::uint64_t high_low = a_high * b_low;
    const std::uint64_t low_high = a_low * b_high;
    // At most 3 · (2^32 - 1): the middle column cannot overflow.
    const std::uint64_t middle = (low_low >> 32) + (high_low & kLow32) + (low_high & kLow32);
    const std::uint64_t high =
        a_high * b_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32);
    const std::uint64_t low = (middle << 32) | (low_low & kLow32);
    // Both factors have their top bit set, so the product has 127 or 128 bits.
    if ((high >> 63) != 0) {
        return {high, low, false, exponent};
    }
    return {(high << 1) | (low >> 63), low << 1, false, exponent - 1};
}

// The magnitude rounded to `precision` bits, to nearest with ties to even, but to no finer
// than 2^min_lsb_exponent (denormals, whole numbers): significand · 2^exponent with
// significand < 2^precision.
struct Rounded {
    std::uint64_t significand;
    int exponent;
};

// Rounds away the lowest `dropped` bits of `high` (0 or more) and everything below them.
inline Rounded RoundDropping(const Exact& value, int dropped, int precision, int lsb_exponent) {
    // The kept bits, and the dropped ones left-aligned in `rest` (its top bit is the one
    // worth half a unit) with `beyond` telling whether anything lies further below.
    std::uint64_t kept = 0;
    std::uint64_t rest = 0;
    std::uint64_t beyond = value.sticky | (value.low != 0);
    if (dropped == 0) {
        kept = value.high;
        rest = value.low;
        beyond = value.sticky;
    } else if (dropped < 64) {
        kept = value.high >> dropped;
        rest = value.high << (64 - dropped);
    } else if (dropped == 64) {
        rest = value.high;
    }
    // Branch-free, as the rounding direction is as good as random.
    const std::uint64_t half = rest >> 63;
    beyond |= (rest << 1) != 0;
    const std::uint64_t increment = half & (beyond | (kept & 1));
    kept += increment;
    const bool carried_out =
        precision == 64 ? increment != 0 && kept == 0 : (kept >> precision) != 0;
    if (carried_out) {
        return {std::uint64_t{1} << (precision - 1), lsb_exponent + 1};
    }
    return {kept, lsb_exponent};
}

template <int kPrecision>
inline Rounded Round(const Exact& value, int min_lsb_exponent) {
    static_assert(kPrecision > 0 && kPrecision <= 64);
    const int full_precision_lsb = value.exponent + 128 - kPrecision;
    if (full_precision_lsb >= min_lsb_exponent) [[likely]] {
        return RoundDropping(value, 64 - kPrecision, kPrecision, full_precision_lsb);
    }
    return RoundDropping(value, min_lsb_exponent - value.exponent - 64, kPrecision,
                         min_lsb_exponent);
}

}  // namespace extended_detail

// A base-2 floating value with a 64-bit significand and the exponent range of the IEEE 754
// extended format (the 80-bit layout of x86), computed in integer arithmetic only. So every
// platform and compiler gives the same bits, whatever native floating types it has, and no
// process-wide floating-point state is read or changed. Everything is defined in this header
// so that divisions and multiplications by constants compile to cheap instructions.
//
// Each operation computes its exact result and rounds it once to 64 significant bits, to
// nearest with ties to even (guard and sticky bits kept). Faults throw:
//   - division of a non-zero value by zero: EZeroDivide;
//   - 0 / 0, and a conversion whose result does not exist (an integer beyond 64 bits, a double
//     that is infinite or not a number): EInvalidOp;
//   - a result beyond the largest finite value of the receiving format: EOverflow.
// Results below the normal range lose precision gradually and silently, as denormals do;
// inexact results never throw. There are no infinities and no values that are not a number.
class Extended {
public:
    // Positive zero.
    constexpr Extended() = default;

    // The value of the 80-bit layout with the given fields: (-1)^negative · significand ·
    // 2^(biased_exponent - 16383 - 63). The significand includes its leading bit. The biased
    // exponent 0x7FFF, infinities and values that are not a number there, gives EInvalidOp.
    //   FromBits(false, 0x4000, 0xA28F5C28F5C28F5C) -> 2.54 less about 3.5e-20
    static Extended FromBits(bool negative, std::uint16_t biased_exponent,
                             std::uint64_t significand);

    // Exact: every 64-bit integer and every double fits a 64-bit significand.
    static Extended FromInteger(std::int64_t value);
    static Extended FromDouble(double value);  // Infinity or not a number: EInvalidOp.

    // Rounded to 53 bits, to nearest with ties to even; denormal where the value is that small.
    double ToDouble() const;

    // The nearest whole number, ties to even: 12.5 -> 12, 13.5 -> 14, -12.5 -> -12.
    // EInvalidOp where it does not fit a signed 64-bit integer.
    std::int64_t RoundToInteger() const;

    friend Extended operator*(const Extended& a, const Extended& b);
    // The same as multiplying by FromInteger(factor), with less work.
    friend Extended operator*(const Extended& a, std::int32_t factor);

    // Division by a whole number, as every divisor of the print calculations is one:
    // the same as dividing by FromInteger(divisor).
    friend Extended operator/(const Extended& dividend, std::int32_t divisor);

    bool IsNegative() const { return negative_; }
    bool IsZero() const { return significand_ == 0; }
    // Value = significand · 2^exponent; the significand's top bit is set unless it is zero.
    std::uint64_t Significand() const { return significand_; }
    std::int32_t Exponent() const { return exponent_; }

    friend bool operator==(const Extended&, const Extended&) = default;

private:
    // significand · 2^lsb_exponent, normalized; EOverflow beyond the format's range.
    Extended(bool negative, std::int32_t lsb_exponent, std::uint64_t significand);

    bool negative_ = false;
    std::int32_t exponent_ = 0;
    std::uint64_t significand_ = 0;
};

inline Extended::Extended(bool negative, std::int32_t lsb_exponent, std::uint64_t significand)
    : negative_(negative) {
    using namespace extended_detail;
    if (significand == 0) {
        return;
    }
    const int shift = (significand >> 63) != 0 ? 0 : std::countl_zero(significand);
    if (lsb_exponent - shift > kExtendedMaxExponent) {
        throw EOverflow();
    }
    significand_ = significand << shift;
    exponent_ = lsb_exponent - shift;
}

inline Extended Extended::FromBits(bool negative, std::uint16_t biased_exponent,
                                   std::uint64_t significand) {
    using namespace extended_detail;
    if (biased_exponent == 0x7FFF) {
        throw EInvalidOp();  // The layout's infinities and values that are not a number.
    }
    // A denormal's biased exponent 0 stands for the same scale as 1.
    const int lsb_exponent =
        std::max<int>(biased_exponent, 1) - kExtendedBias - (kExtendedBits - 1);
    return Extended(negative, lsb_exponent, significand);
}

inline Extended Extended::FromInteger(std::int64_t value) {
    // The magnitude in unsigned arithmetic, so the most negative value needs no special case.
    const auto bits = static_cast<std::uint64_t>(value);
    return Extended(value < 0, 0, value < 0 ? 0 - bits : bits);
}

inline Extended Extended::FromDouble(double value) {
    using namespace extended_detail;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> (kDoubleBits - 1)) & 0x7FF);
    const std::uint64_t fraction = bits & kDoubleFractionMask;
    if (biased == 0x7FF) {
        throw EInvalidOp();  // Infinity or not a number.
    }
    const std::uint64_t significand =
        biased == 0 ? fraction : fraction | (std::uint64_t{1} << (kDoubleBits - 1));
    return Extended(negative, std::max(biased, 1) - kDoubleBias - (kDoubleBits - 1), significand);
}

inline double Extended::ToDouble() const {
    using namespace extended_detail;
    std::uint64_t bits = negative_ ? std::uint64_t{1} << 63 : 0;
    if (significand_ != 0) {
        const Rounded r =
            Round<kDoubleBits>({significand_, 0, false, exponent_ - 64}, kDoubleMinLsbExponent);
        const bool normal = (r.significand >> (kDoubleBits - 1)) != 0;
        const std::uint64_t biased =
            normal ? static_cast<std::uint64_t>(r.exponent - kDoubleMinLsbExponent + 1) : 0;
        if (biased > kDoubleMaxBiasedExponent) {
            throw EOverflow();
        }
        bits |= (biased << (kDoubleBits - 1)) | (r.significand & kDoubleFractionMask);
    }
    return std::bit_cast<double>(bits);
}

inline std::int64_t Extended::RoundToInteger() const {
    using namespace extended_detail;
    if (significand_ == 0) {
        return 0;
    }
    const Rounded r = Round<kExtendedBits>({significand_, 0, false, exponent_ - 64}, 0);
    // r.significand · 2^r.exponent must lie in [-2^63, 2^63 - 1].
    constexpr std::uint64_t kMostNegativeMagnitude = std::uint64_t{1} << 63;
    const bool fits = r.significand == 0 ||
                      (r.exponent == 0 && (r.significand < kMostNegativeMagnitude ||
                                           (negative_ && r.significand == kMostNegativeMagnitude)));
    if (!fits) {
        throw EInvalidOp();
    }
    return static_cast<std::int64_t>(negative_ ? 0 - r.significand : r.significand);
}

inline Extended operator*(const Extended& a, const Extended& b) {
    using namespace extended_detail;
    const bool negative = a.negative_ != b.negative_;
    if (a.significand_ == 0 || b.significand_ == 0) {
        return Extended(negative, 0, 0);
    }
    const Exact product = MultiplyFull(a.significand_, b.significand_, a.exponent_ + b.exponent_);
    const Rounded r = Round<kExtendedBits>(product, kExtendedMinLsbExponent);
    return Extended(negative, r.exponent, r.significand);
}

inline Extended operator*(const Extended& a, std::int32_t factor) {
    using namespace extended_detail;
    const bool negative = a.negative_ != (factor < 0);
    if (a.significand_ == 0 || factor == 0) {
        return Extended(negative, 0, 0);
    }
    // Two partial products of at most 64 bits each: the factor has at most 32 bits.
    const auto factor_bits = static_cast<std::uint32_t>(factor);
    const std::uint64_t magnitude = factor < 0 ? 0u - factor_bits : factor_bits;
    const std::uint64_t high_product = (a.significand_ >> 32) * magnitude;
    const std::uint64_t low_product = (a.significand_ & 0xFFFF'FFFF) * magnitude;
    // product = high_product · 2^32 + low_product, of 64 to 96 bits; normalize it.
    const std::uint64_t top = high_product + (low_product >> 32);  // cannot overflow
    const int shift = std::countl_zero(top);                       // at most 31
    const std::uint64_t bottom = low_product << 32;
    const Exact product{(top << shift) | (bottom >> 1 >> (63 - shift)), bottom << shift, false,
                        a.exponent_ - 32 - shift};
    const Rounded r = Round<kExtendedBits>(product, kExtendedMinLsbExponent);
    return Extended(negative, r.exponent, r.significand);
}

inline Extended operator/(const Extended& dividend, std::int32_t divisor) {
    using namespace extended_detail;
    const bool negative = dividend.negative_ != (divisor < 0);
    if (divisor == 0) {
        if (dividend.significand_ == 0) {
            throw EInvalidOp();
        }
        throw EZeroDivide();
    }
    if (dividend.significand_ == 0) {
        return Extended(negative, 0, 0);
    }
    // Long division in two steps of one hardware division each. The divisor has at most 32
    // bits and the dividend's significand 64 with the top one set, so the quotient has at
    // least 65 bits: enough for the bit that decides the rounding. Any remainder left over
    // is the sticky bit.
    const auto divisor_bits = static_cast<std::uint32_t>(divisor);
    const std::uint64_t magnitude = divisor < 0 ? 0u - divisor_bits : divisor_bits;
    const std::uint64_t high_quotient = dividend.significand_ / magnitude;
    const std::uint64_t high_remainder = dividend.significand_ % magnitude;
    const std::uint64_t low_quotient = (high_remainder << 32) / magnitude;
    const std::uint64_t low_remainder = (high_remainder << 32) % magnitude;
    // The quotient is high_quotient · 2^32 + low_quotient, of 65 to 96 bits; normalize it.
    const int shift = std::countl_zero(high_quotient);  // at most 31
    const Exact quotient{(high_quotient << shift) | (low_quotient << shift >> 32),
                         low_quotient << (shift + 32), low_remainder != 0,
                         dividend.exponent_ - 64 - shift};
    const Rounded r = Round<kExtendedBits>(quotient, kExtendedMinLsbExponent);
    return Extended(negative, r.exponent, r.significand);
}

}  // namespace calc
