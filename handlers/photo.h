#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/print_size.h"
#include "photo/photo_size.h"

namespace handlers {

// What the main window takes from a photo that the user hands it: the pixel field's new text,
// the longer side as IntToStr writes it, and the format where the sides are in one of its
// ratios, within 1 % of the shorter side; otherwise the format stays as it is. With L the
// longer side and S the shorter, in whole numbers:
//   3:2 where 297 S <= 200 L <= 303 S        4:3 where 396 S <= 300 L <= 404 S
//
//   {6000, 4000} -> "6000", 3:2      {3000, 4000} -> "4000", 4:3
//   {4256, 1424} -> "4256", none     {5000, 3333} -> "5000", 3:2
//
// The notice tells the user, and a screen reader, what was taken: the photo's name as the
// refusals show it (`shown_name`), its sides with the longer first, and its ratio:
//   {4000, 6000}, "IMG_0001.JPG" -> "'IMG_0001.JPG': 6000 × 4000 Pixel, 3 : 2"
//   {1920, 1080}, "Bild.png"     -> "'Bild.png': 1920 × 1080 Pixel, weder 3 : 2 noch 4 : 3"
struct TakenPhoto {
    std::string pixels;
    std::optional<calc::Format> format;
    std::string notice;
};
TakenPhoto TakePhoto(photo::PixelSize size, std::string_view shown_name);

}  // namespace handlers
