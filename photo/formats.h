#pragma once

#include <cstdint>

#include "photo/input.h"
#include "photo/step.h"

// One reader a format, each given the file once its first bytes have told the format. Each
// gives the size its headers declare, unchecked, or refuses the file (Input::NotAPhoto).
namespace photo::internal {

Step<Extent> ReadJpeg(Input& in);
Step<Extent> ReadPng(Input& in);
Step<Extent> ReadGif(Input& in);
Step<Extent> ReadBmp(Input& in);
Step<Extent> ReadWebp(Input& in);
Step<Extent> ReadJpegXl(Input& in);
Step<Extent> ReadRaf(Input& in);
Step<Extent> ReadMrw(Input& in);

// TIFF and the camera raw formats built on it, in either byte order: TIFF, DNG, CR2, NEF, ARW,
// PEF, ORF, RW2.
Step<Extent> ReadTiff(Input& in);

// ISO base media files: HEIF, HEIC and AVIF pictures, and CR3.
Step<Extent> ReadIsoMedia(Input& in);

// The size in a device-independent bitmap's header, `header` its first bytes.
Extent BitmapInfoExtent(const Input& in, Bytes header);

}  // namespace photo::internal
