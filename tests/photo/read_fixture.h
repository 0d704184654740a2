#pragma once

// Runs the size reader over bytes in memory as a face runs it over a file: it asks for ranges,
// and is given them, fewer where the file ends. Records what it asked for.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calc/errors.h"
#include "photo/photo_size.h"

namespace photo {

struct Reading {
    std::uint64_t bytes_read = 0;
    int reads = 0;
    bool within_file = true;  // every range it asked for lay within the file
};

// Reads `bytes` as the start of a file of `size` bytes (at least as many), whose bytes past
// them are zeros, such as a header in front of a sparse hole.
inline PixelSize ReadBytes(const std::vector<std::uint8_t>& bytes, std::uint64_t size,
                           Reading& reading, const std::string& name = "Foto") {
    SizeReader reader(size, name);
    while (const auto range = reader.Wanted()) {
        ++reading.reads;
        reading.within_file =
            reading.within_file && range->offset + range->length <= size && range->length > 0;
        std::vector<std::uint8_t> given(range->length, 0);
        for (std::uint64_t at = range->offset; at < range->offset + range->length; ++at) {
            if (at < bytes.size()) {
                given[static_cast<std::size_t>(at - range->offset)] =
                    bytes[static_cast<std::size_t>(at)];
            }
        }
        reader.Give(given);
    }
    reading.bytes_read = reader.BytesRead();
    return reader.Result();
}

inline PixelSize ReadBytes(const std::vector<std::uint8_t>& bytes) {
    Reading reading;
    return ReadBytes(bytes, bytes.size(), reading);
}

// The error that reading `bytes` ends with.
inline calc::EReadError RefusalOf(const std::vector<std::uint8_t>& bytes) {
    try {
        ReadBytes(bytes);
    } catch (const calc::EReadError& error) {
        return error;
    }
    ADD_FAILURE() << "no refusal";
    return calc::EReadError("");
}

}  // namespace photo
