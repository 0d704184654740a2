#pragma once

#include <optional>
#include <string>

#include "calc/print_size.h"
#include "photo/photo_size.h"

namespace handlers {

// What the main window takes from a photo that the user hands it: the pixel field's new text,
// the longer side as IntToStr writes it, and the format where the sides are in one of its
// ratios, within 1 % of the shorter side; otherwise the format stays as it is. With L the
// longer side and S the shorter, in whole numbers:
//   3:2 where 297 S <= 200 L <= 303 S        4:3 where 396 S <= 300 L <= 404 S
//
//   TakePhoto({6000, 4000})  -> "6000", 3:2        TakePhoto({3000, 4000})  -> "4000", 4:3
//   TakePhoto({4256, 1424})  -> "4256", none       TakePhoto({5000, 3333})  -> "5000", 3:2
struct TakenPhoto {
    std::string pixels;
    std::optional<calc::Format> format;
    // What a screen reader is told once it is taken: "Pixelzahl 6000 übernommen".
    std::string announcement;
};
TakenPhoto TakePhoto(photo::PixelSize size);

}  // namespace handlers
