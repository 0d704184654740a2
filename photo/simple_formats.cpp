// The formats whose size stands in a header of fixed place:
//   PNG   ISO/IEC 15948 (PNG, second edition): 5.2 the signature, 11.2.2 IHDR, the image
//         header, which must come first; an animated PNG (APNG) keeps it as its canvas
//   GIF   GIF89a: 17 the header, 18 the logical screen descriptor (GIF87a alike)
//   BMP   the bitmap file header and the bitmap headers of Windows GDI (BITMAPCOREHEADER,
//         BITMAPINFOHEADER, BITMAPV4HEADER, BITMAPV5HEADER) and of OS/2 (its second)
//   WebP  RFC 9649: the RIFF header, then the simple lossy file (VP8's frame header, RFC 6386
//         9.1), the simple lossless one (the lossless bitstream's header) or the extended
//         one (VP8X, the canvas)

#include <cstdlib>
#include <string>

#include "photo/formats.h"

namespace photo::internal {
bool IsPng(Bytes start) {
    return HasAt(start, 0, "\x89PNG\r\n\x1A\n");
}

// The signature, then the image header as the first chunk: its length, "IHDR", the width and
// the height.
Step<Extent> ReadPng(Input& in) {
    Fields header(in, co_await in.Read(8, 16), "PNG: the image header", 8);
    if (header.U32() != 13 || header.Text(4) != "IHDR") {
        in.NotAPhoto("PNG: no image header first");
    }
    const std::uint32_t width = header.U32();
    co_return Extent{width, header.U32()};
}

bool IsGif(Bytes start) {
    return HasAt(start, 0, "GIF87a") || HasAt(start, 0, "GIF89a");
}

// "GIF87a" or "GIF89a", then the logical screen's width and height.
Step<Extent> ReadGif(Input& in) {
    Fields header(in, co_await in.Read(0, 10), "GIF: the logical screen", 0,
                  ByteOrder::kLittleEndian);
    header.Skip(6);
    const std::uint16_t width = header.U16();
    co_return Extent{width, header.U16()};
}

bool IsBmp(Bytes start) {
    return HasAt(start, 0, "BM");
}

// A file header of 14 bytes, then the bitmap's own header.
Step<Extent> ReadBmp(Input& in) {
    const Bytes header = co_await in.Read(14, 16);
    co_return BitmapInfoExtent(
        in, Fields(in, header, "BMP: the bitmap header", 14, ByteOrder::kLittleEndian));
}

// The bitmap headers of OS/2 (12 bytes: 16-bit sides) and of Windows (40 bytes and the
// versions that extend it, and OS/2's second: signed 32-bit sides, a negative height for a
// picture stored top-down).
Extent BitmapInfoExtent(const Input& in, Fields header) {
    const std::uint32_t length = header.U32();
    if (length == 12) {
        const std::uint16_t width = header.U16();
        return {width, header.U16()};
    }
    const bool known = length == 16 || length == 40 || length == 52 || length == 56 ||
                       length == 64 || length == 108 || length == 124;
    if (!known) {
        in.NotAPhoto("BMP: a bitmap header of " + std::to_string(length) + " bytes");
    }
    const auto width = static_cast<std::int32_t>(header.U32());
    const auto height = static_cast<std::int32_t>(header.U32());
    if (width <= 0) {
        in.InvalidSize("BMP: a width of " + std::to_string(width));
    }
    return {static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(std::llabs(height))};
}

bool IsWebp(Bytes start) {
    return HasAt(start, 0, "RIFF") && HasAt(start, 8, "WEBP");
}

// "RIFF", its length, "WEBP", then the first chunk's kind and length: a lossy frame ("VP8 "),
// a lossless one ("VP8L") or the extended header with the canvas ("VP8X").
Step<Extent> ReadWebp(Input& in) {
    using std::string_view_literals::operator""sv;
    Fields chunk(in, co_await in.Read(12, 18), "WebP: the first chunk", 12,
                 ByteOrder::kLittleEndian);
    const std::string_view kind = chunk.Text(4);
    chunk.Skip(4);
    if (kind == "VP8 ") {
        // A frame tag of 3 bytes, the start code 9D 01 2A, then 14 bits each of width and
        // height (the top 2 bits scale the picture on display, not its pixels).
        chunk.Skip(3);
        if (chunk.Text(3) != "\x9D\x01\x2A"sv) {
            in.NotAPhoto("WebP: no start code in the lossy frame");
        }
        const std::uint16_t width = chunk.U16();
        co_return Extent{width & 0x3FFFu, chunk.U16() & 0x3FFFu};
    }
    if (kind == "VP8L") {
        // The signature 2F, then 14 bits each of width - 1 and height - 1.
        if (chunk.U8() != 0x2F) {
            in.NotAPhoto("WebP: no signature in the lossless frame");
        }
        const std::uint32_t bits = chunk.U32();
        co_return Extent{(bits & 0x3FFFu) + 1, ((bits >> 14) & 0x3FFFu) + 1};
    }
    if (kind == "VP8X") {
        // Flags (4 bytes), then 24 bits each of canvas width - 1 and height - 1.
        chunk.Skip(4);
        const std::uint32_t width = chunk.U24();
        co_return Extent{width + 1u, chunk.U24() + 1u};
    }
    in.NotAPhoto("WebP: an unknown first chunk");
}

}  // namespace photo::internal
