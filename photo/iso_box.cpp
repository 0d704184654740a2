/*
 * Walks sibling boxes by their headers: FindBox starts at a container's first box and goes from
 * each box's end to the next until the type matches. ReadBoxHeader checks the declared length, so
 * a box it returns has its start, content and end in order. Inside turns such a box into the
 * container for the next level.
 */
#include "photo/iso_box.h"

#include <algorithm>
#include <limits>
#include <string>

#include "photo/fields.h"

namespace photo::internal {
namespace {

constexpr int kMaxDepth = 8;

// A 64-bit length near the maximum would otherwise wrap the end round to before the box, and a
// walk would go backwards.
std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

std::string At(std::uint64_t offset) {
    return " at " + std::to_string(offset);
}

}  // namespace

Container TopOf(const Input& in, std::uint64_t start) {
    return {start, in.Size(), 0, true};
}

// A skip past the box's end puts the start beyond the end, and FindBox then finds nothing.
Container Inside(const Box& box, int depth, std::uint64_t skip) {
    return {box.content + skip, box.end, depth, false};
}

Step<Box> ReadBoxHeader(Input& in, const Container& container, std::uint64_t at, BoxFetch fetch) {
    in.CountStep();
    if (!container.top && !RoomFor(at, container.end, 8)) {
        in.NotAPhoto("ISO media: a box past the end of the box it is in" + At(at));
    }
    Fields header(in, co_await in.Read(at, fetch.length, fetch.ahead), "ISO media: a box header",
                  at);
    std::uint64_t length = header.U32();
    const std::string_view type = header.Text(4);
    Box box{{type[0], type[1], type[2], type[3]}, at, 0, 0};
    if (length == 1) {
        length = header.U64();
    } else if (length == 0) {
        if (!container.top) {
            in.NotAPhoto("ISO media: a box to the end inside another box" + At(at));
        }
        length = in.Size() - at;
    }
    box.content = header.Offset();
    if (box.Is("uuid")) {
        box.content += 16;
    }
    // The length counts the header too: a uuid box with a 64-bit size needs 8 + 8 + 16 = 32. Each
    // box thus ends at least 8 bytes after its start, so walks advance.
    if (length < box.content - at) {
        in.NotAPhoto("ISO media: a box of " + std::to_string(length) + " bytes" + At(at));
    }
    if (!container.top && length > container.end - at) {
        in.NotAPhoto("ISO media: a box larger than the box it is in" + At(at));
    }
    box.end = SaturatingSum(at, length);
    co_return box;
}

Step<std::optional<Box>> FindBox(Input& in, const Container& container, std::string_view name,
                                 BoxFetch fetch) {
    if (container.depth > kMaxDepth) {
        in.NotAPhoto("ISO media: boxes nested more than " + std::to_string(kMaxDepth) + " deep");
    }
    // Fewer than 8 bytes left over end the search without a match, not with a refusal.
    const std::uint64_t end = std::min(container.end, in.Size());
    for (std::uint64_t at = container.start; RoomFor(at, end, 8);) {
        const Box box = co_await ReadBoxHeader(in, container, at, fetch);
        if (box.Is(name)) {
            co_return box;
        }
        at = box.end;
    }
    co_return std::nullopt;
}

Step<std::vector<std::uint8_t>> ReadContent(Input& in, const Box& box) {
    // Checked in 64 bits, before the length is narrowed to 32.
    if (box.end - box.content > kMaxReadLength) {
        in.NotAPhoto("ISO media: a box of more than " + std::to_string(kMaxReadLength) + " bytes" +
                     At(box.start));
    }
    const auto length = static_cast<std::uint32_t>(box.end - box.content);
    Fields content(in, co_await in.Read(box.content, length), "ISO media: a box", box.content);
    const Bytes whole = content.Take(length);
    // Copied out, since the next fetch replaces the window that `whole` points into.
    co_return std::vector<std::uint8_t>(whole.begin(), whole.end());
}

}  // namespace photo::internal
