// TIFF and the camera raw formats built on it:
//   TIFF     TIFF Revision 6.0: Section 2 (the header, the directories and their entries),
//            Section 8 (NewSubfileType, ImageWidth, ImageLength), and Technical Note 1
//            (SubIFDs); BigTIFF, its form with 64-bit offsets (version 43, 8-byte counts and
//            offsets, and the types LONG8 and IFD8), as libtiff defines it
//   DNG      DNG 1.x: the raw image's DefaultCropSize and DefaultScale
//   EXIF     CIPA DC-008 (Exif 2.3x), 4.6: PixelXDimension and PixelYDimension
//   CR2, NEF, ARW, PEF, ORF, RW2   their makers do not document them; read as exiftool
//            describes them
// Each format's size is in a directory of its own: the first full-resolution image for TIFF,
// NEF, ARW and PEF; the raw image's default crop for DNG; the EXIF dimensions for CR2; the
// first image for ORF; the sensor borders for RW2.

#include "photo/tiff.h"

#include <algorithm>
#include <deque>
#include <string>
#include <utility>

#include "photo/formats.h"

namespace photo::internal {
namespace {

constexpr std::uint16_t kMaxEntries = 1000;
constexpr int kMaxDirectories = 32;
constexpr int kMaxSubDirectoryDepth = 3;

// RW2's own tags, in its first directory.
enum Rw2Tag : std::uint16_t {
    kSensorWidth = 0x02,
    kSensorHeight = 0x03,
    kSensorTopBorder = 0x04,
    kSensorLeftBorder = 0x05,
    kSensorBottomBorder = 0x06,
    kSensorRightBorder = 0x07,
};

// What follows the byte order: 42 in TIFF, 43 in BigTIFF; the raws that are TIFF structures
// in all but this have their own.
enum Version : std::uint16_t {
    kTiffVersion = 42,
    kBigTiffVersion = 43,
    kOrfVersion = 0x4F52,        // "IIRO", "MMOR"
    kOrfVersionOfSome = 0x5352,  // "IIRS"
    kRw2Version = 0x55,          // "IIU\0"
};

// The numeric types of a directory's entries, by their numbers.
enum Type : std::uint16_t {
    kByte = 1,
    kShort = 3,
    kLong = 4,
    kRational = 5,
    kSignedByte = 6,
    kSignedShort = 8,
    kSignedLong = 9,
    kSignedRational = 10,
    kIfd = 13,
    kLong8 = 16,  // BigTIFF's
    kSignedLong8 = 17,
    kIfd8 = 18,
};

// The bytes of one value of each numeric type; 0 for any other type.
std::uint32_t ValueLength(std::uint16_t type) {
    switch (type) {
        case kByte:
        case kSignedByte:
            return 1;
        case kShort:
        case kSignedShort:
            return 2;
        case kLong:
        case kSignedLong:
        case kIfd:
            return 4;
        case kRational:
        case kSignedRational:
        case kLong8:
        case kSignedLong8:
        case kIfd8:
            return 8;
        default:
            return 0;
    }
}

// The next value of a numeric type, or none where it is negative.
std::optional<Fraction> NextValue(Fields& values, std::uint16_t type) {
    const auto top_bit = [](std::uint64_t value, int bits) { return value >> (bits - 1) != 0; };
    switch (type) {
        case kByte:
            return Fraction{values.U8(), 1};
        case kShort:
            return Fraction{values.U16(), 1};
        case kLong:
        case kIfd:
            return Fraction{values.U32(), 1};
        case kLong8:
        case kIfd8:
            return Fraction{values.U64(), 1};
        case kRational: {
            const std::uint32_t numerator = values.U32();
            return Fraction{numerator, values.U32()};
        }
        default:
            break;
    }
    Fraction value{0, 1};
    bool negative = false;
    switch (type) {
        case kSignedByte:
            value.numerator = values.U8();
            negative = top_bit(value.numerator, 8);
            break;
        case kSignedShort:
            value.numerator = values.U16();
            negative = top_bit(value.numerator, 16);
            break;
        case kSignedLong:
            value.numerator = values.U32();
            negative = top_bit(value.numerator, 32);
            break;
        case kSignedLong8:
            value.numerator = values.U64();
            negative = top_bit(value.numerator, 64);
            break;
        default:  // kSignedRational
            value.numerator = values.U32();
            value.denominator = values.U32();
            negative = top_bit(value.numerator, 32) || top_bit(value.denominator, 32);
            break;
    }
    return negative ? std::nullopt : std::optional(value);
}

// n x (a / b), rounded half up; none where b is 0, or where a part does not fit in 32 bits
// (BigTIFF's 64-bit numbers), so that both products fit.
std::optional<std::uint64_t> Scaled(Fraction size, Fraction scale) {
    constexpr std::uint64_t kLargestPart = 0xFFFFFFFF;
    if (size.denominator == 0 || scale.denominator == 0 ||
        std::max({size.numerator, size.denominator, scale.numerator, scale.denominator}) >
            kLargestPart) {
        return std::nullopt;
    }
    return RoundedQuotient(size.numerator * scale.numerator, size.denominator * scale.denominator);
}

// The value of a directory's entry `tag` that holds one value, as a fraction. An entry that
// holds some other number of values is broken, and counts as none.
Step<std::optional<Fraction>> ReadFraction(Input& in, const TiffStructure& tiff,
                                           const TiffDirectory& directory, std::uint16_t tag) {
    const TiffEntry* entry = directory.Find(tag);
    if (entry == nullptr || entry->count != 1) {
        co_return std::nullopt;
    }
    const std::vector<Fraction> values = co_await ReadTiffValues(in, tiff, *entry, 1);
    if (values.empty()) {
        co_return std::nullopt;
    }
    co_return values.front();
}

// An image of the structure: its directory, and what NewSubfileType says of it (0 where the
// directory does not say).
struct TiffImage {
    TiffDirectory directory;
    std::uint64_t subfile_type = 0;
};

// Not a reduced picture (a thumbnail, a preview) and no mask: a full-resolution image, or a
// page of several.
bool IsFullResolution(const TiffImage& image) {
    return (image.subfile_type & ~std::uint64_t{2}) == 0;
}

// The images of a structure in the order they are met: each directory, then the directories
// it names as its sub-images, then the next one. `Found` says when to stop looking.
class TiffImages {
public:
    TiffImages(Input& in, const TiffStructure& tiff, std::uint64_t first) : in_(in), tiff_(tiff) {
        waiting_.push_back({first, 0});
    }

