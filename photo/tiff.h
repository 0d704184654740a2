#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "photo/input.h"
#include "photo/step.h"

// The directories of a TIFF structure, for the formats built on it (TIFF and most camera raw
// formats) and those that hold one (CR3's metadata boxes).
namespace photo::internal {

// Where a TIFF structure lies in the file, its byte order, and whether it is a BigTIFF one,
// whose offsets, counts and directory sizes have 64 bits. Offsets within it count from its
// header.
struct TiffStructure {
    std::uint64_t start = 0;
    std::uint64_t end = 0;  // where the bytes it may point to end
    bool big_endian = false;
    bool big_tiff = false;

    std::uint16_t U16(Bytes bytes, std::size_t at) const;
    std::uint32_t U32(Bytes bytes, std::size_t at) const;
    std::uint64_t U64(Bytes bytes, std::size_t at) const;
    // An offset or an entry's count: 4 bytes, 8 in BigTIFF.
    std::uint64_t Offset(Bytes bytes, std::size_t at) const;
    std::uint32_t OffsetLength() const { return big_tiff ? 8 : 4; }
    // The header's length, before which no directory can lie.
    std::uint32_t HeaderLength() const { return big_tiff ? 16 : 8; }
    // Where in the file `length` bytes at `offset` of the structure lie; none where they do
    // not all lie within it.
    std::optional<std::uint64_t> Place(std::uint64_t offset, std::uint64_t length) const;
};

struct TiffEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint64_t count;
    // The value itself where it fits (in 4 bytes, 8 in BigTIFF), else its offset.
    std::array<std::uint8_t, 8> value;
};

struct TiffDirectory {
    std::uint64_t offset = 0;
    std::vector<TiffEntry> entries;
    std::uint64_t next = 0;  // 0: the last

    const TiffEntry* Find(std::uint16_t tag) const;
};

// A number in a directory, a fraction where the field is a RATIONAL.
struct Fraction {
    std::uint64_t numerator;
    std::uint64_t denominator;
};

// The directory at `offset`, with at most 1000 entries.
Step<TiffDirectory> ReadTiffDirectory(Input& in, const TiffStructure& tiff, std::uint64_t offset);

// The first `at_most` values of an entry of a numeric type (BYTE, SHORT, LONG, RATIONAL, IFD,
// and BigTIFF's LONG8 and IFD8; SBYTE, SSHORT, SLONG, SRATIONAL and SLONG8 where they are not
// negative); none for any other type.
Step<std::vector<Fraction>> ReadTiffValues(Input& in, const TiffStructure& tiff,
                                           const TiffEntry& entry, std::uint32_t at_most);

// The value of the entry `tag` of a directory, as a whole number; none where it has no such
// entry, or one of another number of values than one, or no whole number.
Step<std::optional<std::uint64_t>> ReadTiffNumber(Input& in, const TiffStructure& tiff,
                                                  const TiffDirectory& directory,
                                                  std::uint16_t tag);

// The width and the length of a directory's image (ImageWidth, ImageLength), where it has both.
Step<std::optional<Extent>> ReadTiffImageSize(Input& in, const TiffStructure& tiff,
                                              const TiffDirectory& directory);

// The TIFF structure at `start` (byte order, 42, the first directory), ending at `end`: its
// first directory's offset.
std::optional<std::uint32_t> TiffHeader(Bytes header, TiffStructure& tiff);

}  // namespace photo::internal
