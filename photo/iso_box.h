#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "photo/input.h"
#include "photo/step.h"

// The boxes of ISO base media files (ISO/IEC 14496-12, 4.2: a box's size, its type, a 64-bit
// size where the 32-bit one is 1, "to the end" where it is 0, and a "uuid" box's extended
// type), for the formats built of them: HEIF and AVIF, CR3, and JPEG XL's container.
namespace photo::internal {

// A box: its type, where its content starts, and where it ends by its header. The end of a
// box at the top may lie past the end of the file (a file cut short keeps its boxes' lengths).
struct Box {
    std::array<char, 4> type;
    std::uint64_t start;
    std::uint64_t content;
    std::uint64_t end;

    bool Is(std::string_view name) const {
        return std::string_view(type.data(), type.size()) == name;
    }
};

// The content of a box, or of the file: where its boxes start and end.
struct Container {
    std::uint64_t start;
    std::uint64_t end;
    int depth;
    bool top;  // the file itself, whose boxes may end past it
};

// The file's boxes from `start`.
Container TopOf(const Input& in, std::uint64_t start = 0);
// The boxes in `box`, after `skip` bytes of its content (a full box's version and flags).
Container Inside(const Box& box, int depth, std::uint64_t skip = 0);

// What is fetched with a box's header: enough for a 64-bit size and a uuid's extended type,
// and `ahead` bytes where a container's small boxes are read one after another.
struct BoxFetch {
    std::uint32_t length = 32;
    std::uint32_t ahead = 0;
};

// The box at `at` of `container`. Only a box at the top may run to the end of the file: one
// inside another is refused where it claims to, as one that runs past its container is.
Step<Box> ReadBoxHeader(Input& in, const Container& container, std::uint64_t at,
                        BoxFetch fetch = {});

// The first box of type `name` in `container`, or none; boxes nest at most 8 deep.
Step<std::optional<Box>> FindBox(Input& in, const Container& container, std::string_view name,
                                 BoxFetch fetch = {});

// The content of a box, whole: a box that the size is read from, never more than a header.
Step<std::vector<std::uint8_t>> ReadContent(Input& in, const Box& box);

}  // namespace photo::internal
