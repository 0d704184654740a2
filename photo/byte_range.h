#pragma once

#include <cstdint>

namespace photo {

// A range of a file's bytes.
struct ByteRange {
    std::uint64_t offset;
    std::uint32_t length;
};

}  // namespace photo