    // The next image, or none after the last.
    Step<std::optional<TiffImage>> Next() {
        if (waiting_.empty()) {
            co_return std::nullopt;
        }
        const std::uint64_t offset = waiting_.front().first;
        const int depth = waiting_.front().second;
        waiting_.pop_front();
        if (std::find(seen_.begin(), seen_.end(), offset) != seen_.end()) {
            in_.NotAPhoto("TIFF: a directory that names itself, at " + std::to_string(offset));
        }
        if (seen_.size() >= kMaxDirectories) {
            in_.NotAPhoto("TIFF: more than " + std::to_string(kMaxDirectories) + " directories");
        }
        seen_.push_back(offset);
        TiffImage image;
        image.directory = co_await ReadTiffDirectory(in_, tiff_, offset);
        const std::optional<std::uint64_t> subfile_type =
            co_await ReadTiffNumber(in_, tiff_, image.directory, kNewSubfileType);
        image.subfile_type = subfile_type.value_or(0);
        std::vector<std::pair<std::uint64_t, int>> after;
        const TiffEntry* subs = image.directory.Find(kSubDirectories);
        if (subs != nullptr && depth < kMaxSubDirectoryDepth) {
            const std::vector<Fraction> offsets = co_await ReadTiffValues(in_, tiff_, *subs, 8);
            for (const Fraction& sub : offsets) {
                after.push_back({sub.numerator, depth + 1});
            }
        }
        if (image.directory.next != 0) {
            after.push_back({image.directory.next, depth});
        }
        waiting_.insert(waiting_.begin(), after.begin(), after.end());
        co_return image;
    }

private:
    Input& in_;
    const TiffStructure& tiff_;
    std::deque<std::pair<std::uint64_t, int>> waiting_;  // offset, depth
    std::vector<std::uint64_t> seen_;
};

// TIFF, NEF, ARW, PEF and the rest of the family: the first full-resolution image.
Step<Extent> ReadFirstFullImage(Input& in, const TiffStructure& tiff, std::uint64_t first) {
    TiffImages images(in, tiff, first);
    for (;;) {
        const std::optional<TiffImage> image = co_await images.Next();
        if (!image) {
            break;
        }
        if (IsFullResolution(*image)) {
            const std::optional<Extent> size =
                co_await ReadTiffImageSize(in, tiff, image->directory);
            if (size) {
                co_return *size;
            }
        }
    }
    in.NotAPhoto("TIFF: no full-resolution image");
}

// DNG: the raw image (NewSubfileType 0) as it is to be shown, its default crop times its
// default scale; its whole size where it names no crop.
Step<Extent> ReadDng(Input& in, const TiffStructure& tiff, std::uint64_t first) {
    TiffImages images(in, tiff, first);
    for (;;) {
        const std::optional<TiffImage> image = co_await images.Next();
        if (!image) {
            break;
        }
        if (image->subfile_type != 0) {
            continue;
        }
        const TiffDirectory& raw = image->directory;
        const TiffEntry* crop_entry = raw.Find(kDefaultCropSize);
        if (crop_entry == nullptr) {
            const std::optional<Extent> size = co_await ReadTiffImageSize(in, tiff, raw);
            if (!size) {
                in.NotAPhoto("DNG: a raw image without its size");
            }
            co_return *size;
        }
        const std::vector<Fraction> crop = co_await ReadTiffValues(in, tiff, *crop_entry, 2);
        std::vector<Fraction> scale{{1, 1}, {1, 1}};
        if (const TiffEntry* scale_entry = raw.Find(kDefaultScale)) {
            scale = co_await ReadTiffValues(in, tiff, *scale_entry, 2);
        }
        if (crop_entry->count != 2 || crop.size() != 2 || scale.size() != 2) {
            in.NotAPhoto("DNG: a default crop or scale that is not two values");
        }
        const auto width = Scaled(crop[0], scale[0]);
        const auto height = Scaled(crop[1], scale[1]);
        if (!width || !height) {
            in.NotAPhoto("DNG: a default crop or scale divided by 0, or beyond 32 bits");
        }
        co_return Extent{*width, *height};
    }
    in.NotAPhoto("DNG: no raw image");
}

// CR2: the EXIF directory's PixelXDimension and PixelYDimension; else the size of the raw
// image, the fourth directory.
Step<Extent> ReadCr2(Input& in, const TiffStructure& tiff, const TiffDirectory& first) {
    const std::optional<std::uint64_t> exif =
        co_await ReadTiffNumber(in, tiff, first, kExifDirectory);
    if (exif) {
        const TiffDirectory directory = co_await ReadTiffDirectory(in, tiff, *exif);
        const auto width = co_await ReadTiffNumber(in, tiff, directory, kPixelXDimension);
        const auto height = co_await ReadTiffNumber(in, tiff, directory, kPixelYDimension);
        if (width && height) {
            co_return Extent{*width, *height};
        }
    }
    TiffDirectory directory = first;
    for (int index = 1; index <= 3; ++index) {
        if (directory.next == 0) {
            in.NotAPhoto("CR2: neither EXIF dimensions nor a raw image");
        }
        directory = co_await ReadTiffDirectory(in, tiff, directory.next);
    }
    const std::optional<Extent> size = co_await ReadTiffImageSize(in, tiff, directory);
    if (!size) {
        in.NotAPhoto("CR2: neither EXIF dimensions nor the raw image's size");
    }
    co_return *size;
}

// RW2: the picture within the sensor's borders; else the whole sensor.
Step<Extent> ReadRw2(Input& in, const TiffStructure& tiff, const TiffDirectory& first) {
    const auto top = co_await ReadTiffNumber(in, tiff, first, kSensorTopBorder);
    const auto left = co_await ReadTiffNumber(in, tiff, first, kSensorLeftBorder);
    const auto bottom = co_await ReadTiffNumber(in, tiff, first, kSensorBottomBorder);
    const auto right = co_await ReadTiffNumber(in, tiff, first, kSensorRightBorder);
    if (top && left && bottom && right) {
        if (*right <= *left || *bottom <= *top) {
            in.InvalidSize("RW2: sensor borders that enclose nothing");
        }
        co_return Extent{*right - *left, *bottom - *top};
    }
    const auto width = co_await ReadTiffNumber(in, tiff, first, kSensorWidth);
    const auto height = co_await ReadTiffNumber(in, tiff, first, kSensorHeight);
    if (!width || !height) {
        in.NotAPhoto("RW2: no sensor size");
    }
    co_return Extent{*width, *height};
}

}  // namespace

Fields TiffStructure::FieldsOf(const Input& in, Bytes bytes, std::string_view structure,
                               std::uint64_t offset) const {
    return Fields(in, bytes, structure, offset,
                  big_endian ? ByteOrder::kBigEndian : ByteOrder::kLittleEndian);
}

std::uint64_t TiffStructure::Offset(Fields& fields) const {
    return big_tiff ? fields.U64() : fields.U32();
}

std::optional<std::uint64_t> TiffStructure::Place(std::uint64_t offset,
                                                  std::uint64_t length) const {
    if (end < start || !RoomFor(offset, end - start, length)) {
        return std::nullopt;
    }
    return start + offset;
}

const TiffEntry* TiffDirectory::Find(std::uint16_t tag) const {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [tag](const TiffEntry& entry) { return entry.tag == tag; });
    return found == entries.end() ? nullptr : &*found;
}

