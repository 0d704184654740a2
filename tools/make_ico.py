#!/usr/bin/env python3
"""Writes a Windows icon file holding the given PNG images, each stored as PNG.

    make_ico.py <out.ico> <png>...

Windows (since Vista) reads PNG-coded images of any size from an icon. The images are
stored as they are, smallest first; each must be square and at most 256 pixels wide.
"""
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data, name):
    """Width and height from the PNG's header chunk."""
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        sys.exit(f"make_ico.py: {name} is not a PNG file")
    width, height = struct.unpack(">II", data[16:24])
    if width != height or not 1 <= width <= 256:
        sys.exit(f"make_ico.py: {name} is {width}x{height}; an icon image is square, 1 to 256")
    return width


def main(out, names):
    images = []
    for name in names:
        with open(name, "rb") as file:
            data = file.read()
        images.append((png_size(data, name), data))
    images.sort(key=lambda image: image[0])
    header = struct.pack("<HHH", 0, 1, len(images))  # reserved, type 1 (icon), count
    directory = b""
    offset = len(header) + 16 * len(images)
    for size, data in images:
        side = size % 256  # 0 stands for 256
        # width, height, colour count, reserved, planes, bits per pixel, size, offset
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(out, "wb") as file:
        file.write(header + directory + b"".join(data for _, data in images))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
