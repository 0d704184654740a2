// The camera raw formats of a structure of their own, which their makers do not document;
// read as exiftool's and dcraw's descriptions of them have it:
//   RAF  Fujifilm's: a header, then a directory of records of the raw picture's data
//   MRW  Minolta's: a header, then blocks, PRD among them (the picture's dimensions)

#include <string>

#include "photo/formats.h"

namespace photo::internal {
namespace {

// RAF's records of the raw picture's size: height first, then width, 16 bits each.
constexpr std::uint16_t kRawImageFullSize = 0x100;
constexpr std::uint16_t kRawImageCroppedSize = 0x111;

// The name of MRW's block of picture dimensions.
constexpr std::string_view kPictureDimensions("\0PRD", 4);

// What is fetched ahead of a directory of small records.
constexpr std::uint32_t kRecordsAhead = 512;

}  // namespace

bool IsRaf(Bytes start) {
    return HasAt(start, 0, "FUJIFILMCCD-RAW ");
}

// The header ("FUJIFILMCCD-RAW ", versions, the camera) holds at 0x5C the offset of the raw
// picture's directory: the number of its records, then each record's tag, the length of its
// data, and its data.
Step<Extent> ReadRaf(Input& in) {
    Fields header(in, co_await in.Read(0x5C, 4), "RAF: the header", 0x5C);
    const std::uint64_t directory = header.U32();
    Fields count(in, co_await in.Read(directory, 4, kRecordsAhead), "RAF: the directory",
                 directory);
    const std::uint32_t records = count.U32();
    std::optional<Extent> full;
    std::uint64_t at = directory + 4;
    for (std::uint32_t index = 0; index < records; ++index) {
        in.CountStep();
        Fields record(in, co_await in.Read(at, 4, kRecordsAhead), "RAF: a record", at);
        if (!record.Has(4)) {
            break;  // no more records in the file
        }
        const std::uint16_t tag = record.U16();
        const std::uint16_t length = record.U16();
        if (tag == kRawImageCroppedSize || tag == kRawImageFullSize) {
            Fields sides(in, co_await in.Read(at + 4, 4), "RAF: a raw image size", at + 4);
            if (length < 4) {
                in.NotAPhoto("RAF: a raw image size cut off");
            }
            const std::uint16_t height = sides.U16();
            const Extent size{sides.U16(), height};
            if (tag == kRawImageCroppedSize) {
                co_return size;
            }
            full = size;
        }
        at += 4u + length;
    }
    if (!full) {
        in.NotAPhoto("RAF: no raw image size");
    }
    co_return *full;
}

bool IsMrw(Bytes start) {
    return HasAt(start, 0, std::string_view("\0MRM", 4));
}

// "\0MRM" and the length of the blocks that follow it; each block is its name ("\0PRD",
// "\0TTW", ...) and its length. The picture's size is in PRD: after 8 bytes of version, the
// sensor's height and width, then the picture's height and width.
Step<Extent> ReadMrw(Input& in) {
    Fields header(in, co_await in.Read(0, 8), "MRW: the header", 0);
    header.Skip(4);
    const std::uint64_t end = std::min<std::uint64_t>(8u + header.U32(), in.Size());
    for (std::uint64_t at = 8; RoomFor(at, end, 8);) {
        in.CountStep();
        Fields block(in, co_await in.Read(at, 8), "MRW: a block", at);
        if (!block.Has(8)) {
            break;
        }
        const std::string_view name = block.Text(4);
        const std::uint32_t length = block.U32();
        if (name == kPictureDimensions) {
            Fields prd(in, co_await in.Read(at + 8, 16), "MRW: a PRD block", at + 8);
            if (length < 16) {
                in.NotAPhoto("MRW: a PRD block cut off");
            }
            prd.Skip(12);  // the version, the sensor's height and width
            const std::uint16_t height = prd.U16();
            co_return Extent{prd.U16(), height};
        }
        at += 8u + length;
    }
    in.NotAPhoto("MRW: no PRD block");
}

}  // namespace photo::internal
