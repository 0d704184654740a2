#include "photo/photo_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calc/errors.h"
#include "photo/refusal.h"
#include "tests/photo/fixtures.h"
#include "tests/photo/read_fixture.h"

namespace photo {
namespace {

using namespace fixtures;

struct Case {
    const char* name;
    File file;
    std::int32_t width;
    std::int32_t height;
};

void ExpectSizes(const std::vector<Case>& cases) {
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Reading reading;
        PixelSize size{};
        ASSERT_NO_THROW(size = ReadBytes(row.file, row.file.size(), reading));
        EXPECT_EQ(size.width, row.width);
        EXPECT_EQ(size.height, row.height);
        EXPECT_TRUE(reading.within_file);
    }
}

struct Refusal {
    const char* name;
    File file;
    const char* message;  // with the name "Foto"
    const char* detail;   // a part of what it says was wrong
};

void ExpectRefusals(const std::vector<Refusal>& rows) {
    for (const Refusal& row : rows) {
        SCOPED_TRACE(row.name);
        const calc::EReadError error = RefusalOf(row.file);
        EXPECT_EQ(error.message(), row.message);
        EXPECT_NE(error.detail().find(row.detail), std::string::npos) << error.detail();
    }
}

constexpr const char* kNotAPhoto = "'Foto' ist kein lesbares Foto";
constexpr const char* kInvalidSize = "'Foto' hat keine gültige Bildgröße";

// An EXIF segment whose TIFF structure holds a thumbnail, itself a JPEG of 160 x 107.
File ExifWithThumbnail() {
    File exif = Text(std::string_view("Exif\0\0", 6));
    Append(exif, Jpeg(160, 107));
    return Segment(0xE1, exif);
}

TEST(SizeReader, JpegReadsTheMainFrameOfEveryKind) {
    const File app0 = Segment(0xE0, Text("JFIF"));
    ExpectSizes({
        {"baseline", Jpeg(3000, 2000, app0), 3000, 2000},
        {"extended", Jpeg(3000, 2000, app0, 0xC1), 3000, 2000},
        {"progressive", Jpeg(4000, 3000, app0, 0xC2), 4000, 3000},
        {"lossless", Jpeg(640, 480, {}, 0xC3), 640, 480},
        {"arithmetic", Jpeg(640, 480, {}, 0xC9), 640, 480},
        {"arithmetic progressive", Jpeg(640, 480, {}, 0xCA), 640, 480},
        {"arithmetic lossless", Jpeg(640, 480, {}, 0xCB), 640, 480},
        {"thumbnail in EXIF before it", Jpeg(6000, 4000, ExifWithThumbnail()), 6000, 4000},
        {"tables before it (DHT, DAC, JPG)",
         Jpeg(5000, 3000,
              Boxes({Segment(0xC4, Zeros(20)), Segment(0xCC, Zeros(2)), Segment(0xC8, Zeros(2))})),
         5000, 3000},
        {"fill bytes before a marker", Jpeg(300, 200, File{0xFF, 0xFF, 0xFF}), 300, 200},
        {"a stuffed zero before a marker", Jpeg(300, 200, File{0xFF, 0x00}), 300, 200},
        {"a stuffed zero after a segment, then fill bytes",
         Jpeg(300, 200,
              [&] {
                  File stuffed = app0;
                  Append(stuffed, File{0xFF, 0x00, 0x12, 0xFF, 0xFF});
                  return stuffed;
              }()),
         300, 200},
        {"stray bytes after a segment",
         Jpeg(300, 200,
              [&] {
                  File stray = app0;
                  Append(stray, Zeros(40));
                  return stray;
              }()),
         300, 200},
    });
}

TEST(SizeReader, HierarchicalJpegGivesItsWholeSizeBeforeItsFrames) {
    File dhp{8};
    Big16(dhp, 2000);
    Big16(dhp, 3000);
    Append(dhp, File{1, 1, 0x11, 0});
    // The frames of a hierarchical picture are differential ones of smaller sizes.
    ExpectSizes({{"hierarchical", Jpeg(750, 500, Segment(0xDE, dhp), 0xC5), 3000, 2000}});
}

TEST(SizeReader, JpegSkipsSegmentsByTheirLengthWithoutReadingThem) {
    // 25 full application segments: the frame header lies 1.6 MB in.
    File before;
    for (int segment = 0; segment < 25; ++segment) {
        Append(before, Segment(0xE2, Zeros(65533)));
    }
    const File file = Jpeg(6000, 4000, before);
    ASSERT_GT(file.size(), 1'600'000u);
    Reading reading;
    const PixelSize size = ReadBytes(file, file.size(), reading);
    EXPECT_EQ(size.width, 6000);
    EXPECT_EQ(size.height, 4000);
    EXPECT_LT(reading.bytes_read, 200u);
}

TEST(SizeReader, JpegFetchesStrayBytesAheadWithTheShortSegmentsBeforeThem) {
    // 600 comments, each followed by stray bytes: a few fetches of 4 KiB, not one per segment.
    File before;
    for (int segment = 0; segment < 600; ++segment) {
        Append(before, Segment(0xFE, Zeros(3)));
        Append(before, Zeros(5));
    }
    const File file = Jpeg(6000, 4000, before);
    Reading reading;
    const PixelSize size = ReadBytes(file, file.size(), reading);
    EXPECT_EQ(size.width, 6000);
    EXPECT_EQ(size.height, 4000);
    EXPECT_LE(reading.reads, file.size() / 4096 + 3);
    EXPECT_LE(reading.bytes_read, file.size() + 8192);
}

TEST(SizeReader, JpegLooksForTheNextMarkerAsFarAsItsBudgetReaches) {
    // Bytes that make no marker, each run longer than a fetch: garbage with stuffed zeros in
    // it, and fill bytes, each before the frame header.
    File garbage = Segment(0xE0, Text("JFIF"));
    for (int run = 0; run < 5000; ++run) {
        Append(garbage, File{0x55, 0xAA, 0xFF, 0x00});
    }
    File fill = Segment(0xE0, Text("JFIF"));
    Append(fill, File(30000, 0xFF));
    ExpectSizes({
        {"20 000 bytes of garbage", Jpeg(6000, 4000, garbage), 6000, 4000},
        {"30 000 fill bytes", Jpeg(4000, 3000, fill), 4000, 3000},
    });
    // Past the budget, it stops looking.
    File endless = Segment(0xE0, Text("JFIF"));
    Append(endless, File(70000, 0x55));
    ExpectRefusals(
        {{"70 000 bytes of garbage", Jpeg(300, 200, endless), kNotAPhoto, "65536 bytes"}});
}

TEST(SizeReader, SimpleFormatsReadTheirHeaders) {
    // An animation's first frame may be smaller than its canvas, which IHDR gives.
    File apng = Png(1920, 1080);
    File frame_control = Zeros(4);
    Big32(frame_control, 640);
    Big32(frame_control, 480);
    Append(frame_control, Zeros(14));
    Append(apng, Chunk("acTL", Zeros(8)));
    Append(apng, Chunk("fcTL", frame_control));
    // The shortest lossless WebP: its 5 bytes of header and a byte of padding.
    File smallest_lossless = WebpLossless(64, 32);
    smallest_lossless.resize(12 + 8 + 5);
    smallest_lossless.push_back(0);
    ExpectSizes({
        {"PNG", Png(4000, 3000), 4000, 3000},
        {"APNG", apng, 1920, 1080},
        {"GIF", Gif(640, 480), 640, 480},
        {"BMP", Bmp(1024, 768), 1024, 768},
        {"BMP stored top-down", Bmp(1024, -768), 1024, 768},
        {"BMP of OS/2", Bmp(320, 200, 12), 320, 200},
        {"BMP version 5", Bmp(3000, 2000, 124), 3000, 2000},
        {"WebP lossy", WebpLossy(3000, 2000), 3000, 2000},
        {"WebP lossy, sides with their scaling bits", WebpLossy(3000 | 0x4000, 2000 | 0xC000), 3000,
         2000},
        {"WebP lossless", WebpLossless(16383, 16383), 16383, 16383},
        {"WebP lossless of 26 bytes", smallest_lossless, 64, 32},
        {"WebP extended: the canvas", WebpExtended(16777216, 4), 16777216, 4},
    });
}

TEST(SizeReader, TiffTakesTheFirstFullResolutionImageInEitherByteOrder) {
    Tiff little;
    little.Add(ImageSize(3000, 2000));
    Tiff big(true);
    big.Add(ImageSize(3000, 2000));
    // A reduced picture first, then the full one.
    Tiff reduced_first;
    reduced_first.Add(ImageSize(160, 120, 1), reduced_first.Next() + 2 + 3 * 12 + 4);
    reduced_first.Add(ImageSize(4000, 3000));
    // Sides as SHORT values.
    Tiff shorts(true);
    shorts.Add({Short(0x100, 640), Short(0x101, 480)});
    // A transparency mask first, then a page of a multi-page document.
    Tiff page_after_mask;
    page_after_mask.Add(ImageSize(3000, 2000, 4), page_after_mask.Next() + 2 + 3 * 12 + 4);
    page_after_mask.Add(ImageSize(2480, 3508, 2));
    // BigTIFF, of 64-bit offsets: the same in either byte order, its sides also as LONG8, and
    // values that do not fit in an entry's 8 bytes.
    Tiff big_tiff(false, 43);
    big_tiff.Add(ImageSize(3000, 2000));
    Tiff big_tiff_reduced_first(true, 43);
    big_tiff_reduced_first.Add(
        ImageSize(160, 120, 1),
        big_tiff_reduced_first.Next() + big_tiff_reduced_first.DirectoryLength(3));
    big_tiff_reduced_first.Add({Long(0xFE, 0), {0x100, 16, {30000}}, {0x101, 16, {20000}}});
    Tiff big_tiff_dng(false, 43);
    big_tiff_dng.Add({Long(0xFE, 0), Long(0x100, 3516), Long(0x101, 2328), Short(0xC612, 0),
                      Rationals(0xC61E, {1, 1, 1, 1}), Rationals(0xC620, {3456, 1, 2304, 1})});
    ExpectSizes({
        {"little-endian", little.Bytes(), 3000, 2000},
        {"big-endian", big.Bytes(), 3000, 2000},
        {"after a reduced picture", reduced_first.Bytes(), 4000, 3000},
        {"sides as SHORT", shorts.Bytes(), 640, 480},
        {"a page after a mask", page_after_mask.Bytes(), 2480, 3508},
        {"BigTIFF", big_tiff.Bytes(), 3000, 2000},
        {"BigTIFF, big-endian, after a reduced picture", big_tiff_reduced_first.Bytes(), 30000,
         20000},
        {"BigTIFF of a DNG", big_tiff_dng.Bytes(), 3456, 2304},
    });
}

// A raw file's layout: a thumbnail in the first directory, naming a preview and the raw
// picture as its sub-images; `raw` holds the raw picture's entries. A DNG says so in the first
// directory.
File RawWithSubImages(std::vector<Entry> raw, bool dng, bool big_endian = false) {
    Tiff tiff(big_endian);
    std::vector<Entry> thumbnail = ImageSize(160, 120, 1);
    if (dng) {
        thumbnail.push_back(Short(0xC612, 0));
    }
    // Its entries and the sub-images' one, then the sub-images' two offsets.
    const auto first_length = static_cast<std::uint32_t>(2 + (thumbnail.size() + 1) * 12 + 4 + 8);
    const std::uint32_t preview = tiff.Next() + first_length;
    const std::uint32_t raw_at = preview + 2 + 3 * 12 + 4;
    thumbnail.push_back({0x14A, 4, {preview, raw_at}});
    tiff.Add(std::move(thumbnail));
    tiff.Add(ImageSize(1616, 1080, 1));
    tiff.Add(std::move(raw));
    return tiff.Bytes();
}

TEST(SizeReader, CameraRawOnTiffTakesTheFinishedPicture) {
    std::vector<Entry> dng_raw = ImageSize(3516, 2328);
    dng_raw.push_back(Rationals(0xC61E, {1, 1, 1, 1}));
    dng_raw.push_back(Long(0xC620, 0));
    dng_raw.back().values = {3456, 2304};
    std::vector<Entry> halved = ImageSize(3000, 2000);
    halved.push_back(Rationals(0xC61E, {1, 2, 1, 1}));  // the picture is shown at half its width
    halved.push_back(Rationals(0xC620, {3009, 1, 2000, 1}));
    std::vector<Entry> no_crop = ImageSize(3516, 2328);

    // CR2: EXIF's dimensions, in the EXIF directory that the first directory names.
    Tiff cr2(false, 42, std::string_view("CR\x02\0\0\0\0\0", 8));
    const std::uint32_t exif_at = cr2.Next() + 2 + 4 * 12 + 4;
    cr2.Add({Long(0xFE, 0), Long(0x100, 1536), Long(0x101, 1024), Long(0x8769, exif_at)});
    cr2.Add({Long(0xA002, 3456), Long(0xA003, 2304)});

    // ORF's first image, whichever of its three signatures it has ("IIRO", "IIRS", "MMOR");
    // PEF's raw picture first, then a thumbnail.
    Tiff orf(false, 0x4F52);
    orf.Add(ImageSize(4032, 3024));
    Tiff orf_rs(false, 0x5352);
    orf_rs.Add(ImageSize(5184, 3888));
    Tiff orf_big(true, 0x4F52);
    orf_big.Add(ImageSize(3648, 2736));
    Tiff pef(true);
    pef.Add(ImageSize(6000, 4000), pef.Next() + 2 + 3 * 12 + 4);
    pef.Add(ImageSize(160, 120, 1));

    // RW2: the picture within the sensor's borders; the sensor without them.
    Tiff rw2(false, 0x55);
    rw2.Add(
        {Short(2, 3724), Short(3, 2754), Short(4, 6), Short(5, 8), Short(6, 2742), Short(7, 3656)});
    Tiff rw2_sensor(false, 0x55);
    rw2_sensor.Add({Short(2, 3724), Short(3, 2754)});

    ExpectSizes({
        {"DNG: the default crop of the raw picture", RawWithSubImages(dng_raw, true), 3456, 2304},
        {"DNG: the default scale, rounded half up", RawWithSubImages(halved, true, true), 1505,
         2000},
        {"DNG: without a crop, the raw picture", RawWithSubImages(no_crop, true), 3516, 2328},
        {"NEF, ARW: the raw picture among the sub-images",
         RawWithSubImages(ImageSize(6048, 4024), false, true), 6048, 4024},
        {"a crop counts in a DNG only", RawWithSubImages(dng_raw, false), 3516, 2328},
        {"CR2", cr2.Bytes(), 3456, 2304},
        {"ORF", orf.Bytes(), 4032, 3024},
        {"ORF of IIRS", orf_rs.Bytes(), 5184, 3888},
        {"ORF of MMOR", orf_big.Bytes(), 3648, 2736},
        {"PEF", pef.Bytes(), 6000, 4000},
        {"RW2", rw2.Bytes(), 3648, 2736},
        {"RW2 without borders", rw2_sensor.Bytes(), 3724, 2754},
    });
}

TEST(SizeReader, Cr2WithoutExifDimensionsTakesTheRawImage) {
    Tiff cr2(false, 42, std::string_view("CR\x02\0\0\0\0\0", 8));
    for (int directory = 0; directory < 3; ++directory) {
        cr2.Add(ImageSize(1536, 1024, 1), cr2.Next() + 2 + 3 * 12 + 4);
    }
    cr2.Add({Long(0x100, 5202), Long(0x101, 3465)});
    ExpectSizes({{"CR2's fourth directory", cr2.Bytes(), 5202, 3465}});
}

TEST(SizeReader, HeifTakesThePrimaryItemAndItsCleanAperture) {
    const File extent = Boxes({Ispe(3000, 2000), Ispe(320, 240)});
    const File aperture = Boxes({Ispe(3000, 2000), Clap(2400, 1, 1800, 1), Ispe(320, 240)});
    const File half = Boxes({Ispe(3000, 2000), Clap(4799, 2, 3597, 2), Ispe(320, 240)});
    File truncated = Heif("heic", extent, 1, 1);
    truncated.resize(truncated.size() - 8);  // its media box now ends past the file
    ExpectSizes({
        {"HEIC", Heif("heic", extent, 1, 1), 3000, 2000},
        {"AVIF", Heif("avif", extent, 1, 1), 3000, 2000},
        {"clean aperture", Heif("avif", aperture, 2, 1), 2400, 1800},
        {"clean aperture, rounded half up", Heif("heic", half, 2, 1), 2400, 1799},
        {"cut off after its metadata", truncated, 3000, 2000},
        {"primary item 2", Heif("heic", extent, 1, 1, {.primary = 2}), 3000, 2000},
        {"primary item's properties named last", Heif("heic", extent, 1, 1, {.primary_last = true}),
         3000, 2000},
        {"32-bit item IDs", Heif("avif", extent, 1, 1, {.ipma_version = 1}), 3000, 2000},
        {"15-bit places", Heif("avif", aperture, 2, 1, {.wide_places = true}), 2400, 1800},
    });
}

TEST(SizeReader, Cr3TakesExifDimensionsElseTheFirstTrack) {
    Tiff exif;
    exif.Add({Long(0xA002, 6000), Long(0xA003, 4000)});
    File canon(16);
    const std::uint8_t id[] = {0x85, 0xC0, 0xB6, 0x87, 0x82, 0x0F, 0x11, 0xE0,
                               0x81, 0x11, 0xF4, 0xCE, 0x46, 0x2B, 0x6A, 0x48};
    std::copy(std::begin(id), std::end(id), canon.begin());
    File canon_without_exif = canon;
    Append(canon, Boxes({Box("CNCV", Text("CanonCR3_001/00.09.00/00.00.00")),
                         Box("CMT1", Zeros(16)), Box("CMT2", exif.Bytes())}));
    Append(canon_without_exif,
           Boxes({Box("CNCV", Text("CanonCR3_001/00.09.00/00.00.00")), Box("CMT1", Zeros(16))}));
    // The track's picture is the sensor's; EXIF gives it as it is shown.
    File entry = Zeros(24);
    Big16(entry, 6024);
    Big16(entry, 4020);
    Append(entry, Zeros(50));
    File descriptions = Zeros(4);
    Big32(descriptions, 1);
    Append(descriptions, Box("CRAW", entry));
    const File track =
        Box("trak", Box("mdia", Box("minf", Box("stbl", Box("stsd", descriptions)))));
    const File with_exif = Boxes(
        {FileType("crx ", {"crx ", "isom"}), Box("moov", Boxes({Box("uuid", canon), track}))});
    const File without_exif = Boxes({FileType("crx ", {"crx ", "isom"}), Box("moov", track)});
    const File without_cmt2 = Boxes({FileType("crx ", {"crx ", "isom"}),
                                     Box("moov", Boxes({Box("uuid", canon_without_exif), track}))});
    ExpectSizes({
        {"CR3 with EXIF", with_exif, 6000, 4000},
        {"CR3's first track", without_exif, 6024, 4020},
        {"CR3's metadata without EXIF", without_cmt2, 6024, 4020},
    });
    File no_entry = Zeros(4);
    Big32(no_entry, 1);
    const File empty_descriptions = Boxes(
        {FileType("crx ", {"crx ", "isom"}),
         Box("moov", Box("trak", Box("mdia", Box("minf", Box("stbl", Box("stsd", no_entry))))))});
    // EXIF whose directory runs on past its box, into the track's.
    File exif_cut = canon_without_exif;
    File cut_tiff = exif.Bytes();
    cut_tiff.resize(cut_tiff.size() - 8);
    Append(exif_cut, Box("CMT2", cut_tiff));
    const File exif_past_its_box = Boxes(
        {FileType("crx ", {"crx ", "isom"}), Box("moov", Boxes({Box("uuid", exif_cut), track}))});
    ExpectRefusals({{"CR3 of EXIF past its box", exif_past_its_box, kNotAPhoto, "cut off"}});
    ExpectRefusals({{"CR3 of a sample description without an entry", empty_descriptions, kNotAPhoto,
                     "without an entry"}});
}

TEST(SizeReader, JpegXlReadsTheSizeHeaderBareOrInItsContainer) {
    File with_long_box = Box("JXL ", File{0x0D, 0x0A, 0x87, 0x0A});
    Big32(with_long_box, 1);
    Append(with_long_box, "jxll");
    Big64(with_long_box, 16 + 1);
    with_long_box.push_back(5);
    Append(with_long_box, Box("jxlc", JxlCodestream(6000, 4000)));
    ExpectSizes({
        {"codestream", JxlCodestream(3000, 2000), 3000, 2000},
        {"sides of 9 bits", JxlCodestream(512, 300, 0, 0), 512, 300},
        {"sides of 13 bits", JxlCodestream(8192, 5000, 0, 1), 8192, 5000},
        {"sides of 18 bits", JxlCodestream(262144, 100000, 0, 2), 262144, 100000},
        {"small size header", JxlSmallCodestream(256, 128), 256, 128},
        {"ratio 3:2", JxlCodestream(0, 2000, 4), 3000, 2000},
        {"ratio 16:9", JxlCodestream(0, 1080, 5), 1920, 1080},
        {"container", JxlContainer(JxlCodestream(4000, 3000), false), 4000, 3000},
        {"partial codestream boxes", JxlContainer(JxlCodestream(4000, 3000), true), 4000, 3000},
        {"a box of a 64-bit length first", with_long_box, 6000, 4000},
    });
    // A codestream box that holds the signature alone; what follows it is not its codestream.
    File signature_alone = JxlContainer(File{0xFF, 0x0A}, false);
    const File rest = JxlCodestream(4000, 3000);
    signature_alone.insert(signature_alone.end(), rest.begin() + 2, rest.end());
    ExpectRefusals({{"codestream box of 2 bytes", signature_alone, kNotAPhoto, "cut off"}});
}

TEST(SizeReader, RafAndMrwReadTheirOwnDirectories) {
    ExpectSizes({
        {"RAF: the cropped size", Raf(4352, 1444, 4256, 1424), 4256, 1424},
        {"RAF without it: the full size", Raf(6160, 4032, 0, 0), 6160, 4032},
        {"RAF: the cropped size named first", Raf(6384, 4182, 6240, 4160, true), 6240, 4160},
        {"MRW", Mrw(3264, 2448), 3264, 2448},
    });
}

// --- What is refused -------------------------------------------------------------------------

TEST(SizeReader, RefusesWhatIsNoPhotoItCanRead) {
    File zero_length = Jpeg(300, 200);
    zero_length.insert(zero_length.begin() + 2, {0xFF, 0xE1, 0x00, 0x00});
    File cut_off = Jpeg(300, 200);
    cut_off.resize(10);
    File scan_first{0xFF, 0xD8};
    Append(scan_first, Segment(0xDA, Zeros(6)));
    // Cut off after the width: the field that is missing is the height, at 20. The user's
    // message names neither the structure nor the place.
    File png_cut_off = Png(300, 200);
    png_cut_off.resize(20);
    File many_segments;
    for (int segment = 0; segment < 2500; ++segment) {
        Append(many_segments, Segment(0xFE, Zeros(1)));
    }
    ExpectRefusals({
        {"empty", {}, kNotAPhoto, "empty"},
        {"text", Text("Liebe Grüße aus dem Urlaub\n"), kNotAPhoto, "first bytes"},
        {"JPEG cut off in its frame header", cut_off, kNotAPhoto, "cut off"},
        {"JPEG segment of length 0", zero_length, kNotAPhoto, "length 0"},
        {"JPEG scan before a frame", scan_first, kNotAPhoto, "before the scan"},
        {"JPEG of a reserved marker", Jpeg(300, 200, Segment(0x25, Zeros(4))), kNotAPhoto,
         "reserved marker 37"},
        {"JPEG of too many segments", Jpeg(300, 200, many_segments), kNotAPhoto, "more than 2000"},
        {"PNG without its header first", Png(300, 200, "IDAT"), kNotAPhoto, "PNG"},
        {"PNG cut off in its image header", png_cut_off, kNotAPhoto,
         "PNG: the image header cut off at 20"},
        {"BMP of an unknown header", Bmp(300, 200, 20), kNotAPhoto, "20 bytes"},
        {"WebP of an unknown chunk", Riff("ALPH", Zeros(20)), kNotAPhoto, "unknown first chunk"},
        {"BigTIFF of 4-byte offsets",
         [] {
             File file = Text("II");
             Append(file, File{43, 0, 4, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0});
             return file;
         }(),
         kNotAPhoto, "offsets of another size"},
        {"TIFF of an unknown kind",
         [] {
             Tiff other(false, 44);
             other.Add(ImageSize(300, 200));
             return other.Bytes();
         }(),
         kNotAPhoto, "kind 44"},
        {"ISO media of a video", Boxes({FileType("isom", {"mp41"}), Box("moov", Zeros(8))}),
         kNotAPhoto, "brand"},
    });
}

TEST(SizeReader, RefusesSidesOutOfRange) {
    ExpectRefusals({
        {"width 0", Png(0, 2000), kInvalidSize, "0 x 2000"},
        {"height 0, waiting for DNL", Jpeg(3000, 0), kInvalidSize, "3000 x 0"},
        {"width 2^31", Png(2147483648, 2000), kInvalidSize, "2147483648"},
        {"a side of 4294967295", Png(4294967295, 1), kInvalidSize, "4294967295"},
        {"BMP of the most negative height", Bmp(300, -2147483648LL), kInvalidSize, "2147483648"},
        {"BMP of a negative width", Bmp(-300, 200), kInvalidSize, "-300"},
        {"one line more than 2^40 pixels", Png(1048576, 1048577), kInvalidSize, "2^40"},
    });
    // The largest that are taken.
    ExpectSizes({
        {"2147483647 x 512", Png(2147483647, 512), 2147483647, 512},
        {"2^40 pixels", Png(1048576, 1048576), 1048576, 1048576},
    });
}

TEST(SizeReader, RefusesLoopsAndLengthsBeyondItsContainers) {
    // A reduced first directory that names itself as the next one.
    Tiff loop;
    loop.Add(ImageSize(160, 120, 1), 8);
    // BigTIFF directories and values at offsets that, added to where the structure starts,
    // would pass 2^64 and come round to its start.
    Tiff far_directory(false, 43);
    far_directory.Add(ImageSize(160, 120, 1), 0xFFFFFFFF);
    File farthest_directory = far_directory.Bytes();
    std::fill_n(farthest_directory.end() - 8, 8, 0xFF);
    Tiff far_values(false, 43);
    far_values.Add({Long(0xFE, 0), Rationals(0xC61E, {1, 1, 1, 1}), Long(0x100, 300),
                    Long(0x101, 200), Short(0xC612, 0), Rationals(0xC620, {300, 1, 200, 1})});
    File farthest_values = far_values.Bytes();
    // The default crop's offset, in its entry's last 8 bytes.
    const std::size_t crop_entry = 16 + 8 + 5 * 20;
    std::fill_n(farthest_values.begin() + crop_entry + 12, 8, 0xFF);
    // A box of 2^64 - 1 bytes before the metadata.
    File huge = FileType("avif", {"mif1", "avif"});
    Big32(huge, 1);
    Append(huge, "free");
    Big64(huge, 0xFFFFFFFFFFFFFFFF);
    Append(huge, Heif("avif", Boxes({Ispe(300, 200)}), 1, 0));
    // A child box that claims more than its parent holds.
    File inside = Heif("heic", Boxes({Ispe(300, 200)}), 1, 0);
    const std::size_t hdlr = std::string(inside.begin(), inside.end()).find("hdlr") - 4;
    inside[hdlr + 2] = 0x7F;
    // A clean aperture divided by 0, or larger than the picture.
    const File by_zero = Heif("avif", Boxes({Ispe(300, 200), Clap(300, 0, 200, 1)}), 2, 0);
    const File larger = Heif("avif", Boxes({Ispe(300, 200), Clap(400, 1, 200, 1)}), 2, 0);
    // A primary item box of version 1 whose 32-bit ID is cut off (found by fuzzing).
    File pitm_cut = Heif("avif", Boxes({Ispe(300, 200)}), 1, 0);
    const std::size_t pitm = std::string(pitm_cut.begin(), pitm_cut.end()).find("pitm");
    pitm_cut[pitm + 4] = 1;
    ExpectRefusals({
        {"TIFF directory that names itself", loop.Bytes(), kNotAPhoto, "names itself"},
        {"BigTIFF directory at 2^64 - 1", farthest_directory, kNotAPhoto, "no directory at"},
        {"BigTIFF values at 2^64 - 1", farthest_values, kNotAPhoto, "cut off"},
        {"primary item's ID cut off", pitm_cut, kNotAPhoto, "primary item box cut off"},
        {"box of 2^64 bytes", huge, kNotAPhoto, "no metadata box"},
        {"box larger than its container", inside, kNotAPhoto, "larger than the box"},
        {"clean aperture divided by 0", by_zero, kNotAPhoto, "divided by 0"},
        {"clean aperture larger than the picture", larger, kNotAPhoto, "larger than"},
    });
}

// A box whose size is 0 runs to the end of the file. Only a box at the top may: one inside
// another is broken, whatever it holds.
TEST(SizeReader, OnlyABoxAtTheTopRunsToTheEnd) {
    const auto with_size_0 = [](File file, std::string_view type) {
        const std::size_t at = std::string(file.begin(), file.end()).find(type) - 4;
        std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(at), 4, 0);
        return file;
    };
    const File jxlc_last = with_size_0(JxlContainer(JxlCodestream(4000, 3000), false), "jxlc");
    ExpectSizes({{"JPEG XL codestream box to the end", jxlc_last, 4000, 3000}});
    // The spatial extent is the last property of its container, so that running to the end of
    // the container would give it the very bytes it has.
    const File ispe_inside = with_size_0(Heif("heic", Boxes({Ispe(300, 200)}), 1, 0), "ispe");
    ExpectRefusals({{"spatial extent to the end of its container", ispe_inside, kNotAPhoto,
                     "to the end inside another box"}});
}