Step<TiffDirectory> ReadTiffDirectory(Input& in, const TiffStructure& tiff, std::uint64_t offset) {
    in.CountStep();
    // The number of entries: 2 bytes, 8 in BigTIFF; each entry's count and value take as
    // many bytes as an offset.
    const std::uint32_t count_length = tiff.big_tiff ? 8 : 2;
    const std::uint32_t entry_length = 4 + 2 * tiff.OffsetLength();
    const std::optional<std::uint64_t> at = tiff.Place(offset, count_length);
    Bytes count_bytes;
    if (at) {
        count_bytes = co_await in.Read(*at, count_length);
    }
    if (!at || offset < tiff.HeaderLength()) {
        in.NotAPhoto("TIFF: no directory at " + std::to_string(offset));
    }
    Fields count_field = tiff.FieldsOf(in, count_bytes, "TIFF: a directory", *at);
    const std::uint64_t count = tiff.big_tiff ? count_field.U64() : count_field.U16();
    if (count == 0 || count > kMaxEntries) {
        in.NotAPhoto("TIFF: a directory of " + std::to_string(count) + " entries at " +
                     std::to_string(offset));
    }
    const auto length = static_cast<std::uint32_t>(count) * entry_length;
    const Bytes body_bytes = co_await in.Read(*at + count_length, length + tiff.OffsetLength());
    if (!tiff.Place(offset + count_length, length)) {
        in.NotAPhoto("TIFF: a directory cut off at " + std::to_string(offset));
    }
    Fields body = tiff.FieldsOf(in, body_bytes, "TIFF: a directory", *at + count_length);
    TiffDirectory directory{offset, {}, 0};
    directory.entries.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t index = 0; index < count; ++index) {
        const std::uint16_t tag = body.U16();
        const std::uint16_t type = body.U16();
        TiffEntry entry{tag, type, tiff.Offset(body), {}};
        const Bytes value = body.Take(tiff.OffsetLength());
        std::copy(value.begin(), value.end(), entry.value.begin());
        directory.entries.push_back(entry);
    }
    // The offset of the next directory, where the file still holds it.
    if (body.Has(tiff.OffsetLength())) {
        directory.next = tiff.Offset(body);
    }
    co_return directory;
}

