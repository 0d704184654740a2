// TIFF and the camera raw formats built on it. Each format's size is in a directory of its
// own: the first full-resolution image for TIFF, NEF, ARW and PEF; the raw image's default
// crop for DNG; the EXIF dimensions for CR2; the first image for ORF; the sensor borders for
// RW2. BigTIFF, the form of TIFF with 64-bit offsets that large scans and panoramas take, is
// read as TIFF is.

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

// The tags that the sizes are read from.
enum Tag : std::uint16_t {
    kSensorWidth = 0x02,  // RW2's own tags in its first directory
    kSensorHeight = 0x03,
    kSensorTopBorder = 0x04,
    kSensorLeftBorder = 0x05,
    kSensorBottomBorder = 0x06,
    kSensorRightBorder = 0x07,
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

// The value at `at` of a numeric type, or none where it is negative.
std::optional<Fraction> ValueAt(const TiffStructure& tiff, Bytes bytes, std::size_t at,
                                std::uint16_t type) {
    const auto top_bit = [](std::uint64_t value, int bits) { return value >> (bits - 1) != 0; };
    switch (type) {
        case kByte:
            return Fraction{bytes[at], 1};
        case kShort:
            return Fraction{tiff.U16(bytes, at), 1};
        case kLong:
        case kIfd:
            return Fraction{tiff.U32(bytes, at), 1};
        case kLong8:
        case kIfd8:
            return Fraction{tiff.U64(bytes, at), 1};
        case kRational:
            return Fraction{tiff.U32(bytes, at), tiff.U32(bytes, at + 4)};
        default:
            break;
    }
    Fraction value{0, 1};
    bool negative = false;
    switch (type) {
        case kSignedByte:
            value.numerator = bytes[at];
            negative = top_bit(value.numerator, 8);
            break;
        case kSignedShort:
            value.numerator = tiff.U16(bytes, at);
            negative = top_bit(value.numerator, 16);
            break;
        case kSignedLong:
            value.numerator = tiff.U32(bytes, at);
            negative = top_bit(value.numerator, 32);
            break;
        case kSignedLong8:
            value.numerator = tiff.U64(bytes, at);
            negative = top_bit(value.numerator, 64);
            break;
        default:  // kSignedRational
            value = {tiff.U32(bytes, at), tiff.U32(bytes, at + 4)};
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

std::uint16_t TiffStructure::U16(Bytes bytes, std::size_t at) const {
    return big_endian ? BigEndian16(bytes, at) : LittleEndian16(bytes, at);
}

std::uint32_t TiffStructure::U32(Bytes bytes, std::size_t at) const {
    return big_endian ? BigEndian32(bytes, at) : LittleEndian32(bytes, at);
}

std::uint64_t TiffStructure::U64(Bytes bytes, std::size_t at) const {
    return big_endian ? BigEndian64(bytes, at) : LittleEndian64(bytes, at);
}

std::uint64_t TiffStructure::Offset(Bytes bytes, std::size_t at) const {
    return big_tiff ? U64(bytes, at) : U32(bytes, at);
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
    if (offset < tiff.HeaderLength() || count_bytes.size() < count_length) {
        in.NotAPhoto("TIFF: no directory at " + std::to_string(offset));
    }
    const std::uint64_t count = tiff.big_tiff ? tiff.U64(count_bytes, 0) : tiff.U16(count_bytes, 0);
    if (count == 0 || count > kMaxEntries) {
        in.NotAPhoto("TIFF: a directory of " + std::to_string(count) + " entries at " +
                     std::to_string(offset));
    }
    const auto length = static_cast<std::uint32_t>(count) * entry_length;
    const Bytes body = co_await in.Read(*at + count_length, length + tiff.OffsetLength());
    if (body.size() < length || !tiff.Place(offset + count_length, length)) {
        in.NotAPhoto("TIFF: a directory cut off at " + std::to_string(offset));
    }
    TiffDirectory directory{offset, {}, 0};
    directory.entries.reserve(static_cast<std::size_t>(count));
    for (std::uint32_t place = 0; place < length; place += entry_length) {
        TiffEntry entry{
            tiff.U16(body, place), tiff.U16(body, place + 2), tiff.Offset(body, place + 4), {}};
        const Bytes value = body.subspan(place + 4 + tiff.OffsetLength(), tiff.OffsetLength());
        std::copy(value.begin(), value.end(), entry.value.begin());
        directory.entries.push_back(entry);
    }
    // The offset of the next directory, where the file still holds it.
    if (body.size() >= length + tiff.OffsetLength()) {
        directory.next = tiff.Offset(body, length);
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
    // The values lie elsewhere where they do not all fit in the entry.
    if (entry.count > tiff.OffsetLength() / value_length) {
        const std::optional<std::uint64_t> at = tiff.Place(tiff.Offset(bytes, 0), length);
        if (at) {
            bytes = co_await in.Read(*at, length);
        }
        if (!at || bytes.size() < length) {
            in.NotAPhoto("TIFF: the values of tag " + std::to_string(entry.tag) + " cut off");
        }
    }
    for (std::uint32_t place = 0; place < length; place += value_length) {
        if (const auto value = ValueAt(tiff, bytes, place, entry.type)) {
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

std::optional<std::uint32_t> TiffHeader(Bytes header, TiffStructure& tiff) {
    if (header.size() < 8 || !(HasAt(header, 0, "II") || HasAt(header, 0, "MM"))) {
        return std::nullopt;
    }
    tiff.big_endian = header[0] == 'M';
    if (tiff.U16(header, 2) != 42) {
        return std::nullopt;
    }
    return tiff.U32(header, 4);
}

// BigTIFF's header after the byte order and 43: the size of an offset (8), 0, and the first
// directory's offset in 8 bytes.
std::optional<std::uint64_t> BigTiffFirstOffset(Bytes header, const TiffStructure& tiff) {
    if (header.size() < 16 || tiff.U16(header, 4) != 8 || tiff.U16(header, 6) != 0) {
        return std::nullopt;
    }
    return tiff.U64(header, 8);
}

Step<Extent> ReadTiff(Input& in) {
    const Bytes header = co_await in.Read(0, 16);
    if (header.size() < 12) {
        in.NotAPhoto("TIFF: a header cut off");
    }
    TiffStructure tiff{0, in.Size(), header[0] == 'M'};
    const std::uint16_t magic = tiff.U16(header, 2);
    std::uint64_t first_offset = tiff.U32(header, 4);
    const bool cr2 = magic == 42 && HasAt(header, 8, "CR");
    // ORF: "IIRO", "IIRS" or "MMOR"; RW2: "IIU\0". Both have a TIFF directory after that.
    const bool orf = magic == 0x4F52 || magic == 0x5352;
    const bool rw2 = magic == 0x55 && !tiff.big_endian;
    tiff.big_tiff = magic == 43;
    if (tiff.big_tiff) {
        const std::optional<std::uint64_t> first = BigTiffFirstOffset(header, tiff);
        if (!first) {
            in.NotAPhoto("BigTIFF: a header cut off, or of offsets of another size");
        }
        first_offset = *first;
    } else if (magic != 42 && !orf && !rw2) {
        in.NotAPhoto("TIFF: the kind " + std::to_string(magic) + " of TIFF structure");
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