TEST(SizeReader, ManyBoxesAtHandAreReadOnAFlatStack) {
    // 900 boxes before the ones that matter, fetched a few kilobytes at a time: most of them
    // are read without waiting for bytes. Each must not cost a frame of stack (WebAssembly's
    // is 64 KiB).
    File file = Heif("heic", Boxes({Ispe(4000, 3000)}), 1, 0);
    const std::size_t meta = std::string(file.begin(), file.end()).find("meta") - 4;
    File free_boxes;
    for (int box = 0; box < 900; ++box) {
        Append(free_boxes, Box("free", {}));
    }
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(meta + 12), free_boxes.begin(),
                free_boxes.end());
    const std::uint32_t meta_length = (std::uint32_t{file[meta + 2]} << 8 | file[meta + 3]) +
                                      static_cast<std::uint32_t>(free_boxes.size());
    file[meta + 2] = static_cast<std::uint8_t>(meta_length >> 8);
    file[meta + 3] = static_cast<std::uint8_t>(meta_length);
    ExpectSizes({{"900 free boxes in the metadata", file, 4000, 3000}});
}

TEST(SizeReader, ReadsNoMoreThanItsBudget) {
    // Directories of 1000 entries each, none of them an image: six of them are more than the
    // 64 KiB that it reads of a file.
    Tiff tiff;
    for (int directory = 0; directory < 8; ++directory) {
        std::vector<Entry> entries(1000, Long(0x131, 0));
        entries.front() = Long(0xFE, 1);
        tiff.Add(entries, tiff.Next() + 2 + 1000 * 12 + 4);
    }
    const calc::EReadError error = RefusalOf(tiff.Bytes());
    EXPECT_EQ(error.message(), kNotAPhoto);
    EXPECT_NE(error.detail().find("65536 bytes"), std::string::npos) << error.detail();
}

