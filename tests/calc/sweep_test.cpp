// Every 32-bit integer through the number texts and back: decimal, and hexadecimal with each
// prefix. Minutes of work, so these run under their own label (make sweep), not in make test.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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
#include "calc/number_text.h"

namespace calc {
namespace {

// Calls check(value) for every int32 value, split over the machine's cores; returns how many
// values failed and reports the first few.
template <typename Check>
std::int64_t SweepEveryInt32(const std::string& what, Check check) {
    const auto start = std::chrono::steady_clock::now();
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    constexpr std::int64_t kFirst = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kCount = std::int64_t{1} << 32;
    std::atomic<std::int64_t> failures{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            const std::int64_t begin = kFirst + kCount * t / threads;
            const std::int64_t end = kFirst + kCount * (t + 1) / threads;
            for (std::int64_t v = begin; v < end; ++v) {
                const auto value = static_cast<std::int32_t>(v);
                if (!check(value) && failures.fetch_add(1) < 5) {
                    std::cerr << what << ": wrong for " << value << "\n";
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cout << what << ": 2^32 values on " << threads << " threads in " << took.count() << " s\n";
    return failures.load();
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

}  // namespace
}  // namespace calc
