#pragma once

// Small files of each photo format, built byte by byte: the headers that hold a size, and as
// little else as the reader needs. Each builder says what it builds; the tests change a byte
// or a length of them where they show a fault.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace fixtures {

using File = std::vector<std::uint8_t>;

inline void Append(File& file, std::string_view text) {
    file.insert(file.end(), text.begin(), text.end());
}
inline void Append(File& file, const File& more) {
    file.insert(file.end(), more.begin(), more.end());
}
inline void Big16(File& file, std::uint32_t value) {
    file.push_back(static_cast<std::uint8_t>(value >> 8));
    file.push_back(static_cast<std::uint8_t>(value));
}
inline void Big32(File& file, std::uint64_t value) {
    Big16(file, static_cast<std::uint32_t>(value >> 16 & 0xFFFF));
    Big16(file, static_cast<std::uint32_t>(value & 0xFFFF));
}
inline void Big64(File& file, std::uint64_t value) {
    Big32(file, value >> 32);
    Big32(file, value & 0xFFFFFFFF);
}
inline void Little16(File& file, std::uint32_t value) {
    file.push_back(static_cast<std::uint8_t>(value));
    file.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void Little32(File& file, std::uint64_t value) {
    Little16(file, static_cast<std::uint32_t>(value & 0xFFFF));
    Little16(file, static_cast<std::uint32_t>(value >> 16 & 0xFFFF));
}
inline void Little64(File& file, std::uint64_t value) {
    Little32(file, value & 0xFFFFFFFF);
    Little32(file, value >> 32);
}
inline File Text(std::string_view text) {
    return File(text.begin(), text.end());
}
inline File Zeros(std::size_t count) {
    return File(count, 0);
}

// --- JPEG ----------------------------------------------------------------------------------

// A segment: marker, length (the length field and the content), content.
inline File Segment(std::uint8_t marker, const File& content) {
    File segment{0xFF, marker};
    Big16(segment, static_cast<std::uint32_t>(content.size() + 2));
    Append(segment, content);
    return segment;
}

inline File FrameHeader(std::uint8_t marker, std::uint32_t width, std::uint32_t height) {
    File content{8};  // precision
    Big16(content, height);
    Big16(content, width);
    Append(content, File{3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});  // three components
    return Segment(marker, content);
}

// Start of image, `before` (segments), the frame header, and a scan.
inline File Jpeg(std::uint32_t width, std::uint32_t height, const File& before = {},
                 std::uint8_t frame = 0xC0) {
    File file{0xFF, 0xD8};
    Append(file, before);
    Append(file, FrameHeader(frame, width, height));
    Append(file, Segment(0xDA, File{1, 1, 0, 0, 63, 0}));
    Append(file, File{0x12, 0x34, 0xFF, 0xD9});
    return file;
}

// --- PNG, GIF, BMP, WebP -------------------------------------------------------------------

// A chunk: its length, type, data and a checksum (not checked by the reader).
inline File Chunk(std::string_view type, const File& data) {
    File chunk;
    Big32(chunk, data.size());
    Append(chunk, type);
    Append(chunk, data);
    Append(chunk, Zeros(4));
    return chunk;
}

inline File Png(std::uint64_t width, std::uint64_t height, std::string_view first = "IHDR") {
    File file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Big32(file, 13);
    Append(file, first);
    Big32(file, width);
    Big32(file, height);
    Append(file, File{8, 2, 0, 0, 0, 0x12, 0x34, 0x56, 0x78});  // depth, colour, ..., CRC
    return file;
}

inline File Gif(std::uint32_t width, std::uint32_t height) {
    File file = Text("GIF89a");
    Little16(file, width);
    Little16(file, height);
    Append(file, File{0, 0, 0, 0x3B});
    return file;
}

// A file header, then a bitmap header of `header_length` bytes with the sides as given (32
// bits each; 16 for the 12-byte header of OS/2).
inline File Bmp(std::int64_t width, std::int64_t height, std::uint32_t header_length = 40) {
    File file = Text("BM");
    Little32(file, 14 + header_length);
    Little32(file, 0);
    Little32(file, 14 + header_length);
    Little32(file, header_length);
    if (header_length == 12) {
        Little16(file, static_cast<std::uint32_t>(width));
        Little16(file, static_cast<std::uint32_t>(height));
        Append(file, File{1, 0, 24, 0});
    } else {
        Little32(file, static_cast<std::uint32_t>(width));
        Little32(file, static_cast<std::uint32_t>(height));
        Append(file, Zeros(header_length - 12));
    }
    return file;
}

inline File Riff(std::string_view chunk, const File& content) {
    File file = Text("RIFF");
    Little32(file, 4 + 8 + content.size());
    Append(file, "WEBP");
    Append(file, chunk);
    Little32(file, content.size());
    Append(file, content);
    return file;
}

inline File WebpLossy(std::uint32_t width, std::uint32_t height) {
    File frame{0x50, 0x02, 0x00, 0x9D, 0x01, 0x2A};
    Little16(frame, width);
    Little16(frame, height);
    Append(frame, Zeros(8));
    return Riff("VP8 ", frame);
}

inline File WebpLossless(std::uint32_t width, std::uint32_t height) {
    File frame{0x2F};
    Little32(frame, (width - 1) | (height - 1) << 14);
    Append(frame, Zeros(8));
    return Riff("VP8L", frame);
}

inline File WebpExtended(std::uint32_t width, std::uint32_t height) {
    File header{0x10, 0, 0, 0};
    const auto three = [&](std::uint32_t value) {
        for (int shift = 0; shift < 24; shift += 8) {
            header.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    three(width - 1);
    three(height - 1);
    return Riff("VP8X", header);
}

// --- TIFF ----------------------------------------------------------------------------------

struct Entry {
    std::uint16_t tag;
    std::uint16_t type;                 // 3 SHORT, 4 LONG, 5 RATIONAL, 16 LONG8 (BigTIFF)
    std::vector<std::uint64_t> values;  // two for each RATIONAL
    std::uint32_t count = 0;            // 0: as many as the values give
};

// A TIFF structure in a byte order, laid out as it is added to: each directory gets its place
// when it is added, and Offset() tells it, so that a directory can name another. With the
// kind 43 it is a BigTIFF one: offsets, counts and directory sizes of 8 bytes.
class Tiff {
public:
    explicit Tiff(bool big_endian = false, std::uint16_t magic = 42, std::string_view after = "")
        : big_(big_endian), big_tiff_(magic == 43) {
        Append(file_, big_ ? "MM" : "II");
        Number16(file_, magic);
        if (big_tiff_) {
            Number16(file_, 8);
            Number16(file_, 0);
        }
        Offset(file_, file_.size() + OffsetLength() + after.size());
        Append(file_, after);
    }

    // The offset the next directory gets.
    std::uint32_t Next() const { return static_cast<std::uint32_t>(file_.size()); }
    // The length of a directory of `entries` entries.
    std::uint32_t DirectoryLength(std::size_t entries) const {
        const std::size_t count = big_tiff_ ? 8 : 2;
        return static_cast<std::uint32_t>(count + entries * (4 + 2 * OffsetLength()) +
                                          OffsetLength());
    }

    // Adds a directory of `entries`, naming `next` as the one after it; values that do not fit
    // in an entry follow the directory.
    std::uint32_t Add(std::vector<Entry> entries, std::uint32_t next = 0) {
        const std::uint32_t at = Next();
        const std::size_t values_at = at + DirectoryLength(entries.size());
        File values;
        big_tiff_ ? Number64(file_, entries.size())
                  : Number16(file_, static_cast<std::uint32_t>(entries.size()));
        for (const Entry& entry : entries) {
            File bytes;
            for (const std::uint64_t value : entry.values) {
                entry.type == 3    ? Number16(bytes, static_cast<std::uint32_t>(value))
                : entry.type == 16 ? Number64(bytes, value)
                                   : Number32(bytes, value);
            }
            const std::uint32_t per_value = entry.type == 3 ? 2 : entry.type == 4 ? 4 : 8;
            const std::uint32_t count = entry.count != 0
                                            ? entry.count
                                            : static_cast<std::uint32_t>(bytes.size() / per_value);
            Number16(file_, entry.tag);
            Number16(file_, entry.type);
            Offset(file_, count);
            if (bytes.size() <= OffsetLength()) {
                bytes.resize(OffsetLength());
                Append(file_, bytes);
            } else {
                Offset(file_, values_at + values.size());
                Append(values, bytes);
            }
        }
        Offset(file_, next);
        Append(file_, values);
        return at;
    }

    File Bytes() const { return file_; }
    void Number16(File& file, std::uint32_t value) const {
        big_ ? Big16(file, value) : Little16(file, value);
    }
    void Number32(File& file, std::uint64_t value) const {
        big_ ? Big32(file, value) : Little32(file, value);
    }
    void Number64(File& file, std::uint64_t value) const {
        big_ ? Big64(file, value) : Little64(file, value);
    }

private:
    std::size_t OffsetLength() const { return big_tiff_ ? 8 : 4; }
    void Offset(File& file, std::uint64_t value) const {
        big_tiff_ ? Number64(file, value) : Number32(file, value);
    }

    bool big_;
    bool big_tiff_;
    File file_;
};

inline Entry Short(std::uint16_t tag, std::uint32_t value) {
    return {tag, 3, {value}};
}
inline Entry Long(std::uint16_t tag, std::uint32_t value) {
    return {tag, 4, {value}};
}
inline Entry Rationals(std::uint16_t tag, std::vector<std::uint64_t> parts) {
    return {tag, 5, std::move(parts)};
}
inline std::vector<Entry> ImageSize(std::uint32_t width, std::uint32_t height,
                                    std::uint32_t subfile_type = 0) {
    return {Long(0xFE, subfile_type), Long(0x100, width), Long(0x101, height)};
}

// --- ISO base media ------------------------------------------------------------------------

inline File Box(std::string_view type, const File& content) {
    File box;
    Big32(box, 8 + content.size());
    Append(box, type);
    Append(box, content);
    return box;
}
inline File FullBox(std::string_view type, const File& content, std::uint8_t version = 0,
                    std::uint32_t flags = 0) {
    File full{version, static_cast<std::uint8_t>(flags >> 16),
              static_cast<std::uint8_t>(flags >> 8), static_cast<std::uint8_t>(flags)};
    Append(full, content);
    return Box(type, full);
}
inline File Boxes(std::initializer_list<File> boxes) {
    File all;
    for (const File& box : boxes) {
        Append(all, box);
    }
    return all;
}
inline File FileType(std::string_view major, std::initializer_list<std::string_view> compatible) {
    File content = Text(major);
    Big32(content, 0);
    for (const std::string_view brand : compatible) {
        Append(content, brand);
    }
    return Box("ftyp", content);
}
inline File Ispe(std::uint32_t width, std::uint32_t height) {
    File content;
    Big32(content, width);
    Big32(content, height);
    return FullBox("ispe", content);
}
inline File Clap(std::uint32_t width_n, std::uint32_t width_d, std::uint32_t height_n,
                 std::uint32_t height_d) {
    File content;
    for (const std::uint32_t part : {width_n, width_d, height_n, height_d, 0u, 1u, 0u, 1u}) {
        Big32(content, part);
    }
    return Box("clap", content);
}

// How a still picture's items are laid out: the primary item's ID, whether its entry in
// `ipma` comes after the other item's, and the form of `ipma` (version 1: 32-bit IDs; wide
// places: 15 bits of place in 2 bytes).
struct HeifItems {
    std::uint32_t primary = 1;
    bool primary_last = false;
    std::uint8_t ipma_version = 0;
    bool wide_places = false;
};

// A still picture of two items, the primary one and another (a thumbnail, whose spatial extent
// must not count): `properties` are the primary item's, then the other's.
inline File Heif(std::string_view brand, const File& properties, std::uint8_t primary_count,
                 std::uint8_t thumbnail_count, HeifItems items = {}) {
    File pitm;
    Big16(pitm, items.primary);
    const std::uint32_t other = items.primary == 1 ? 2 : 1;
    File ipma;
    Big32(ipma, 2);
    const auto entry = [&](std::uint32_t id, std::uint8_t first, std::uint8_t count) {
        items.ipma_version < 1 ? Big16(ipma, id) : Big32(ipma, id);
        ipma.push_back(count);
        for (std::uint8_t place = first; place < first + count; ++place) {
            items.wide_places ? Big16(ipma, place | 0x8000u)
                              : ipma.push_back(static_cast<std::uint8_t>(place | 0x80));
        }
    };
    if (items.primary_last) {
        entry(other, static_cast<std::uint8_t>(primary_count + 1), thumbnail_count);
        entry(items.primary, 1, primary_count);
    } else {
        entry(items.primary, 1, primary_count);
        entry(other, static_cast<std::uint8_t>(primary_count + 1), thumbnail_count);
    }
    const File meta = FullBox(
        "meta",
        Boxes({FullBox("hdlr", Zeros(20)), FullBox("pitm", pitm),
               Box("iprp", Boxes({Box("ipco", properties), FullBox("ipma", ipma, items.ipma_version,
                                                                   items.wide_places ? 1 : 0)}))}));
    return Boxes({FileType(brand, {"mif1", brand}), meta, Box("mdat", Zeros(16))});
}

// --- JPEG XL -------------------------------------------------------------------------------

// Bits written the lowest first, as the codestream has them.
class Bits {
public:
    void Put(std::uint64_t value, int count) {
        for (int bit = 0; bit < count; ++bit, ++length_) {
            if (length_ % 8 == 0) {
                bytes_.push_back(0);
            }
            bytes_.back() =
                static_cast<std::uint8_t>(bytes_.back() | ((value >> bit) & 1) << (length_ % 8));
        }
    }
    File Bytes() const { return bytes_; }

private:
    File bytes_;
    std::size_t length_ = 0;
};

// The codestream's signature and a size header that is not small: a side less one in 9, 13,
// 18 or 30 bits (`choice` 0 to 3), then the ratio 0 and the width likewise, or a ratio and no
// width.
inline File JxlCodestream(std::uint32_t width, std::uint32_t height, std::uint32_t ratio = 0,
                          std::uint32_t choice = 3) {
    static constexpr int kLengths[] = {9, 13, 18, 30};
    Bits bits;
    bits.Put(0, 1);
    bits.Put(choice, 2);
    bits.Put(height - 1, kLengths[choice]);
    bits.Put(ratio, 3);
    if (ratio == 0) {
        bits.Put(choice, 2);
        bits.Put(width - 1, kLengths[choice]);
    }
    File file{0xFF, 0x0A};
    Append(file, bits.Bytes());
    Append(file, Zeros(8));
    return file;
}

// A small size header: both sides in eighths.
inline File JxlSmallCodestream(std::uint32_t width, std::uint32_t height) {
    Bits bits;
    bits.Put(1, 1);
    bits.Put(height / 8 - 1, 5);
    bits.Put(0, 3);
    bits.Put(width / 8 - 1, 5);
    File file{0xFF, 0x0A};
    Append(file, bits.Bytes());
    Append(file, Zeros(8));
    return file;
}

inline File JxlContainer(const File& codestream, bool partial) {
    File signature{0x0D, 0x0A, 0x87, 0x0A};
    File jxlp = Zeros(4);
    Append(jxlp, codestream);
    return Boxes({Box("JXL ", signature), Box("ftyp", Text("jxl \0\0\0\0jxl ")),
                  partial ? Box("jxlp", jxlp) : Box("jxlc", codestream)});
}

// --- RAF, MRW ------------------------------------------------------------------------------

// The header, then the directory of the raw picture: a record of another tag, then the two
// sizes (height first) as given; a size of 0 x 0 leaves its record out.
inline File Raf(std::uint32_t full_width, std::uint32_t full_height, std::uint32_t cropped_width,
                std::uint32_t cropped_height, bool cropped_first = false) {
    File file = Text("FUJIFILMCCD-RAW 0201FF383501");
    file.resize(0x5C);
    Big32(file, 0x80);
    file.resize(0x80);
    File records;
    std::uint32_t count = 1;
    Big16(records, 0x130);
    Big16(records, 4);
    Big32(records, 0x01020100);
    std::vector sizes = {std::tuple{0x100u, full_width, full_height},
                         std::tuple{0x111u, cropped_width, cropped_height}};
    if (cropped_first) {
        std::swap(sizes[0], sizes[1]);
    }
    for (const auto& [tag, width, height] : sizes) {
        if (width != 0) {
            Big16(records, tag);
            Big16(records, 4);
            Big16(records, height);
            Big16(records, width);
            ++count;
        }
    }
    Big32(file, count);
    Append(file, records);
    return file;
}

inline File Mrw(std::uint32_t width, std::uint32_t height) {
    File prd = Text("21810002");
    Big16(prd, height + 8);
    Big16(prd, width + 8);
    Big16(prd, height);
    Big16(prd, width);
    Append(prd, Zeros(8));
    File blocks = Text(std::string_view("\0TTW", 4));
    Big32(blocks, 4);
    Append(blocks, Zeros(4));
    Append(blocks, std::string_view("\0PRD", 4));
    Big32(blocks, prd.size());
    Append(blocks, prd);
    File file = Text(std::string_view("\0MRM", 4));
    Big32(file, blocks.size());
    Append(file, blocks);
    return file;
}

}  // namespace fixtures
