// ISO base media files whose boxes hold a picture's size:
//   HEIF  ISO/IEC 23008-12 (HEIF): the file type box's brands (ISO/IEC 14496-12, 4.3), the
//         meta box (8.11.1) and its primary item (8.11.4), the item properties (HEIF 9.3:
//         ipco, ipma), the spatial extent (ispe, HEIF 6.5.3) and the clean aperture (clap,
//         ISO/IEC 14496-12, 12.1.4); HEIC as HEIF's HEVC brands have it (ISO/IEC 23008-12,
//         Annex B), AVIF as AV1-ISOBMFF (the AV1 Image File Format) does
//   CR3   Canon's, which Canon does not document, read as exiftool describes it:
//         an ISO base media file of the brand "crx ", its EXIF in a TIFF structure in a box
//         of Canon's in the movie box, and the full-size picture's track
// Boxes are skipped by their length; only the few that hold the size are read.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "photo/fields.h"
#include "photo/formats.h"
#include "photo/iso_box.h"
#include "photo/tiff.h"

namespace photo::internal {
namespace {

// What is fetched ahead where a container's small boxes are read one after another.
constexpr BoxFetch kContainerAhead{32, 4096};

// --- HEIF ----------------------------------------------------------------------------------

// The properties of the primary item, by their places in the property container (from 1).
// Each item has one entry at most; the entries after the primary item's are not looked at.
std::vector<std::uint32_t> PrimaryProperties(const Input& in, Bytes content, std::uint64_t at,
                                             std::uint32_t primary) {
    // A full box (version, flags), the number of items, then for each its ID (16 bits before
    // version 1), the number of its properties, and each property's place with an "essential"
    // bit (7 bits of place, 15 where flag 1 is set).
    std::vector<std::uint32_t> places;
    Fields ipma(in, content, "HEIF: an item property association", at);
    const std::uint8_t version = ipma.U8();
    ipma.Skip(2);
    const bool wide_places = (ipma.U8() & 1) != 0;
    const std::uint32_t items = ipma.U32();
    for (std::uint32_t item = 0; item < items; ++item) {
        const std::uint32_t id = version < 1 ? ipma.U16() : ipma.U32();
        const std::uint8_t count = ipma.U8();
        const std::size_t place_length = wide_places ? 2 : 1;
        if (id != primary) {
            ipma.Skip(count * place_length);
            continue;
        }
        for (std::uint8_t index = 0; index < count; ++index) {
            places.push_back(wide_places ? ipma.U16() & 0x7FFFu : ipma.U8() & 0x7Fu);
        }
        break;
    }
    return places;
}

// What the size is read from: the primary item's spatial extent and its clean aperture.
struct PrimaryPicture {
    std::optional<Extent> extent;
    std::optional<Extent> aperture;
};

// A clean aperture: width and height as fractions (then the offsets, which do not count).
Extent CleanAperture(const Input& in, Bytes content, std::uint64_t at) {
    Fields clap(in, content, "HEIF: a clean aperture", at);
    const std::uint32_t width_n = clap.U32();
    const std::uint32_t width_d = clap.U32();
    const std::uint32_t height_n = clap.U32();
    const std::uint32_t height_d = clap.U32();
    if (width_d == 0 || height_d == 0) {
        in.NotAPhoto("HEIF: a clean aperture divided by 0");
    }
    return {RoundedQuotient(width_n, width_d), RoundedQuotient(height_n, height_d)};
}

// A spatial extent: a full box, then width and height; none where it is cut off.
std::optional<Extent> SpatialExtent(const Input& in, Bytes content, std::uint64_t at) {
    Fields ispe(in, content, "HEIF: a spatial extent", at);
    if (!ispe.Has(12)) {
        return std::nullopt;
    }
    ispe.Skip(4);
    const std::uint32_t width = ispe.U32();
    return Extent{width, ispe.U32()};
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
            picture.aperture = CleanAperture(in, content, property.content);
        } else if (const std::optional<Extent> extent =
                       SpatialExtent(in, content, property.content)) {
            picture.extent = extent;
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
    Fields pitm_fields(in, pitm_content, "HEIF: a primary item box", pitm->content);
    const bool short_id = pitm_fields.U8() == 0;
    pitm_fields.Skip(3);
    const std::uint32_t primary = short_id ? pitm_fields.U16() : pitm_fields.U32();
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
            const std::vector<std::uint32_t> more =
                PrimaryProperties(in, ipma, box.content, primary);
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
constexpr std::string_view kCanonMetadata(
    "\x85\xC0\xB6\x87\x82\x0F\x11\xE0\x81\x11\xF4\xCE\x46\x2B\x6A\x48", 16);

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
        if (!HasAt(id, 0, kCanonMetadata)) {
            continue;
        }
        const std::optional<Box> cmt2 = co_await FindBox(in, Inside(box, 2), "CMT2");
        if (!cmt2) {
            co_return std::nullopt;
        }
        TiffStructure tiff{cmt2->content, std::min(cmt2->end, in.Size()), false};
        const Bytes header = co_await in.Read(tiff.start, 8);
        const std::optional<std::uint32_t> first = TiffHeader(in, header, tiff);
        if (!first) {
            in.NotAPhoto("CR3: no TIFF structure in its EXIF box");
        }
        const TiffDirectory exif = co_await ReadTiffDirectory(in, tiff, *first);
        const auto width = co_await ReadTiffNumber(in, tiff, exif, kPixelXDimension);
        const auto height = co_await ReadTiffNumber(in, tiff, exif, kPixelYDimension);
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
    Fields sides(in, co_await in.Read(entry.content + 24, 4), "CR3: a sample entry",
                 entry.content + 24);
    if (entry.end - entry.content < 28) {
        in.NotAPhoto("CR3: a sample entry cut off");
    }
    const std::uint16_t width = sides.U16();
    co_return Extent{width, sides.U16()};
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

bool IsIsoMedia(Bytes start) {
    return HasAt(start, 4, "ftyp");
}

// The file type box first: its major brand, a minor version, then its compatible brands tell a
// picture of HEIF's family or a CR3.
Step<Extent> ReadIsoMedia(Input& in) {
    const Box ftyp = co_await ReadBoxHeader(in, TopOf(in), 0);
    const std::vector<std::uint8_t> content = co_await ReadContent(in, ftyp);
    Fields brands(in, content, "ISO media: the file type box", ftyp.content);
    bool picture = false;
    bool cr3 = false;
    for (bool major = true; brands.Has(4); major = false) {
        const std::string_view brand = brands.Text(4);
        picture = picture || IsPictureBrand(brand);
        cr3 = cr3 || brand == "crx ";
        if (major && brands.Has(4)) {
            brands.Skip(4);  // the minor version
        }
    }
    const Container after_type = TopOf(in, ftyp.end);
    if (cr3) {
        co_return co_await ReadCr3(in, after_type);
    }
    if (!picture) {
        in.NotAPhoto("ISO media of no picture's brand");
    }
    co_return co_await ReadHeif(in, after_type);
}

}  // namespace photo::internal
