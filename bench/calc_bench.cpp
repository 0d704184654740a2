// Time per print size and per integer text, against the hardware and the standard library.

#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "calc/number_text.h"
#include "calc/print_size.h"
#include "hardware_extended.h"

namespace {

// One print-size case. Both print-size benchmarks walk the same table in the same order, so their
// times compare like for like.
struct Input {
    std::int32_t resolution;
    std::int32_t pixels;
    calc::Format format;
};

// Ordinary photo values: printer and screen resolutions, pixel counts of real cameras.
const std::vector<Input>& Inputs() {
    static const std::vector<Input> inputs = [] {
        // The fixed seed repeats the same inputs on each run with the same standard library.
        std::mt19937 random(42);
        // Starts at 1, so a resolution is never zero, while a pixel count may be.
        std::uniform_int_distribution<std::int32_t> resolution(1, 9600);
        std::uniform_int_distribution<std::int32_t> pixels(0, 12000);
        std::vector<Input> result;
        for (int i = 0; i < 4096; ++i) {
            // Braces evaluate left to right, so the resolution is drawn before the pixels; even
            // cases get ThreeToTwo, odd ones FourToThree, 2048 of each.
            result.push_back({resolution(random), pixels(random),
                              i % 2 == 0 ? calc::Format::ThreeToTwo : calc::Format::FourToThree});
        }
        return result;
    }();
    return inputs;
}

const std::vector<std::string>& DecimalTexts() {
    static const std::vector<std::string> texts = [] {
        std::mt19937 random(7);
        // The default range is 0 to 2147483647, so texts have one to ten digits and no sign.
        std::uniform_int_distribution<std::int32_t> any;
        std::vector<std::string> result;
        for (int i = 0; i < 4096; ++i) {
            result.push_back(std::to_string(any(random)));
        }
        return result;
    }();
    return texts;
}

void PrintSize(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        // The index wraps, 4096 back to 0; this lookup is part of the measured time.
        const Input& in = Inputs()[i++ % Inputs().size()];
        benchmark::DoNotOptimize(calc::PrintSize(in.resolution, in.pixels, in.format));
    }
}
BENCHMARK(PrintSize);

// The same steps in the x86 extended format of the hardware, where `long double` is that.
void HardwarePrintSize(benchmark::State& state) {
    // Not a template, so the loop below must still compile where kAvailable is false.
    if constexpr (!calc::oracle::kAvailable) {
        state.SkipWithError("long double has no 64-bit significand here");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const Input& in = Inputs()[i++ % Inputs().size()];
        benchmark::DoNotOptimize(calc::oracle::PrintSize(in.resolution, in.pixels, in.format));
    }
}
BENCHMARK(HardwarePrintSize);

void StrToInt(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::StrToInt(DecimalTexts()[i++ % DecimalTexts().size()]));
    }
}
BENCHMARK(StrToInt);

void FromChars(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = DecimalTexts()[i++ % DecimalTexts().size()];
        std::int32_t value = 0;
        // Each text came from an int32, so parsing can't fail and the result needs no check.
        std::from_chars(text.data(), text.data() + text.size(), value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(FromChars);

}  // namespace

BENCHMARK_MAIN();
