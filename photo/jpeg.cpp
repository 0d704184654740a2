// JPEG: the markers from the start of the file up to the main picture's frame header, every
// segment before it skipped by its length (EXIF and its thumbnail among them, unread).

#include <algorithm>
#include <string>

#include "photo/formats.h"

namespace photo::internal {
namespace {

// The frame headers of every coding process: baseline, extended, progressive and lossless,
// with Huffman or arithmetic coding, differential or not (SOF0-3, 5-7, 9-11, 13-15), and the
// hierarchical picture's DHP, which comes before its frames and gives the whole size.
bool IsFrameHeader(std::uint8_t marker) {
    const bool start_of_frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    return start_of_frame || marker == 0xDE;
}

// Markers that stand alone, without a length: the restart markers and TEM.
bool StandsAlone(std::uint8_t marker) {
    return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}

std::string At(std::uint64_t offset) {
    return " at " + std::to_string(offset);
}

// Some writers leave bytes between a segment and the next marker; so many of them are looked
// through for it, at most.
constexpr std::uint32_t kMaxStrayBytes = 256;

// After a short segment, the next ones are often short too (the tables, the application
// segments of a camera's metadata): so many bytes are fetched ahead with the next marker.
// After a long one nothing is, so that skipping long segments costs a few bytes each.
constexpr std::uint32_t kShortSegment = 4096;

// Where the next marker starts after stray bytes at `at`.
Step<std::uint64_t> SkipStrayBytes(Input& in, std::uint64_t at) {
    const Bytes stray = co_await in.Read(at, kMaxStrayBytes, kShortSegment);
    const auto marker = std::find(stray.begin(), stray.end(), std::uint8_t{0xFF});
    if (marker == stray.end()) {
        in.NotAPhoto("JPEG: no marker" + At(at));
    }
    co_return at + static_cast<std::uint64_t>(marker - stray.begin());
}

}  // namespace

Step<Extent> ReadJpeg(Input& in) {
    std::uint64_t at = 2;  // after the start of image
    std::uint32_t ahead = 0;
    for (;;) {
        in.CountStep();
        Bytes marker = co_await in.Read(at, 4, ahead);
        if (!marker.empty() && marker[0] != 0xFF) {
            at = co_await SkipStrayBytes(in, at);
            marker = co_await in.Read(at, 4);
        }
        if (marker.size() < 2) {
            in.NotAPhoto("JPEG: no marker" + At(at));
        }
        const std::uint8_t code = marker[1];
        if (code == 0xFF) {  // a fill byte before the marker
            at += 1;
            continue;
        }
        if (StandsAlone(code)) {
            at += 2;
            continue;
        }
        if (code == 0xDA || code == 0xD9) {
            in.NotAPhoto("JPEG: no frame header before the scan" + At(at));
        }
        if (marker.size() < 4) {
            in.NotAPhoto("JPEG: a segment cut off" + At(at));
        }
        const std::uint16_t length = BigEndian16(marker, 2);
        if (length < 2) {
            in.NotAPhoto("JPEG: a segment of length " + std::to_string(length) + At(at));
        }
        if (IsFrameHeader(code)) {
            // Sample precision, then the number of lines and the samples per line.
            const Bytes frame = co_await in.Read(at + 4, 5);
            if (length < 7 || frame.size() < 5) {
                in.NotAPhoto("JPEG: a frame header cut off" + At(at));
            }
            co_return Extent{BigEndian16(frame, 3), BigEndian16(frame, 1)};
        }
        at += 2u + length;
        ahead = length < kShortSegment ? kShortSegment : 0;
    }
}

}  // namespace photo::internal
