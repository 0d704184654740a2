// Every photo of the material (tests/photo: files of Debian's source packages and files made by
// Debian's encoders, in the folder that TARVIMO_PHOTOS names) read as the faces read a file,
// a byte range at a time, and taken as the main window takes it: the longer side, the shorter
// side and the format of golden.tsv, or the refusal of refused.tsv.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calc/errors.h"
#include "handlers/photo.h"
#include "photo/photo_size.h"
#include "tests/photo/material.h"

namespace {

std::vector<std::vector<std::string>> Table(const std::string& name) {
    return material::Table(std::string(TARVIMO_PHOTO_TABLES) + "/" + name);
}

std::string MaterialFolder() {
    const char* folder = std::getenv("TARVIMO_PHOTOS");
    return folder != nullptr ? folder : "";
}

struct Read {
    photo::PixelSize size{};
    std::string refusal;  // the message, where it was refused
    std::uint64_t bytes = 0;
};

Read ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    file.seekg(0, std::ios::end);
    const auto size = static_cast<std::uint64_t>(file.tellg());
    Read read;
    const auto read_at = [&](std::uint64_t offset, std::span<std::uint8_t> bytes) {
        file.clear();
        file.seekg(static_cast<std::streamoff>(offset));
        file.read(reinterpret_cast<char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        read.bytes += static_cast<std::uint64_t>(file.gcount());
        return static_cast<std::size_t>(file.gcount());
    };
    try {
        read.size = photo::ReadSize(size, path.substr(path.rfind('/') + 1), read_at);
    } catch (const calc::EReadError& error) {
        read.refusal = error.message();
    }
    return read;
}

std::string FormatText(const std::optional<calc::Format>& format) {
    if (!format) {
        return "-";
    }
    return *format == calc::Format::ThreeToTwo ? "3:2" : "4:3";
}

class Material : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(MaterialFolder().empty())
            << "TARVIMO_PHOTOS names no folder of the material: tests/photo/photo-material "
               "makes it, and make test hands it over";
    }
};

TEST_F(Material, EveryPhotoGivesItsSizeAndFormat) {
    const auto rows = Table("golden.tsv");
    ASSERT_GT(rows.size(), 400u);
    std::uint64_t most_bytes = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        const Read read = ReadFile(MaterialFolder() + "/" + row[0]);
        EXPECT_EQ(read.refusal, "");
        if (!read.refusal.empty()) {
            continue;  // the rest of the files are still looked at
        }
        const handlers::TakenPhoto taken = handlers::TakePhoto(read.size, row[0]);
        EXPECT_EQ(taken.pixels, row[1]);
        EXPECT_EQ(std::to_string(std::min(read.size.width, read.size.height)), row[2]);
        EXPECT_EQ(FormatText(taken.format), row[3]);
        most_bytes = std::max(most_bytes, read.bytes);
    }
    EXPECT_LE(most_bytes, 64u * 1024);
    std::cout << "at most " << most_bytes << " bytes read of one file\n";
}

TEST_F(Material, EveryBrokenOrForeignFileIsRefused) {
    const auto rows = Table("refused.tsv");
    ASSERT_GT(rows.size(), 300u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        const Read read = ReadFile(MaterialFolder() + "/" + row[0]);
        const std::string name = row[0].substr(row[0].rfind('/') + 1);
        EXPECT_EQ(read.refusal,
                  "'" + name + "' " +
                      (row[1] == "kein lesbares Foto" ? "ist kein lesbares Foto"
                                                      : "hat keine gültige Bildgröße"));
    }
}

TEST_F(Material, AFileOfFourGibibytesIsReadByItsHeaderAlone) {
    const Read read = ReadFile(MaterialFolder() + "/made/sparse-4gib.jpg");
    EXPECT_EQ(read.refusal, "");
    EXPECT_EQ(read.size.width, 3000);
    EXPECT_LE(read.bytes, 8192u);  // its headers, with what is fetched ahead of them
}

}  // namespace
