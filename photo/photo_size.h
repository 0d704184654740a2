#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "photo/byte_range.h"

// The size of the picture in a photo's file, read from its headers alone: never by decoding
// the picture, never by the file's name. The formats are told by their first bytes:
//
//   JPEG          the main picture's frame header (any kind of frame; a hierarchical
//                 picture's DHP); never that of a thumbnail in its metadata. Bytes that make
//                 no marker between segments (fill bytes, stuffed zeros, garbage) are passed
//                 over, as a decoder passes over them
//   PNG, APNG     the image header
//   GIF           the logical screen
//   BMP           the bitmap header, top-down ones too
//   TIFF          the first full-resolution image, in either byte order; BigTIFF alike
//   WebP          the frame of a simple file, the canvas of an extended one
//   HEIF, AVIF    the primary item's spatial extent, then its clean aperture; for a grid,
//                 the grid's output size
//   JPEG XL       the size header of its codestream, bare or in its container
//   Camera raw    the size of the finished picture that the file declares:
//                 DNG   the full-resolution raw image's DefaultCropSize times its DefaultScale,
//                       else that image's own size
//                 CR2   EXIF PixelXDimension x PixelYDimension, else the raw image's size
//                 CR3   EXIF PixelXDimension x PixelYDimension, else the full-size track's
//                 RW2   the sensor borders, right - left by bottom - top, else the sensor size
//                 RAF   RawImageCroppedSize, else RawImageFullSize
//                 NEF, ARW, PEF   the full-resolution raw image's size; ORF: its first image;
//                 MRW   the image size of its PRD block
//
// Fractions (a clean aperture, a DNG scale) round half up. The reader never reads more than
// 64 KiB of a file and never allocates by a length that the file declares; a file of any size
// takes as long as a small one.
namespace photo {

// A picture's size in pixels: both sides from 1 to 2147483647, at most 2^40 pixels.
struct PixelSize {
    std::int32_t width;
    std::int32_t height;
};

namespace internal {
class Input;
}

// Reads the size of one file of `file_size` bytes, one byte range at a time: Wanted() says
// which bytes it needs next, Give() hands them over. Once Wanted() is empty, Result() gives
// the size or throws the error of the file (calc::EReadError, its message quoting
// `shown_name`):
//   "'<name>' ist kein lesbares Foto"          no format it knows, a truncated or broken header
//   "'<name>' hat keine gültige Bildgröße"     a side of 0 or above 2147483647, more than 2^40
//                                              pixels
//
//   photo::SizeReader reader(file.size(), "IMG_0001.JPG");
//   while (const auto range = reader.Wanted()) {
//       reader.Give(BytesOfFile(range->offset, range->length));
//   }
//   const photo::PixelSize size = reader.Result();
class SizeReader {
public:
    SizeReader(std::uint64_t file_size, std::string_view shown_name);
    ~SizeReader();
    SizeReader(const SizeReader&) = delete;
    SizeReader& operator=(const SizeReader&) = delete;

    // The bytes needed next, all within the file; none once the size is known or refused.
    std::optional<ByteRange> Wanted() const;
    // The bytes of Wanted(): its whole length, or fewer where the file has become shorter.
    void Give(std::span<const std::uint8_t> bytes);
    PixelSize Result();

    // The bytes given so far.
    std::uint64_t BytesRead() const;

private:
    struct Reading;
    std::unique_ptr<Reading> reading_;
};

// Reads the size of a file of `file_size` bytes with `read_at(offset, bytes)`, which fills
// `bytes` with the file's bytes from `offset` and gives how many it filled: all of them, or
// fewer where the file ends. Throws what Result() throws, and what `read_at` throws.
template <typename ReadAt>
PixelSize ReadSize(std::uint64_t file_size, std::string_view shown_name, ReadAt read_at) {
    SizeReader reader(file_size, shown_name);
    std::vector<std::uint8_t> bytes;
    while (const std::optional<ByteRange> range = reader.Wanted()) {
        bytes.resize(range->length);
        const std::size_t filled = read_at(range->offset, std::span<std::uint8_t>(bytes));
        reader.Give(std::span<const std::uint8_t>(bytes).first(filled));
    }
    return reader.Result();
}

// The size of a photo whose bytes are all at hand (pasted image data).
PixelSize SizeOfBytes(std::span<const std::uint8_t> bytes, std::string_view shown_name);

// The size in the header of a bare device-independent bitmap (Windows' DIB: a BITMAPINFOHEADER
// or one of its kin, with no file header before it).
PixelSize SizeOfBitmapInfo(std::span<const std::uint8_t> header, std::string_view shown_name);

}  // namespace photo
