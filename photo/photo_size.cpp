/*
 * Picks a format reader by the file's first bytes, runs it as a coroutine that stops whenever it
 * needs bytes, and checks the extent it ends with. Wanted() and Give() carry the requests out and
 * the bytes in through the Input that the reader was started with, and Result() is due once
 * nothing more is wanted. SizeOfBytes drives the same exchange from memory, while SizeOfBitmapInfo
 * parses its header directly, with no coroutine. Both ways end in Checked, so the limits on sides
 * and pixels hold for either.
 */
#include "photo/photo_size.h"

#include <algorithm>
#include <string>
#include <utility>

#include "photo/fields.h"
#include "photo/formats.h"
#include "photo/input.h"
#include "photo/refusal.h"
#include "photo/step.h"

namespace photo {
namespace {

// The largest std::int32_t, the type of PixelSize's sides.
constexpr std::uint64_t kLargestSide = 2147483647;
constexpr std::uint64_t kMostPixels = std::uint64_t{1} << 40;

// Enough of the start of a file to tell every format.
constexpr std::uint32_t kSignatureLength = 16;

// A format: its name, its matcher, its reader.
struct Format {
    std::string_view name;
    bool (*matches)(internal::Bytes start);
    internal::Step<internal::Extent> (*read)(internal::Input& in);
};

// In the order they are tried: no file matches two of them.
constexpr Format kFormats[] = {
    {"JPEG", internal::IsJpeg, internal::ReadJpeg},
    {"PNG", internal::IsPng, internal::ReadPng},
    {"GIF", internal::IsGif, internal::ReadGif},
    {"BMP", internal::IsBmp, internal::ReadBmp},
    {"TIFF", internal::IsTiff, internal::ReadTiff},
    {"WebP", internal::IsWebp, internal::ReadWebp},
    {"ISO media", internal::IsIsoMedia, internal::ReadIsoMedia},
    {"JPEG XL", internal::IsJpegXl, internal::ReadJpegXl},
    {"RAF", internal::IsRaf, internal::ReadRaf},
    {"MRW", internal::IsMrw, internal::ReadMrw},
};

// The reader of the format that the file's first bytes tell.
internal::Step<internal::Extent> ReadByFormat(internal::Input& in) {
    const internal::Bytes start = co_await in.Read(0, kSignatureLength);
    for (const Format& format : kFormats) {
        if (format.matches(start)) {
            co_return co_await format.read(in);
        }
    }
    in.NotAPhoto(start.empty() ? "an empty file" : "no format that is known by its first bytes");
}

// Every side from 1 to 2147483647, and at most 2^40 pixels.
PixelSize Checked(const internal::Input& in, internal::Extent size) {
    const std::string declared = std::to_string(size.width) + " x " + std::to_string(size.height);
    // The sides are compared as 64-bit numbers, before the casts below could cut a larger one down
    // to a plausible size.
    if (size.width == 0 || size.height == 0 || size.width > kLargestSide ||
        size.height > kLargestSide) {
        in.InvalidSize("a side out of range: " + declared);
    }
    // With both sides below 2^31 the product stays below 2^62 and cannot wrap, so this test has to
    // follow the one above. A picture of 2147483647 x 512 passes, being 512 pixels short of 2^40;
    // one of 2147483647 x 513 is refused.
    if (size.width * size.height > kMostPixels) {
        in.InvalidSize("more than 2^40 pixels: " + declared);
    }
    return {static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height)};
}

}  // namespace

struct SizeReader::Reading {
    Reading(std::uint64_t file_size, std::string_view shown_name)
        : in(file_size, std::string(shown_name)), step(ReadByFormat(in)) {}

    // Declared before `step`, whose coroutine holds a reference to it: it is built first and
    // destroyed last.
    internal::Input in;
    internal::Step<internal::Extent> step;
};

SizeReader::SizeReader(std::uint64_t file_size, std::string_view shown_name)
    : reading_(std::make_unique<Reading>(file_size, shown_name)) {
    // The coroutine is created suspended and first runs here, up to its first wait for bytes or
    // its end. An error it throws is kept in the step until Result() throws it on.
    reading_->step.Start();
}

// Defined here because unique_ptr needs the complete Reading to delete it.
SizeReader::~SizeReader() = default;

std::optional<ByteRange> SizeReader::Wanted() const {
    const auto& waiting = reading_->in.Waiting();
    return waiting ? std::optional(waiting->range) : std::nullopt;
}

void SizeReader::Give(std::span<const std::uint8_t> bytes) {
    // Bytes handed over when none are awaited are ignored.
    if (reading_->in.Waiting()) {
        reading_->in.Give(bytes);
    }
}

PixelSize SizeReader::Result() {
    // An unfinished step has neither value nor error to give, so asking too early is refused
    // before step.Result() is reached.
    if (!reading_->step.Done()) {
        Refuse(Refusal::NotAPhoto, reading_->in.ShownName(), "asked for its size before the end");
    }
    return Checked(reading_->in, reading_->step.Result());
}

std::uint64_t SizeReader::BytesRead() const {
    return reading_->in.BytesRead();
}

PixelSize SizeOfBytes(std::span<const std::uint8_t> bytes, std::string_view shown_name) {
    return ReadSize(
        bytes.size(), shown_name, [&](std::uint64_t offset, std::span<std::uint8_t> to) {
            const auto from = bytes.subspan(static_cast<std::size_t>(offset), to.size());
            std::copy(from.begin(), from.end(), to.begin());
            return from.size();
        });
}

PixelSize SizeOfBitmapInfo(std::span<const std::uint8_t> header, std::string_view shown_name) {
    const internal::Input in(header.size(), std::string(shown_name));
    // The position is 0, not the 14 of ReadBmp, as no file header comes first. `in` only lends its
    // name to the refusals; the bytes come from `header`.
    const internal::Fields fields(in, header, "BMP: the bitmap header", 0,
                                  internal::ByteOrder::kLittleEndian);
    return Checked(in, internal::BitmapInfoExtent(in, fields));
}

}  // namespace photo
