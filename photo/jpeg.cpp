// JPEG, as ITU-T T.81 (ISO/IEC 10918-1) defines its interchange format: the markers from the
// start of the file up to the main picture's frame header (B.2.2; a hierarchical picture's DHP,
// B.3.2), every segment before it skipped by its length (EXIF and its thumbnail among them,
// unread). Markers are found as a decoder finds them (B.1.1.2, F.1.2.3): any bytes that make no
// marker before one are passed over, fill bytes (0xFF 0xFF) and a stuffed zero (0xFF 0x00)
// among them.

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

bool IsMarker(std::uint8_t first, std::uint8_t second) {
    return first == 0xFF && IsMarkerCode(second);
}

bool BeginsWithMarker(Bytes bytes) {
    return !bytes.empty() &&
           std::adjacent_find(bytes.begin(), bytes.end(), IsMarker) == bytes.begin();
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
        const auto marker = std::adjacent_find(bytes.begin(), bytes.end(), IsMarker);
        if (marker != bytes.end()) {
            co_return at + static_cast<std::uint64_t>(marker - bytes.begin());
        }
        if (bytes.size() < kScanLength) {
            in.NotAPhoto("JPEG: no marker" + At(at));
        }
        // A last 0xFF may begin a marker in the bytes that follow.
        at += bytes.size() - (bytes.back() == 0xFF ? 1 : 0);
    }
}

}  // namespace

bool IsJpeg(Bytes start) {
    return HasAt(start, 0, "\xFF\xD8\xFF");
}

Step<Extent> ReadJpeg(Input& in) {
    std::uint64_t at = 2;  // after the start of image
    std::uint32_t ahead = 0;
    for (;;) {
        in.CountStep();
        Bytes bytes = co_await in.Read(at, 4, ahead);
        if (!BeginsWithMarker(bytes)) {
            at = co_await FindMarker(in, at);
            bytes = co_await in.Read(at, 4);
        }
        Fields marker(in, bytes, "JPEG: a segment", at);
        marker.Skip(1);
        const std::uint8_t code = marker.U8();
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
        const std::uint16_t length = marker.U16();
        if (length < 2) {
            in.NotAPhoto("JPEG: a segment of length " + std::to_string(length) + At(at));
        }
        if (IsFrameHeader(code)) {
            // Sample precision, then the number of lines and the samples per line.
            Fields frame(in, co_await in.Read(at + 4, 5), "JPEG: a frame header", at + 4);
            if (length < 7) {
                in.NotAPhoto("JPEG: a frame header cut off" + At(at));
            }
            frame.Skip(1);
            const std::uint16_t lines = frame.U16();
            co_return Extent{frame.U16(), lines};
        }
        at += 2u + length;
        ahead = length < kShortSegment ? kShortSegment : 0;
    }
}

}  // namespace photo::internal
