/*
 * Reads numbers, text and raw bytes in sequence from one structure's bytes. These reads go through
 * Next, which checks the length, reports a structure that is cut off and moves the position;
 * Number then builds values in the structure's byte order.
 */
#include "photo/fields.h"

#include <algorithm>
#include <string>

namespace photo::internal {

std::uint8_t Fields::U8() {
    return static_cast<std::uint8_t>(Number(1));
}

std::uint16_t Fields::U16() {
    return static_cast<std::uint16_t>(Number(2));
}

std::uint32_t Fields::U24() {
    return static_cast<std::uint32_t>(Number(3));
}

std::uint32_t Fields::U32() {
    return static_cast<std::uint32_t>(Number(4));
}

std::uint64_t Fields::U64() {
    return Number(8);
}

Bytes Fields::Take(std::size_t length) {
    return Next(length);
}

// The view shares the structure's bytes and may contain NULs.
std::string_view Fields::Text(std::size_t length) {
    const Bytes bytes = Next(length);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void Fields::Skip(std::size_t length) {
    Next(length);
}

// `at` counts from the structure's start; the position does not move, and too few bytes give
// false, not a refusal.
bool Fields::HoldsAt(std::size_t at, std::string_view text) const {
    return HasAt(bytes_, at, text);
}

Bytes Fields::Next(std::size_t length) {
    // Must come before subspan, which requires the range to fit.
    if (!Has(length)) {
        in_.NotAPhoto(std::string(structure_) + " cut off at " + std::to_string(Offset()));
    }
    const Bytes next = bytes_.subspan(position_, length);
    position_ += length;
    return next;
}

// At most 8 bytes fit. Big-endian 01 2C gives 300; little-endian stores it as 2C 01, hence the
// walk from the back.
std::uint64_t Fields::Number(std::size_t length) {
    const Bytes bytes = Next(length);
    std::uint64_t value = 0;
    if (order_ == ByteOrder::kBigEndian) {
        for (const std::uint8_t byte : bytes) {
            value = value << 8 | byte;
        }
    } else {
        for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
            value = value << 8 | *byte;
        }
    }
    return value;
}

bool HasAt(Bytes bytes, std::size_t at, std::string_view text) {
    // The first test keeps the unsigned subtraction from wrapping; the cast lets bytes above 0x7F
    // match where char is signed.
    return at <= bytes.size() && bytes.size() - at >= text.size() &&
           std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace photo::internal
