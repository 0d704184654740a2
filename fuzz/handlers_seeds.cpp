// Writes the seeds of the handlers' fuzz target from the shared hostile texts: each in both
// handlers, as the free value, as the DPI text and as the pixel text, at most 4 KiB long.
//
//   handlers_seeds <folder>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "tests/cases/cases.h"

namespace {

constexpr std::size_t kLongest = 4096;

void Write(const std::string& folder, const std::string& name, std::uint8_t choices,
           const std::string& first, const std::string& second = {}) {
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file << static_cast<char>(choices) << first;
    if (!second.empty()) {
        file << '\xFF' << second;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const std::string folder = argv[1];
    int number = 0;
    for (const cases::HostileText& row : cases::kHostileTexts) {
        std::string text = cases::Repeated(cases::Utf8Of(row.received), row.times);
        text.resize(std::min(text.size(), kLongest));
        const std::string name = "hostile-" + std::to_string(++number);
        Write(folder, name + "-free", 9u << 1, text);
        Write(folder, name + "-fixed", 2u << 1, text);
        Write(folder, name + "-dpi", 0x80, text, "3000");
        Write(folder, name + "-pixels", 0x81, "300", text);
    }
    return 0;
}
