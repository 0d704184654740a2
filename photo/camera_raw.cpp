// The camera raw formats of a structure of their own: Fujifilm's RAF and Minolta's MRW.

#include <string>

#include "photo/formats.h"

namespace photo::internal {
namespace {

// RAF's tags of the raw picture's size: height first, then width, 16 bits each.
constexpr std::uint16_t kRawImageFullSize = 0x100;
constexpr std::uint16_t kRawImageCroppedSize = 0x111;

// What is fetched ahead of a directory of small records.
constexpr std::uint32_t kRecordsAhead = 512;

}  // namespace

// The header ("FUJIFILMCCD-RAW ", versions, the camera) holds at 0x5C the offset of the raw
// picture's directory: the number of its records, then each record's tag, the length of its
// data, and its data.
Step<Extent> ReadRaf(Input& in) {
    const Bytes header = co_await in.Read(0x5C, 4);
    if (header.size() < 4) {
        in.NotAPhoto("RAF: a header cut off");
    }
    const std::uint64_t directory = BigEndian32(header, 0);
    const Bytes count_bytes = co_await in.Read(directory, 4, kRecordsAhead);
    if (count_bytes.size() < 4) {
        in.NotAPhoto("RAF: no directory at " + std::to_string(directory));
    }
    const std::uint32_t count = BigEndian32(count_bytes, 0);
    std::optional<Extent> full;
    std::uint64_t at = directory + 4;
    for (std::uint32_t record = 0; record < count; ++record) {
        in.CountStep();
        const Bytes record_header = co_await in.Read(at, 4, kRecordsAhead);
        if (record_header.size() < 4) {
            break;  // no more records in the file
        }
        const std::uint16_t tag = BigEndian16(record_header, 0);
        const std::uint16_t length = BigEndian16(record_header, 2);
        if (tag == kRawImageCroppedSize || tag == kRawImageFullSize) {
            const Bytes sides = co_await in.Read(at + 4, 4);
            if (length < 4 || sides.size() < 4) {
                in.NotAPhoto("RAF: a raw image size cut off");
            }
            const Extent size{BigEndian16(sides, 2), BigEndian16(sides, 0)};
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

// "\0MRM" and the length of the blocks that follow it; each block is its name ("\0PRD",
// "\0TTW", ...) and its length. The picture's size is in PRD: after 8 bytes of version, the
// sensor's height and width, then the picture's height and width.
Step<Extent> ReadMrw(Input& in) {
    const Bytes header = co_await in.Read(0, 8);
    if (header.size() < 8) {
        in.NotAPhoto("MRW: a header cut off");
    }
    const std::uint64_t end = std::min<std::uint64_t>(8u + BigEndian32(header, 4), in.Size());
    for (std::uint64_t at = 8; RoomFor(at, end, 8);) {
        in.CountStep();
        const Bytes block = co_await in.Read(at, 8);
        if (block.size() < 8) {
            break;
        }
        const std::uint32_t length = BigEndian32(block, 4);
        if (HasAt(block, 0, std::string_view("\0PRD", 4))) {
            const Bytes prd = co_await in.Read(at + 8, 16);
            if (length < 16 || prd.size() < 16) {
                in.NotAPhoto("MRW: a PRD block cut off");
            }
            co_return Extent{BigEndian16(prd, 14), BigEndian16(prd, 12)};
        }
        at += 8u + length;
    }
    in.NotAPhoto("MRW: no PRD block");
}

}  // namespace photo::internal
