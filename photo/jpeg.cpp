// JPEG: the markers from the start of the file up to the main picture's frame header, every
// segment before it skipped by its length (EXIF and its thumbnail among them, unread). Markers
// are found as a decoder finds them: any bytes that make no marker before one are passed over,
// fill bytes (0xFF 0xFF) and a stuffed zero (0xFF 0x00) among them.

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

// The reserved markers (RES), which no JPEG file holds: a decoder stops at one, and what
// follows it is no segment to skip by its length.
bool IsReserved(std::uint8_t marker) {
    return marker >= 0x02 && marker <= 0xBF;
}

// Whether 0xFF followed by `code` is a marker: neither a stuffed zero nor another fill byte.
bool IsMarkerCode(std::uint8_t code) {
    return code != 0x00 && code != 0xFF;
}

bool BeginsWithMarker(Bytes bytes) {
    return bytes.size() >= 2 && bytes[0] == 0xFF && IsMarkerCode(bytes[1]);
}

std::string At(std::uint64_t offset) {
    return " at " + std::to_string(offset);
}

// Bytes looked through at once for the next marker.
constexpr std::uint32_t kScanLength = 256;

// After a short segment, the next ones are often short too (the tables, the application
// segments of a camera's metadata): so many bytes are fetched ahead with the next marker.
// After a long one nothing is, so that skipping long segments costs a few bytes each.
constexpr std::uint32_t kShortSegment = 4096;

// Where the next marker starts, at `at` or after bytes that make none. However many of these
// there are, only the reader's budget limits how far it looks.
Step<std::uint64_t> FindMarker(Input& in, std::uint64_t at) {
    for (;;) {
        const Bytes bytes = co_await in.Read(at, kScanLength, kShortSegment);
        if (bytes.size() < 2) {
            in.NotAPhoto("JPEG: no marker" + At(at));
        }
        for (std::size_t place = 0; place + 1 < bytes.size(); ++place) {
            if (bytes[place] == 0xFF && IsMarkerCode(bytes[place + 1])) {
                co_return at + place;
            }
        }
        // A last 0xFF may begin a marker in the bytes that follow.
        at += bytes.size() - (bytes.back() == 0xFF ? 1 : 0);
    }
}

}  // namespace

Step<Extent> ReadJpeg(Input& in) {
    std::uint64_t at = 2;  // after the start of image
    std::uint32_t ahead = 0;
    for (;;) {
        in.CountStep();
        Bytes marker = co_await in.Read(at, 4, ahead);
        if (!BeginsWithMarker(marker)) {
            at = co_await FindMarker(in, at);
            marker = co_await in.Read(at, 4);
        }
        const std::uint8_t code = marker[1];
        if (StandsAlone(code)) {
            at += 2;
            continue;
        }
        if (code == 0xDA || code == 0xD9) {
            in.NotAPhoto("JPEG: no frame header before the scan" + At(at));
        }
        if (IsReserved(code)) {
            in.NotAPhoto("JPEG: the reserved marker " + std::to_string(code) + At(at));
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
