#pragma once

#include <cstdint>
#include <string_view>

#include "photo/fields.h"
#include "photo/input.h"
#include "photo/step.h"

// The formats, each by its matcher, which tells it by the first bytes of a file (`start`, the
// first 16 or fewer where the file is shorter), and its reader, given the file once its matcher
// has told it. Each reader gives the size its headers declare, unchecked, or refuses the file
// (Input::NotAPhoto).
namespace photo::internal {

bool IsJpeg(Bytes start);
Step<Extent> ReadJpeg(Input& in);

bool IsPng(Bytes start);
Step<Extent> ReadPng(Input& in);
bool IsGif(Bytes start);
Step<Extent> ReadGif(Input& in);
bool IsBmp(Bytes start);
Step<Extent> ReadBmp(Input& in);
bool IsWebp(Bytes start);
Step<Extent> ReadWebp(Input& in);

bool IsJpegXl(Bytes start);
Step<Extent> ReadJpegXl(Input& in);

bool IsRaf(Bytes start);
Step<Extent> ReadRaf(Input& in);
bool IsMrw(Bytes start);
Step<Extent> ReadMrw(Input& in);

// TIFF and the camera raw formats built on it, in either byte order: TIFF, DNG, CR2, NEF, ARW,
// PEF, ORF, RW2. Its matcher knows only the byte order: the raws are told apart by their
// tags, as the reader reads them.
bool IsTiff(Bytes start);
Step<Extent> ReadTiff(Input& in);

// ISO base media files: HEIF, HEIC and AVIF pictures, and CR3, told apart by their brands.
bool IsIsoMedia(Bytes start);
Step<Extent> ReadIsoMedia(Input& in);

// The size in a device-independent bitmap's header, `header` its fields.
Extent BitmapInfoExtent(const Input& in, Fields header);

}  // namespace photo::internal
