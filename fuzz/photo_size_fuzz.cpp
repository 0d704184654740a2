// The photo size reader on arbitrary files, fed a byte range at a time as the faces feed it:
// no crash, no error but a refusal (EReadError), every range asked for within the file and
// within the budget of bytes, and any size it gives a valid one. The input is the file; a
// first byte of 0xFF and an odd length make it the start of a file of 4 GiB whose rest is
// zeros, so that the offsets past the end of small inputs are reached too.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "calc/errors.h"
#include "photo/photo_size.h"

namespace {

constexpr std::uint64_t kLargeFile = std::uint64_t{4} << 30;
constexpr std::uint64_t kBudget = 64 * 1024;

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool large = size > 0 && data[0] == 0xFF && size % 2 == 1;
    const std::uint64_t file_size = large ? kLargeFile : size;
    photo::SizeReader reader(file_size, "Foto");
    std::uint64_t asked = 0;
    while (const auto range = reader.Wanted()) {
        Check(range->length > 0 && range->offset + range->length <= file_size);
        asked += range->length;
        Check(asked <= kBudget);
        std::vector<std::uint8_t> bytes(range->length, 0);
        for (std::uint64_t at = range->offset; at < range->offset + range->length && at < size;
             ++at) {
            bytes[static_cast<std::size_t>(at - range->offset)] = data[at];
        }
        reader.Give(bytes);
    }
    try {
        const photo::PixelSize read = reader.Result();
        Check(read.width >= 1 && read.height >= 1);
        Check(std::uint64_t(read.width) * std::uint64_t(read.height) <= std::uint64_t{1} << 40);
    } catch (const calc::EReadError&) {
        // A refusal is an answer: the file is no photo that can be read.
    }
    return 0;
}
