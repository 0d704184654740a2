// Every 32-bit integer through the number texts and back: decimal, and hexadecimal with each
// prefix; and a billion doubles of any bit pattern in the general notation, against the
// standard library's. Minutes of work, so these run under their own label (make sweep).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "calc/errors.h"
#include "calc/general_format.h"
#include "calc/number_text.h"
#include "general_format_reference.h"

namespace calc {
namespace {

// Calls check(i) for every i of [first, first + count), split over the machine's cores;
// returns how many failed and reports the first few.
template <typename Check>
std::int64_t SweepRange(const std::string& what, std::int64_t first, std::int64_t count,
                        Check check) {
    const auto start = std::chrono::steady_clock::now();
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<std::int64_t> failures{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            const std::int64_t begin = first + count * t / threads;
            const std::int64_t end = first + count * (t + 1) / threads;
            for (std::int64_t i = begin; i < end; ++i) {
                if (!check(i) && failures.fetch_add(1) < 5) {
                    std::cerr << what << ": wrong for " << i << "\n";
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cout << what << ": " << count << " values on " << threads << " threads in " << took.count()
              << " s\n";
    return failures.load();
}

// Calls check(value) for every int32 value.
template <typename Check>
std::int64_t SweepEveryInt32(const std::string& what, Check check) {
    return SweepRange(
        what, std::numeric_limits<std::int32_t>::min(), std::int64_t{1} << 32,
        [&check](std::int64_t value) { return check(static_cast<std::int32_t>(value)); });
}

bool ReadsBack(std::string_view text, std::int32_t value) {
    try {
        return StrToInt(text) == value;
    } catch (const EConvertError&) {
        return false;
    }
}

TEST(Sweep, EveryInt32ThroughIntToStrAndBack) {
    EXPECT_EQ(SweepEveryInt32("decimal",
                              [](std::int32_t value) { return ReadsBack(IntToStr(value), value); }),
              0);
}

TEST(Sweep, EveryInt32AsHexadecimalWithEachPrefix) {
    for (const std::string_view prefix : {"$", "x", "0x"}) {
        const std::string what = "hexadecimal with \"" + std::string(prefix) + "\"";
        const auto failures = SweepEveryInt32(what, [prefix](std::int32_t value) {
            char text[16];
            std::copy(prefix.begin(), prefix.end(), text);
            char* const digits = text + prefix.size();
            const auto end =
                std::to_chars(digits, std::end(text), static_cast<std::uint32_t>(value), 16).ptr;
            if ((value & 1) != 0) {  // upper case for every other value
                std::transform(digits, end, digits, [](char c) {
                    return static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
                });
            }
            return ReadsBack(std::string_view(text, static_cast<std::size_t>(end - text)), value);
        });
        EXPECT_EQ(failures, 0) << "prefix " << prefix;
    }
}

// A well-mixed 64-bit pattern for each index, the same on every run (SplitMix64).
std::uint64_t Mixed(std::uint64_t index) {
    std::uint64_t z = index * 0x9E3779B97F4A7C15u + 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

TEST(Sweep, GeneralFormatOfABillionRandomDoublesAsTheLibraryWritesIt) {
    const auto failures = SweepRange("general format", 0, 1'000'000'000, [](std::int64_t i) {
        const double value = std::bit_cast<double>(Mixed(static_cast<std::uint64_t>(i)));
        return GeneralFormat(value, 15) == oracle::ReferenceGeneralFormat(value, 15);
    });
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace calc