TEST(SizeReader, AFileOfFourGibibytesCostsWhatItsHeaderDoes) {
    // A valid header in front of a sparse hole: as many reads as for the header alone, and a
    // few kilobytes at most.
    const std::uint64_t size = std::uint64_t{4} << 30;
    for (const File& header :
         {Png(6000, 4000), Jpeg(6000, 4000), Heif("heic", Ispe(6000, 4000), 1, 0)}) {
        Reading alone;
        ReadBytes(header, header.size(), alone);
        Reading reading;
        const PixelSize read = ReadBytes(header, size, reading);
        EXPECT_EQ(read.width, 6000);
        EXPECT_EQ(read.height, 4000);
        EXPECT_EQ(reading.reads, alone.reads);
        EXPECT_LE(reading.bytes_read, 8192u);
        EXPECT_TRUE(reading.within_file);
    }
}

TEST(SizeReader, AFileThatBecomesShorterWhileItIsReadIsRefused) {
    const File file = Jpeg(3000, 2000, Segment(0xE1, Zeros(100)));
    // Cut in the first segment, and in the frame header after it.
    for (const std::uint64_t left : {20u, 110u}) {
        SCOPED_TRACE(left);
        SizeReader reader(file.size(), "Foto");
        while (const auto range = reader.Wanted()) {
            const std::uint64_t end = std::min(range->offset + range->length, left);
            reader.Give(std::vector<std::uint8_t>(
                file.begin() + static_cast<std::ptrdiff_t>(std::min(range->offset, left)),
                file.begin() + static_cast<std::ptrdiff_t>(end)));
        }
        EXPECT_THROW(reader.Result(), calc::EReadError);
    }
}

TEST(SizeOfBitmapInfo, ReadsTheHeaderOfABareBitmap) {
    File bitmap = Bmp(1920, -1080);
    bitmap.erase(bitmap.begin(), bitmap.begin() + 14);
    const PixelSize size = SizeOfBitmapInfo(bitmap, std::string(kPastedImageName));
    EXPECT_EQ(size.width, 1920);
    EXPECT_EQ(size.height, 1080);
    try {
        SizeOfBitmapInfo(File{40, 0}, std::string(kPastedImageName));
        ADD_FAILURE() << "a header cut off is taken";
    } catch (const calc::EReadError& error) {
        EXPECT_EQ(error.message(), "'Eingefügtes Bild' ist kein lesbares Foto");
    }
}

}  // namespace
}  // namespace photo
