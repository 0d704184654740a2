// JPEG XL: the size header at the start of the codestream (ISO/IEC 18181-1: its signature FF
// 0A, then the SizeHeader of the image's headers), bare or in the container of ISO/IEC 18181-2
// (the JPEG XL signature box, then boxes as ISO base media files have them), in its codestream
// box ("jxlc"), or in the first of its partial ones ("jxlp", after their index).

#include <algorithm>
#include <string>

#include "photo/formats.h"
#include "photo/iso_box.h"

namespace photo::internal {
namespace {

// The bits of a codestream, the lowest bit of each byte first.
class BitReader {
public:
    explicit BitReader(Bytes bytes) : bytes_(bytes) {}

    // The next `count` bits as a number; none where the bytes end first.
    std::optional<std::uint64_t> Bits(int count) {
        std::uint64_t value = 0;
        for (int bit = 0; bit < count; ++bit, ++position_) {
            if (position_ / 8 >= bytes_.size()) {
                return std::nullopt;
            }
            const unsigned byte = bytes_[position_ / 8];
            value |= std::uint64_t{(byte >> (position_ % 8)) & 1u} << bit;
        }
        return value;
    }

private:
    Bytes bytes_;
    std::size_t position_ = 0;
};

// A side of the size header: 5 bits of eighths where the header is small; else two bits
// choose how many bits (9, 13, 18 or 30) hold the side less one.
std::optional<std::uint64_t> Side(BitReader& bits, bool small) {
    if (small) {
        const auto eighths = bits.Bits(5);
        return eighths ? std::optional((*eighths + 1) * 8) : std::nullopt;
    }
    static constexpr int kLengths[] = {9, 13, 18, 30};
    const auto choice = bits.Bits(2);
    if (!choice) {
        return std::nullopt;
    }
    const auto side = bits.Bits(kLengths[*choice]);
    return side ? std::optional(*side + 1) : std::nullopt;
}

// The size header: whether it is small, the height, then a ratio of width to height (1:1,
// 12:10, 4:3, 3:2, 16:9, 5:4, 2:1), or 0 and the width.
std::optional<Extent> SizeHeader(Bytes codestream) {
    static constexpr std::uint64_t kRatios[8][2] = {{0, 1}, {1, 1},  {12, 10}, {4, 3},
                                                    {3, 2}, {16, 9}, {5, 4},   {2, 1}};
    BitReader bits(codestream.subspan(2));  // after the signature FF 0A
    const auto small = bits.Bits(1);
    if (!small) {
        return std::nullopt;
    }
    const auto height = Side(bits, *small == 1);
    const auto ratio = height ? bits.Bits(3) : std::nullopt;
    if (!ratio) {
        return std::nullopt;
    }
    if (*ratio != 0) {
        return Extent{*height * kRatios[*ratio][0] / kRatios[*ratio][1], *height};
    }
    const auto width = Side(bits, *small == 1);
    return width ? std::optional(Extent{*width, *height}) : std::nullopt;
}

constexpr std::string_view kCodestreamSignature = "\xFF\x0A";

// Enough of a codestream for the longest size header.
constexpr std::uint32_t kHeaderLength = 16;

// The codestream at `at`, of at most `length` bytes (its box's).
Step<Extent> ReadCodestream(Input& in, std::uint64_t at, std::uint64_t length) {
    const Bytes codestream = co_await in.Read(
        at, static_cast<std::uint32_t>(std::min<std::uint64_t>(length, kHeaderLength)));
    if (!HasAt(codestream, 0, kCodestreamSignature)) {
        in.NotAPhoto("JPEG XL: no codestream at " + std::to_string(at));
    }
    const std::optional<Extent> size = SizeHeader(codestream);
    if (!size) {
        in.NotAPhoto("JPEG XL: a size header cut off");
    }
    co_return *size;
}

// The box header alone: the container holds no "uuid" box that is looked into.
constexpr BoxFetch kBoxHeader{16, 0};

}  // namespace

bool IsJpegXl(Bytes start) {
    using std::string_view_literals::operator""sv;
    return HasAt(start, 0, kCodestreamSignature) || HasAt(start, 0, "\0\0\0\x0CJXL \r\n\x87\n"sv);
}

Step<Extent> ReadJpegXl(Input& in) {
    if (HasAt(co_await in.Read(0, 2), 0, kCodestreamSignature)) {
        co_return co_await ReadCodestream(in, 0, in.Size());
    }
    // The container's boxes up to the codestream's; every one within the file.
    const Container file = TopOf(in);
    for (std::uint64_t at = 0; RoomFor(at, in.Size(), 8);) {
        const Box box = co_await ReadBoxHeader(in, file, at, kBoxHeader);
        if (box.end > in.Size()) {
            in.NotAPhoto("JPEG XL: a box of " + std::to_string(box.end - at) + " bytes at " +
                         std::to_string(at));
        }
        if (box.Is("jxlc")) {
            co_return co_await ReadCodestream(in, box.content, box.end - box.content);
        }
        if (box.Is("jxlp") && box.end - box.content >= 4) {
            co_return co_await ReadCodestream(in, box.content + 4,
                                              box.end - box.content - 4);  // after its index
        }
        at = box.end;
    }
    in.NotAPhoto("JPEG XL: no codestream box");
}

}  // namespace photo::internal
