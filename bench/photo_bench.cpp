// How long the desktop takes to read each photo of the material (the folder that
// TARVIMO_PHOTOS names, its files listed in tests/photo), and how many of its bytes: the
// platform's read of a file (open, its kind, the byte ranges the size reader asks for), the
// median of five; the bytes as the kernel counts this process's reads. Prints a summary by the
// kind of file, and writes every file's figures to the file given.
//
//   photo_bench <tables folder> <figures.tsv>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "calc/errors.h"
#include "tests/photo/material.h"
#include "ui/platform.h"

namespace {

struct Figures {
    double milliseconds;
    long long bytes;
};

// What reading the kernel's count reads itself.
long long CountingOverhead() {
    const long long before = material::BytesReadByThisProcess();
    return material::BytesReadByThisProcess() - before;
}

Figures Read(const std::string& path) {
    static const long long overhead = CountingOverhead();
    std::vector<double> times;
    long long bytes = 0;
    for (int run = 0; run < 5; ++run) {
        const long long before = material::BytesReadByThisProcess();
        const auto started = std::chrono::steady_clock::now();
        try {
            ui::platform::ReadPhotoFile(path, "Foto");
        } catch (const calc::EReadError&) {
            // A refusal takes its time too.
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
        bytes = material::BytesReadByThisProcess() - before - overhead;
    }
    std::sort(times.begin(), times.end());
    return {times[2], bytes};
}

std::string Kind(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "(none)";
    }
    std::string kind = path.substr(dot + 1);
    std::transform(kind.begin(), kind.end(), kind.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return kind;
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder = std::getenv("TARVIMO_PHOTOS");
    if (argc != 3 || folder == nullptr) {
        std::cerr << "usage: TARVIMO_PHOTOS=<material> photo_bench <tables> <figures.tsv>\n";
        return 2;
    }
    // The photos by the kind of their files; the refused files, of any kind, together.
    std::ofstream out(argv[2]);
    std::map<std::string, std::vector<Figures>> kinds;
    std::size_t files = 0;
    for (const char* name : {"/golden.tsv", "/refused.tsv"}) {
        for (const std::string& path : material::Files(argv[1] + std::string(name))) {
            const Figures figures = Read(folder + ("/" + path));
            out << path << '\t' << figures.milliseconds << '\t' << figures.bytes << '\n';
            kinds[name == std::string("/golden.tsv") ? Kind(path) : "refused"].push_back(figures);
            ++files;
        }
    }
    std::cout << "reading the material's " << files
              << " photos, the desktop (open, its kind, the ranges read):\n"
              << std::fixed << std::setprecision(3);
    std::cout << "  " << std::left << std::setw(10) << "kind" << std::right << std::setw(7)
              << "files" << std::setw(12) << "median ms" << std::setw(12) << "longest ms"
              << std::setw(12) << "most bytes\n";
    double longest = 0;
    long long most = 0;
    for (auto& [kind, figures] : kinds) {
        std::sort(figures.begin(), figures.end(), [](const Figures& a, const Figures& b) {
            return a.milliseconds < b.milliseconds;
        });
        long long bytes = 0;
        for (const Figures& each : figures) {
            bytes = std::max(bytes, each.bytes);
        }
        std::cout << "  " << std::left << std::setw(10) << kind << std::right << std::setw(7)
                  << figures.size() << std::setw(12) << figures[figures.size() / 2].milliseconds
                  << std::setw(12) << figures.back().milliseconds << std::setw(11) << bytes << '\n';
        longest = std::max(longest, figures.back().milliseconds);
        most = std::max(most, bytes);
    }
    std::cout << "  in all: longest " << longest << " ms, most bytes " << most << '\n';
    return 0;
}
