// The formats whose size stands in a header of fixed place: PNG, GIF, BMP and WebP.

#include <cstdlib>
#include <string>

#include "photo/formats.h"

namespace photo::internal {

// The signature, then the image header as the first chunk: its length, "IHDR", the width and
// the height. An animated PNG's first frame has the same header, the canvas.
Step<Extent> ReadPng(Input& in) {
    const Bytes header = co_await in.Read(8, 16);
    if (header.size() < 16 || !HasAt(header, 4, "IHDR") || BigEndian32(header, 0) != 13) {
        in.NotAPhoto("PNG: no image header first");
    }
    co_return Extent{BigEndian32(header, 8), BigEndian32(header, 12)};
}

// "GIF87a" or "GIF89a", then the logical screen's width and height.
Step<Extent> ReadGif(Input& in) {
    const Bytes header = co_await in.Read(0, 10);
    if (header.size() < 10) {
        in.NotAPhoto("GIF: no logical screen");
    }
    co_return Extent{LittleEndian16(header, 6), LittleEndian16(header, 8)};
}

// A file header of 14 bytes, then the bitmap's own header.
Step<Extent> ReadBmp(Input& in) {
    const Bytes header = co_await in.Read(14, 16);
    co_return BitmapInfoExtent(in, header);
}

// The bitmap headers of OS/2 (12 bytes: 16-bit sides) and of Windows (40 bytes and the
// versions that extend it, and OS/2's second: signed 32-bit sides, a negative height for a
// picture stored top-down).
Extent BitmapInfoExtent(const Input& in, Bytes header) {
    if (header.size() < 4) {
        in.NotAPhoto("BMP: no bitmap header");
    }
    const std::uint32_t length = LittleEndian32(header, 0);
    if (length == 12 && header.size() >= 8) {
        return {LittleEndian16(header, 4), LittleEndian16(header, 6)};
    }
    const bool known = length == 16 || length == 40 || length == 52 || length == 56 ||
                       length == 64 || length == 108 || length == 124;
    if (!known || header.size() < 12) {
        in.NotAPhoto("BMP: a bitmap header of " + std::to_string(length) + " bytes");
    }
    const auto width = static_cast<std::int32_t>(LittleEndian32(header, 4));
    const auto height = static_cast<std::int32_t>(LittleEndian32(header, 8));
    if (width <= 0) {
        in.InvalidSize("BMP: a width of " + std::to_string(width));
    }
    return {static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(std::llabs(height))};
}

// "RIFF", its length, "WEBP", then the first chunk: a lossy frame ("VP8 "), a lossless one
// ("VP8L") or the extended header with the canvas ("VP8X").
Step<Extent> ReadWebp(Input& in) {
    const Bytes chunk = co_await in.Read(12, 18);
    // Each kind's header: 8 bytes of chunk header, then 10 of a lossy frame's, 5 of a lossless
    // one's, 10 of the extended header's.
    const bool lossless = HasAt(chunk, 0, "VP8L");
    if (chunk.size() < (lossless ? 13u : 18u)) {
        in.NotAPhoto("WebP: no first chunk");
    }
    if (HasAt(chunk, 0, "VP8 ")) {
        // A frame tag of 3 bytes, the start code 9D 01 2A, then 14 bits each of width and
        // height (the top 2 bits scale the picture on display, not its pixels).
        if (chunk[11] != 0x9D || chunk[12] != 0x01 || chunk[13] != 0x2A) {
            in.NotAPhoto("WebP: no start code in the lossy frame");
        }
        co_return Extent{LittleEndian16(chunk, 14) & 0x3FFFu, LittleEndian16(chunk, 16) & 0x3FFFu};
    }
    if (lossless) {
        // The signature 2F, then 14 bits each of width - 1 and height - 1.
        if (chunk[8] != 0x2F) {
            in.NotAPhoto("WebP: no signature in the lossless frame");
        }
        const std::uint32_t bits = LittleEndian32(chunk, 9);
        co_return Extent{(bits & 0x3FFFu) + 1, ((bits >> 14) & 0x3FFFu) + 1};
    }
    if (HasAt(chunk, 0, "VP8X")) {
        // Flags (4 bytes), then 24 bits each of canvas width - 1 and height - 1.
        const auto side = [&](std::size_t at) {
            return (std::uint64_t{chunk[at]} | std::uint64_t{chunk[at + 1]} << 8 |
                    std::uint64_t{chunk[at + 2]} << 16) +
                   1;
        };
        co_return Extent{side(12), side(15)};
    }
    in.NotAPhoto("WebP: an unknown first chunk");
}

}  // namespace photo::internal
