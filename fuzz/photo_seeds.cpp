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

#include "tests/photo/material.h"

namespace {

constexpr std::streamsize kLongest = 64 * 1024;

}  // namespace

int main(int argc, char** argv) {
    const char* folder = std::getenv("TARVIMO_PHOTOS");
    if (argc != 3 || folder == nullptr) {
        std::cerr << "usage: TARVIMO_PHOTOS=<material> photo_seeds <tables> <seeds>\n";
        return 2;
    }
    int written = 0;
    for (const char* table : {"/golden.tsv", "/refused.tsv"}) {
        for (const std::string& path : material::Files(argv[1] + std::string(table))) {
            std::ifstream in(folder + ("/" + path), std::ios::binary);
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
