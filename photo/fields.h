#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "photo/input.h"

namespace photo::internal {

enum class ByteOrder { kBigEndian, kLittleEndian };

// The fields of one structure of a file (a header, a segment, a box, a directory), read in
// turn from its bytes. A field that its bytes do not hold refuses the file as no photo that can
// be read, naming the structure and the field's offset in the file for the diagnostics. Every
// read is checked here, so that no reader can forget a check.
//
//   Fields header(in, co_await in.Read(8, 16), "PNG: the image header", 8);
//   const std::uint32_t length = header.U32();  // refuses the file where it is cut off
class Fields {
public:
    Fields(const Input& in, Bytes bytes, std::string_view structure, std::uint64_t offset,
           ByteOrder order = ByteOrder::kBigEndian)
        : in_(in), bytes_(bytes), structure_(structure), offset_(offset), order_(order) {}

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U24();
    std::uint32_t U32();
    std::uint64_t U64();
    // The next `length` bytes, as bytes or as text.
    Bytes Take(std::size_t length);
    std::string_view Text(std::size_t length);
    void Skip(std::size_t length);

    // Whether `length` more bytes follow: for the fields that a structure may leave out.
    bool Has(std::size_t length) const { return bytes_.size() - position_ >= length; }
    // Whether the bytes at `at` (from the structure's start) are `text`; reads nothing.
    bool HoldsAt(std::size_t at, std::string_view text) const;
    // Where the next field starts, in the file.
    std::uint64_t Offset() const { return offset_ + position_; }

private:
    // The next `length` bytes, which the structure must hold.
    Bytes Next(std::size_t length);
    std::uint64_t Number(std::size_t length);

    const Input& in_;
    Bytes bytes_;
    std::string_view structure_;
    std::uint64_t offset_;
    ByteOrder order_;
    std::size_t position_ = 0;
};

// Whether the bytes at `at` are `text`, where the bytes reach so far: for telling a format by
// its signature.
bool HasAt(Bytes bytes, std::size_t at, std::string_view text);

}  // namespace photo::internal
