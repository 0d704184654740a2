// Writes the seeds of the photo size reader's fuzz target from the material (the folder that
// TARVIMO_PHOTOS names, its files listed in tests/photo): the first 64 KiB of each, which is
// all the reader reads of most of them.
//
//   photo_seeds <tables folder> <seeds folder>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr std::streamsize kLongest = 64 * 1024;

std::vector<std::string> Paths(const std::string& table) {
    std::ifstream file(table);
    std::vector<std::string> paths;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line[0] != '#') {
            paths.push_back(line.substr(0, line.find('\t')));
        }
    }
    return paths;
}

}  // namespace

int main(int argc, char** argv) {
    const char* material = std::getenv("TARVIMO_PHOTOS");
    if (argc != 3 || material == nullptr) {
        std::cerr << "usage: TARVIMO_PHOTOS=<material> photo_seeds <tables> <seeds>\n";
        return 2;
    }
    int written = 0;
    for (const char* table : {"/golden.tsv", "/refused.tsv"}) {
        for (const std::string& path : Paths(argv[1] + std::string(table))) {
            std::ifstream in(material + ("/" + path), std::ios::binary);
            std::vector<char> bytes(kLongest);
            in.read(bytes.data(), kLongest);
            std::ofstream out(std::string(argv[2]) + "/material-" + std::to_string(++written),
                              std::ios::binary);
            out.write(bytes.data(), in.gcount());
        }
    }
    std::cout << written << " seeds\n";
    return written > 0 ? 0 : 1;
}
