// Time per print size and per integer text, against the hardware and the standard library.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/number_text.h"
#include "calc/print_size.h"

namespace {

struct Input {
    std::int32_t resolution;
    std::int32_t pixels;
    calc::Format format;
};

// Ordinary photo values: printer and screen resolutions, pixel counts of real cameras.
const std::vector<Input>& Inputs() {
    static const std::vector<Input> inputs = [] {
        std::mt19937 random(42);
        std::uniform_int_distribution<std::int32_t> resolution(1, 9600);
        std::uniform_int_distribution<std::int32_t> pixels(0, 12000);
        std::vector<Input> result;
        for (int i = 0; i < 4096; ++i) {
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
        const Input& in = Inputs()[i++ % Inputs().size()];
        benchmark::DoNotOptimize(calc::PrintSize(in.resolution, in.pixels, in.format));
    }
}
BENCHMARK(PrintSize);

// The same steps in the x86 extended format of the hardware, where `long double` is that.
double HardwareRoundToHundredths(double x) {
    const long long hundredths = std::llrintl(static_cast<long double>(x) * 100.0L);
    return static_cast<double>(static_cast<long double>(hundredths) / 100.0L);
}

void HardwarePrintSize(benchmark::State& state) {
    if (std::numeric_limits<long double>::digits != 64) {
        state.SkipWithError("long double has no 64-bit significand here");
        return;
    }
    const long double factor = std::ldexp(static_cast<long double>(0xA28F'5C28'F5C2'8F5CULL), -62);
    std::size_t i = 0;
    for (auto _ : state) {
        const Input& in = Inputs()[i++ % Inputs().size()];
        const long double raw = static_cast<long double>(in.pixels) / in.resolution * factor;
        const long double raw_height =
            in.format == calc::Format::FourToThree ? raw / 4 * 3 : raw / 3 * 2;
        benchmark::DoNotOptimize(HardwareRoundToHundredths(static_cast<double>(raw)));
        benchmark::DoNotOptimize(HardwareRoundToHundredths(static_cast<double>(raw_height)));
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
        std::from_chars(text.data(), text.data() + text.size(), value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(FromChars);

}  // namespace

BENCHMARK_MAIN();