Step<std::vector<Fraction>> ReadTiffValues(Input& in, const TiffStructure& tiff,
                                           const TiffEntry& entry, std::uint32_t at_most) {
    const std::uint32_t value_length = ValueLength(entry.type);
    const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(entry.count, at_most));
    std::vector<Fraction> values;
    if (value_length == 0 || count == 0) {
        co_return values;
    }
    const std::uint32_t length = value_length * count;
    Bytes bytes(entry.value.data(), tiff.OffsetLength());
    std::uint64_t place = 0;  // unknown where the values stand within their entry
    // The values lie elsewhere where they do not all fit in the entry.
    if (entry.count > tiff.OffsetLength() / value_length) {
        Fields offset = tiff.FieldsOf(in, bytes, "TIFF: an entry", 0);
        const std::optional<std::uint64_t> at = tiff.Place(tiff.Offset(offset), length);
        if (!at) {
            in.NotAPhoto("TIFF: the values of tag " + std::to_string(entry.tag) + " cut off");
        }
        bytes = co_await in.Read(*at, length);
        place = *at;
    }
    Fields fields = tiff.FieldsOf(in, bytes, "TIFF: the values of an entry", place);
    for (std::uint32_t index = 0; index < count; ++index) {
        if (const auto value = NextValue(fields, entry.type)) {
            values.push_back(*value);
        }
    }
    co_return values;
}

