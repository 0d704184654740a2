/*
 * Runs TakePhoto over tables of picture sizes and compares the three things it returns: the pixel
 * text, the format and the notice. The first test covers the first two, with rows on both sides of
 * each ratio's limits; the second covers the notice's wording. Both loops use EXPECT, so one wrong
 * row does not hide those after it.
 */
#include "handlers/photo.h"

#include <gtest/gtest.h>

#include <optional>

namespace handlers {
namespace {

constexpr auto kThreeToTwo = calc::Format::ThreeToTwo;
constexpr auto kFourToThree = calc::Format::FourToThree;

// A ratio counts when it is within one per cent of the nominal one, limits included. For 2969 x
// 2000, 200 L is 593800 but 297 S is 594000, so it just misses 3:2, whereas 297 x 200 gives 59400
// on both sides and passes.
TEST(TakePhoto, GivesTheLongerSideAndTheFormatOfItsRatio) {
    const struct {
        photo::PixelSize size;
        const char* pixels;
        std::optional<calc::Format> format;
    } rows[] = {
        {{6000, 4000}, "6000", kThreeToTwo},
        {{4000, 6000}, "6000", kThreeToTwo},  // upright: the longer side all the same
        {{4000, 3000}, "4000", kFourToThree},
        {{3000, 4000}, "4000", kFourToThree},
        {{4256, 1424}, "4256", std::nullopt},  // neither: the format stays
        {{1000, 1000}, "1000", std::nullopt},
        {{1920, 1080}, "1920", std::nullopt},
        // The edges of 3:2: 297 S <= 200 L <= 303 S.
        {{297, 200}, "297", kThreeToTwo},
        {{303, 200}, "303", kThreeToTwo},
        {{2969, 2000}, "2969", std::nullopt},
        {{3031, 2000}, "3031", std::nullopt},
        // The edges of 4:3: 396 S <= 300 L <= 404 S.
        {{396, 300}, "396", kFourToThree},
        {{404, 300}, "404", kFourToThree},
        {{3959, 3000}, "3959", std::nullopt},
        {{4041, 3000}, "4041", std::nullopt},
        // The largest sides, where 32-bit products would overflow.
        {{2147483647, 1431655765}, "2147483647", kThreeToTwo},
        {{2147483647, 1610612735}, "2147483647", kFourToThree},
        {{2147483647, 1}, "2147483647", std::nullopt},
    };
    for (const auto& row : rows) {
        const TakenPhoto taken = TakePhoto(row.size, "Foto");
        EXPECT_EQ(taken.pixels, row.pixels) << row.size.width << " x " << row.size.height;
        // An empty format in the row equals only an empty one in the result, so a ratio wrongly
        // recognised fails too.
        EXPECT_EQ(taken.format, row.format) << row.size.width << " x " << row.size.height;
    }
}

TEST(TakePhoto, NoticeNamesThePhotoItsSidesLongerFirstAndItsRatio) {
    const struct {
        photo::PixelSize size;
        const char* name;
        const char* notice;
    } rows[] = {
        {{6000, 4000}, "IMG_0001.JPG", "'IMG_0001.JPG': 6000 × 4000 Pixel, 3 : 2"},
        {{3000, 4000}, "hoch.heic", "'hoch.heic': 4000 × 3000 Pixel, 4 : 3"},
        {{1920, 1080}, "Bild.png", "'Bild.png': 1920 × 1080 Pixel, weder 3 : 2 noch 4 : 3"},
        // Numbers without grouping, whatever their size.
        {{2147483647, 1431655765},
         "Panorama.tif",
         "'Panorama.tif': 2147483647 × 1431655765 Pixel, 3 : 2"},
        {{1, 1}, "Eingefügtes Bild", "'Eingefügtes Bild': 1 × 1 Pixel, weder 3 : 2 noch 4 : 3"},
        // The name as it is shown, quotes and all.
        {{300, 200}, "it's.jpg", "'it's.jpg': 300 × 200 Pixel, 3 : 2"},
    };
    for (const auto& row : rows) {
        // Compared whole, so the order of the sides counts: 3000 x 4000 must read 4000 × 3000.
        EXPECT_EQ(TakePhoto(row.size, row.name).notice, row.notice);
    }
}

}  // namespace
}  // namespace handlers
