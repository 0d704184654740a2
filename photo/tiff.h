#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "photo/fields.h"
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

    // The fields of `bytes` of the structure, at `offset` in the file, in its byte order.
    Fields FieldsOf(const Input& in, Bytes bytes, std::string_view structure,
                    std::uint64_t offset) const;
    // An offset or an entry's count: 4 bytes, 8 in BigTIFF.
    std::uint64_t Offset(Fields& fields) const;
    std::uint32_t OffsetLength() const { return big_tiff ? 8 : 4; }
    // The header's length, before which no directory can lie.
    std::uint32_t HeaderLength() const { return big_tiff ? 16 : 8; }
    // Where in the file `length` bytes at `offset` of the structure lie; none where they do
    // not all lie within it.
    std::optional<std::uint64_t> Place(std::uint64_t offset, std::uint64_t length) const;
};

// The tags of TIFF 6.0 (Section 8, and its Technical Note 1 for sub-directories), of EXIF
// (CIPA DC-008, 4.6: the EXIF directory and its pixel dimensions) and of DNG (its Chapter 4)
// that sizes are read from.
enum TiffTag : std::uint16_t {
    kNewSubfileType = 0xFE,
    kImageWidth = 0x100,
    kImageLength = 0x101,
    kSubDirectories = 0x14A,
    kExifDirectory = 0x8769,
    kPixelXDimension = 0xA002,
    kPixelYDimension = 0xA003,
    kDngVersion = 0xC612,
    kDefaultScale = 0xC61E,
    kDefaultCropSize = 0xC620,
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

// The TIFF structure whose header is `header` (byte order, 42, the first directory), with
// `tiff`'s start and end: its byte order into `tiff`, and its first directory's offset; none
// where it is no TIFF header.
std::optional<std::uint32_t> TiffHeader(const Input& in, Bytes header, TiffStructure& tiff);

}  // namespace photo::internal
