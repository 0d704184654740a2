#pragma once

// What the tests and benchmarks that read the photo material share: its tables (tests/photo:
// golden.tsv, refused.tsv), a row a line of tab-separated fields, without the comments; and the
// bytes this process has read, as the kernel counts them (Linux).

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace material {

inline std::vector<std::vector<std::string>> Table(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) {
            fields.push_back(field);
        }
        rows.push_back(fields);
    }
    return rows;
}

// The files of a table, by their paths in the material's folder.
inline std::vector<std::string> Files(const std::string& path) {
    std::vector<std::string> files;
    for (const std::vector<std::string>& row : Table(path)) {
        files.push_back(row.front());
    }
    return files;
}

inline long long BytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    for (std::string name; io >> name;) {
        long long value = 0;
        io >> value;
        if (name == "rchar:") {
            return value;
        }
    }
    return -1;
}

}  // namespace material