Step<std::optional<std::uint64_t>> ReadTiffNumber(Input& in, const TiffStructure& tiff,
                                                  const TiffDirectory& directory,
                                                  std::uint16_t tag) {
    const std::optional<Fraction> value = co_await ReadFraction(in, tiff, directory, tag);
    if (!value || value->denominator != 1) {
        co_return std::nullopt;
    }
    co_return value->numerator;
}

Step<std::optional<Extent>> ReadTiffImageSize(Input& in, const TiffStructure& tiff,
                                              const TiffDirectory& directory) {
    const auto width = co_await ReadTiffNumber(in, tiff, directory, kImageWidth);
    const auto length = co_await ReadTiffNumber(in, tiff, directory, kImageLength);
    if (!width || !length) {
        co_return std::nullopt;
    }
    co_return Extent{*width, *length};
}

std::optional<std::uint32_t> TiffHeader(const Input& in, Bytes header, TiffStructure& tiff) {
    if (!IsTiff(header)) {
        return std::nullopt;
    }
    tiff.big_endian = HasAt(header, 0, "MM");
    Fields fields = tiff.FieldsOf(in, header, "TIFF: the header", tiff.start);
    fields.Skip(2);
    if (fields.U16() != kTiffVersion) {
        return std::nullopt;
    }
    return fields.U32();
}

// BigTIFF's header after the byte order and 43: the size of an offset (8), 0, and the first
// directory's offset in 8 bytes.
std::optional<std::uint64_t> BigTiffFirstOffset(Fields& header) {
    const std::uint16_t offset_length = header.U16();
    const std::uint16_t zero = header.U16();
    if (offset_length != 8 || zero != 0) {
        return std::nullopt;
    }
    return header.U64();
}

bool IsTiff(Bytes start) {
    return HasAt(start, 0, "II") || HasAt(start, 0, "MM");
}

Step<Extent> ReadTiff(Input& in) {
    const Bytes bytes = co_await in.Read(0, 16);
    TiffStructure tiff{0, in.Size(), HasAt(bytes, 0, "MM")};
    Fields header = tiff.FieldsOf(in, bytes, "TIFF: the header", 0);
    header.Skip(2);
    const std::uint16_t version = header.U16();
    const bool cr2 = version == kTiffVersion && HasAt(bytes, 8, "CR");
    // ORF and RW2 have a TIFF directory after their own version.
    const bool orf = version == kOrfVersion || version == kOrfVersionOfSome;
    const bool rw2 = version == kRw2Version && !tiff.big_endian;
    tiff.big_tiff = version == kBigTiffVersion;
    std::uint64_t first_offset = 0;
    if (tiff.big_tiff) {
        const std::optional<std::uint64_t> first = BigTiffFirstOffset(header);
        if (!first) {
            in.NotAPhoto("BigTIFF: a header of offsets of another size");
        }
        first_offset = *first;
    } else if (version != kTiffVersion && !orf && !rw2) {
        in.NotAPhoto("TIFF: the kind " + std::to_string(version) + " of TIFF structure");
    } else {
        first_offset = header.U32();
    }
    const TiffDirectory first = co_await ReadTiffDirectory(in, tiff, first_offset);
    if (rw2) {
        co_return co_await ReadRw2(in, tiff, first);
    }
    if (orf) {
        const std::optional<Extent> size = co_await ReadTiffImageSize(in, tiff, first);
        if (!size) {
            in.NotAPhoto("ORF: no image size in the first directory");
        }
        co_return *size;
    }
    if (cr2) {
        co_return co_await ReadCr2(in, tiff, first);
    }
    if (first.Find(kDngVersion) != nullptr) {
        co_return co_await ReadDng(in, tiff, first_offset);
    }
    co_return co_await ReadFirstFullImage(in, tiff, first_offset);
}

}  // namespace photo::internal
