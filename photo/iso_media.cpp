// ISO base media files: HEIF pictures (HEIC, AVIF and the other brands of still pictures) and
// Canon's CR3. Boxes are skipped by their length; only the few that hold the size are read.

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "photo/formats.h"
#include "photo/tiff.h"

namespace photo::internal {
namespace {

// Boxes within one another, at most.
constexpr int kMaxDepth = 8;
// What is fetched ahead where a container's small boxes are read one after another.
constexpr std::uint32_t kContainerAhead = 4096;

// A box: its type, where its content starts, and where it ends by its header. The end of a
// box at the top may lie past the end of the file (a file cut short keeps its boxes' lengths).
struct Box {
    std::array<char, 4> type;
    std::uint64_t start;
    std::uint64_t content;
    std::uint64_t end;

    bool Is(std::string_view name) const {
        return std::string_view(type.data(), type.size()) == name;
    }
};

// The content of a box, or of the file: where its boxes start and end.
struct Container {
    std::uint64_t start;
    std::uint64_t end;
    int depth;
    bool top;  // the file itself, whose boxes may end past it
};

Container Inside(const Box& box, int depth, std::uint64_t skip = 0) {
    return {box.content + skip, box.end, depth, false};
}

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

std::string At(std::uint64_t offset) {
    return " at " + std::to_string(offset);
}

// The box at `at` of `container`: a length of 32 bits, or 1 and one of 64 after the type, or 0
// for all the rest of the container; a "uuid" box's type continues for 16 bytes.
Step<Box> ReadBoxHeader(Input& in, const Container& container, std::uint64_t at,
                        std::uint32_t ahead = 0) {
    in.CountStep();
    if (!container.top && !RoomFor(at, container.end, 8)) {
        in.NotAPhoto("ISO media: a box past the end of the box it is in" + At(at));
    }
    const Bytes header = co_await in.Read(at, 32, ahead);
    if (header.size() < 8) {
        in.NotAPhoto("ISO media: a box header cut off" + At(at));
    }
    Box box{{char(header[4]), char(header[5]), char(header[6]), char(header[7])}, at, at + 8, 0};
    std::uint64_t length = BigEndian32(header, 0);
    if (length == 1) {
        if (header.size() < 16) {
            in.NotAPhoto("ISO media: a box header cut off" + At(at));
        }
        length = BigEndian64(header, 8);
        box.content = at + 16;
    } else if (length == 0) {
        length = (container.top ? in.Size() : container.end) - at;
    }
    if (box.Is("uuid")) {
        box.content += 16;
    }
    if (length < box.content - at) {
        in.NotAPhoto("ISO media: a box of " + std::to_string(length) + " bytes" + At(at));
    }
    if (!container.top && length > container.end - at) {
        in.NotAPhoto("ISO media: a box larger than the box it is in" + At(at));
    }
    box.end = SaturatingSum(at, length);
    co_return box;
}

// The first box of type `name` in `container`, or none.
Step<std::optional<Box>> FindBox(Input& in, const Container& container, std::string_view name,
                                 std::uint32_t ahead = 0) {
    if (container.depth > kMaxDepth) {
        in.NotAPhoto("ISO media: boxes nested more than " + std::to_string(kMaxDepth) + " deep");
    }
    const std::uint64_t end = std::min(container.end, in.Size());
    for (std::uint64_t at = container.start; RoomFor(at, end, 8);) {
        const Box box = co_await ReadBoxHeader(in, container, at, ahead);
        if (box.Is(name)) {
            co_return box;
        }
        at = box.end;
    }
    co_return std::nullopt;
}

// The content of a box, whole: a box that the size is read from, never more than a header.
Step<std::vector<std::uint8_t>> ReadContent(Input& in, const Box& box) {
    if (box.end - box.content > kMaxReadLength) {
        in.NotAPhoto("ISO media: a box of more than " + std::to_string(kMaxReadLength) + " bytes" +
                     At(box.start));
    }
    const auto length = static_cast<std::uint32_t>(box.end - box.content);
    const Bytes content = co_await in.Read(box.content, length);
    if (content.size() < length) {
        in.NotAPhoto("ISO media: a box cut off" + At(box.start));
    }
    co_return std::vector<std::uint8_t>(content.begin(), content.end());
}

// --- HEIF ----------------------------------------------------------------------------------

// The properties of the primary item, by their places in the property container (from 1).
// Each item has one entry at most; the entries after the primary item's are not looked at.
std::vector<std::uint32_t> PrimaryProperties(const Input& in, Bytes ipma, std::uint32_t primary) {
    // A full box (version, flags), the number of items, then for each its ID (16 bits before
    // version 1), the number of its properties, and each property's place with an "essential"
    // bit (7 bits of place, 15 where flag 1 is set).
    std::vector<std::uint32_t> places;
    if (ipma.size() < 8) {
        in.NotAPhoto("HEIF: an item property association cut off");
    }
    const std::uint8_t version = ipma[0];
    const bool wide_places = (ipma[3] & 1) != 0;
    const std::uint32_t items = BigEndian32(ipma, 4);
    std::size_t at = 8;
    for (std::uint32_t item = 0; item < items; ++item) {
        const std::size_t id_length = version < 1 ? 2 : 4;
        if (ipma.size() < at + id_length + 1) {
            in.NotAPhoto("HEIF: an item property association cut off");
        }
        const std::uint32_t id = version < 1 ? BigEndian16(ipma, at) : BigEndian32(ipma, at);
        const std::uint8_t count = ipma[at + id_length];
        at += id_length + 1;
        const std::size_t place_length = wide_places ? 2 : 1;
        if (ipma.size() < at + count * place_length) {
            in.NotAPhoto("HEIF: an item property association cut off");
        }
        if (id == primary) {
            for (std::uint8_t index = 0; index < count; ++index) {
                places.push_back(wide_places ? BigEndian16(ipma, at + index * 2u) & 0x7FFFu
                                             : ipma[at + index] & 0x7Fu);
            }
            break;
        }
        at += count * place_length;
    }
    return places;
}

// What the size is read from: the primary item's spatial extent and its clean aperture.
struct PrimaryPicture {
    std::optional<Extent> extent;
    std::optional<Extent> aperture;
};

// A clean aperture: width and height as fractions (then the offsets, which do not count).
Extent CleanAperture(const Input& in, Bytes clap) {
    if (clap.size() < 16) {
        in.NotAPhoto("HEIF: a clean aperture cut off");
    }
    const std::uint32_t width_d = BigEndian32(clap, 4);
    const std::uint32_t height_d = BigEndian32(clap, 12);
    if (width_d == 0 || height_d == 0) {
        in.NotAPhoto("HEIF: a clean aperture divided by 0");
    }
    return {RoundedQuotient(BigEndian32(clap, 0), width_d),
            RoundedQuotient(BigEndian32(clap, 8), height_d)};
}

// The properties at `places` in the property container: its spatial extent and its clean
// aperture.
Step<PrimaryPicture> ReadPrimaryPicture(Input& in, const Box& ipco, int depth,
                                        const std::vector<std::uint32_t>& places) {
    PrimaryPicture picture;
    const std::uint32_t last = places.empty() ? 0 : *std::max_element(places.begin(), places.end());
    const Container properties = Inside(ipco, depth);
    std::uint64_t at = properties.start;
    for (std::uint32_t place = 1; place <= last && RoomFor(at, std::min(ipco.end, in.Size()), 8);
         ++place) {
        const Box property = co_await ReadBoxHeader(in, properties, at, kContainerAhead);
        at = property.end;
        const bool wanted = std::find(places.begin(), places.end(), place) != places.end();
        if (!wanted || !(property.Is("ispe") || property.Is("clap"))) {
            continue;
        }
        const std::vector<std::uint8_t> content = co_await ReadContent(in, property);
        if (property.Is("clap")) {
            picture.aperture = CleanAperture(in, content);
        } else if (content.size() >= 12) {  // a full box, then width and height
            picture.extent = Extent{BigEndian32(content, 4), BigEndian32(content, 8)};
        }
    }
    co_return picture;
}

// The primary item (pitm), its properties (iprp: ipma says which of ipco's boxes are its),
// its spatial extent (ispe), which for a grid is the grid's output size, and where it has
// one, its clean aperture (clap), which the size then is.
Step<Extent> ReadHeif(Input& in, const Container& file) {
    const std::optional<Box> meta = co_await FindBox(in, file, "meta");
    if (!meta) {
        in.NotAPhoto("HEIF: no metadata box");
    }
    const Container items = Inside(*meta, 1, 4);  // a full box
    const std::optional<Box> pitm = co_await FindBox(in, items, "pitm", kContainerAhead);
    if (!pitm) {
        in.NotAPhoto("HEIF: no primary item");
    }
    // A full box, then the item's ID: 16 bits in version 0, 32 after it.
    const std::vector<std::uint8_t> pitm_content = co_await ReadContent(in, *pitm);
    const bool short_id = !pitm_content.empty() && pitm_content[0] == 0;
    if (pitm_content.size() < (short_id ? 6u : 8u)) {
        in.NotAPhoto("HEIF: a primary item box cut off");
    }
    const std::uint32_t primary =
        short_id ? BigEndian16(pitm_content, 4) : BigEndian32(pitm_content, 4);
    const std::optional<Box> iprp = co_await FindBox(in, items, "iprp", kContainerAhead);
    if (!iprp) {
        in.NotAPhoto("HEIF: no item properties");
    }
    const Container properties = Inside(*iprp, 2);
    const std::optional<Box> ipco = co_await FindBox(in, properties, "ipco", kContainerAhead);
    if (!ipco) {
        in.NotAPhoto("HEIF: no item property container");
    }
    std::vector<std::uint32_t> places;
    for (std::uint64_t at = ipco->end; RoomFor(at, std::min(iprp->end, in.Size()), 8);) {
        const Box box = co_await ReadBoxHeader(in, properties, at, kContainerAhead);
        at = box.end;
        if (box.Is("ipma")) {
            const std::vector<std::uint8_t> ipma = co_await ReadContent(in, box);
            const std::vector<std::uint32_t> more = PrimaryProperties(in, ipma, primary);
            places.insert(places.end(), more.begin(), more.end());
        }
    }
    const PrimaryPicture picture = co_await ReadPrimaryPicture(in, *ipco, 3, places);
    if (!picture.extent) {
        in.NotAPhoto("HEIF: no spatial extent of the primary item");
    }
    if (!picture.aperture) {
        co_return *picture.extent;
    }
    if (picture.aperture->width > picture.extent->width ||
        picture.aperture->height > picture.extent->height) {
        in.NotAPhoto("HEIF: a clean aperture larger than the picture");
    }
    co_return *picture.aperture;
}

// --- CR3 -----------------------------------------------------------------------------------

// Canon's box of metadata in the movie box.
constexpr std::array<std::uint8_t, 16> kCanonMetadata = {
    0x85, 0xC0, 0xB6, 0x87, 0x82, 0x0F, 0x11, 0xE0, 0x81, 0x11, 0xF4, 0xCE, 0x46, 0x2B, 0x6A, 0x48};

// The EXIF directory (CMT2: a TIFF structure of its own) of Canon's metadata box in the movie
// box: PixelXDimension and PixelYDimension.
Step<std::optional<Extent>> ReadCr3Exif(Input& in, const Box& moov) {
    const Container movie = Inside(moov, 1);
    const std::uint64_t end = std::min(moov.end, in.Size());
    for (std::uint64_t at = movie.start; RoomFor(at, end, 8);) {
        const Box box = co_await ReadBoxHeader(in, movie, at, kContainerAhead);
        at = box.end;
        if (!box.Is("uuid")) {
            continue;
        }
        const Bytes id = co_await in.Read(box.content - 16, 16);
        if (!std::equal(kCanonMetadata.begin(), kCanonMetadata.end(), id.begin(), id.end())) {
            continue;
        }
        const std::optional<Box> cmt2 = co_await FindBox(in, Inside(box, 2), "CMT2");
        if (!cmt2) {
            co_return std::nullopt;
        }
        TiffStructure tiff{cmt2->content, std::min(cmt2->end, in.Size()), false};
        const Bytes header = co_await in.Read(tiff.start, 8);
        const std::optional<std::uint32_t> first = TiffHeader(header, tiff);
        if (!first) {
            in.NotAPhoto("CR3: no TIFF structure in its EXIF box");
        }
        const TiffDirectory exif = co_await ReadTiffDirectory(in, tiff, *first);
        const auto width = co_await ReadTiffNumber(in, tiff, exif, 0xA002);
        const auto height = co_await ReadTiffNumber(in, tiff, exif, 0xA003);
        if (width && height) {
            co_return Extent{*width, *height};
        }
        co_return std::nullopt;
    }
    co_return std::nullopt;
}

// Where a track's sample descriptions are.
constexpr std::array<std::string_view, 4> kToSampleDescriptions = {"mdia", "minf", "stbl", "stsd"};

// The size of the first track, the full-size picture: its first sample entry, a visual one.
Step<Extent> ReadCr3Track(Input& in, const Box& moov) {
    std::optional<Box> box = co_await FindBox(in, Inside(moov, 1), "trak");
    int depth = 2;
    for (const std::string_view name : kToSampleDescriptions) {
        if (!box) {
            in.NotAPhoto("CR3: no EXIF dimensions, and no full-size track");
        }
        box = co_await FindBox(in, Inside(*box, depth++), name);
    }
    if (!box) {
        in.NotAPhoto("CR3: no EXIF dimensions, and no full-size track");
    }
    // A full box and the number of entries, then the first entry: 8 bytes of sample entry and
    // 16 of a visual one before its width and height.
    if (!RoomFor(box->content, box->end, 8 + 8)) {
        in.NotAPhoto("CR3: a sample description without an entry");
    }
    const Box entry = co_await ReadBoxHeader(in, Inside(*box, depth), box->content + 8);
    const Bytes sides = co_await in.Read(entry.content + 24, 4);
    if (entry.end - entry.content < 28 || sides.size() < 4) {
        in.NotAPhoto("CR3: a sample entry cut off");
    }
    co_return Extent{BigEndian16(sides, 0), BigEndian16(sides, 2)};
}

Step<Extent> ReadCr3(Input& in, const Container& file) {
    const std::optional<Box> moov = co_await FindBox(in, file, "moov");
    if (!moov) {
        in.NotAPhoto("CR3: no movie box");
    }
    const std::optional<Extent> exif = co_await ReadCr3Exif(in, *moov);
    if (exif) {
        co_return *exif;
    }
    co_return co_await ReadCr3Track(in, *moov);
}

// The brands of still pictures in HEIF's family.
bool IsPictureBrand(std::string_view brand) {
    for (const std::string_view picture : {"mif1", "msf1", "miaf", "heic", "heix", "heim", "heis",
                                           "hevc", "hevx", "avif", "avis", "avio"}) {
        if (brand == picture) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The file type box first: its brands tell a picture of HEIF's family or a CR3.
Step<Extent> ReadIsoMedia(Input& in) {
    const Container file{0, in.Size(), 0, true};
    const Box ftyp = co_await ReadBoxHeader(in, file, 0);
    const std::vector<std::uint8_t> brands = co_await ReadContent(in, ftyp);
    bool picture = false;
    bool cr3 = false;
    for (std::size_t at = 0; at + 4 <= brands.size(); at += at == 0 ? 8 : 4) {
        const std::string_view brand(reinterpret_cast<const char*>(brands.data()) + at, 4);
        picture = picture || IsPictureBrand(brand);
        cr3 = cr3 || brand == "crx ";
    }
    const Container after_type{ftyp.end, in.Size(), 0, true};
    if (cr3) {
        co_return co_await ReadCr3(in, after_type);
    }
    if (!picture) {
        in.NotAPhoto("ISO media of no picture's brand");
    }
    co_return co_await ReadHeif(in, after_type);
}

}  // namespace photo::internal
