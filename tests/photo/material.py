"""The photos that the size reader is tested on: files of Debian's source packages (sources.tsv
in tests/photo: each package's suite, version and the SHA-256 of its tarball), each checked
against its SHA-256 (material.sha256), and files made by Debian's encoders when the tests are
set up. What each must give is in golden.tsv (longer side, shorter side, format) and
refused.tsv (the refusal); both come from exiftool's reading of the field that the reader
reads, never from the reader.

    material.py fetch <folder>    the Debian files into <folder>, checked
    material.py make <folder>     the encoders' files into <folder>/made
    material.py check <folder>    exiftool's reading of every file against the
                                                tables: a test of the tables themselves
    material.py golden <folder>   prints the tables as exiftool reads them, with
                                                where heif-info and dcraw read otherwise

fetch downloads through apt with a list of source archives of its own (this machine's apt
configuration stays as it is), into TARVIMO_CACHE/photos/apt; apt checks each download
against the archive's signed index. (tests/photo/photo-material runs it.)
"""

import hashlib
import json
import math
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile

from tarvimo.cli import REPO, fail, say

TABLES = os.path.join(REPO, "tests", "photo")
MIRROR = os.environ.get("TARVIMO_DEBIAN_MIRROR", "http://deb.debian.org/debian").rstrip("/")
KEYRING = "/usr/share/keyrings/debian-archive-keyring.gpg"


def cache_folder():
    cache = os.environ.get("TARVIMO_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "tarvimo")
    return os.path.join(cache, "photos")


def read_table(name):
    """The rows of tests/photo/<name> as lists of fields, without comments."""
    with open(os.path.join(TABLES, name), encoding="utf-8") as file:
        return [line.rstrip("\n").split("\t") for line in file
                if line.strip() and not line.startswith("#")]


def sources():
    """package -> (suite, version, tarball, its SHA-256)."""
    return {row[0]: tuple(row[1:5]) for row in read_table("sources.tsv")}


def material():
    """[(SHA-256, path in the material folder)] of the Debian files."""
    with open(os.path.join(TABLES, "material.sha256"), encoding="utf-8") as file:
        return [tuple(line.rstrip("\n").split("  ", 1)) for line in file if line.strip()]


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


# --- fetch ------------------------------------------------------------------------------------

def apt_options(state):
    options = ["-o", f"Dir::Etc::SourceList={state}/sources.list",
               "-o", "Dir::Etc::SourceParts=/dev/null",
               "-o", f"Dir::State::Lists={state}/lists",
               "-o", f"Dir::Cache={state}/cache", "-qq"]
    if os.geteuid() == 0:
        options += ["-o", "APT::Sandbox::User=root"]  # its download user cannot write here
    return options


def download(packages):
    """Each package's source, as the suite of sources.tsv has it, into the download cache;
    the tarball of each package, checked against its SHA-256."""
    state = os.path.join(cache_folder(), "apt")
    downloads = os.path.join(cache_folder(), "downloads")
    for folder in (f"{state}/lists/partial", f"{state}/cache/archives/partial", downloads):
        os.makedirs(folder, exist_ok=True)
    suites = sorted({suite for suite, *_ in packages.values()})
    with open(f"{state}/sources.list", "w", encoding="ascii") as file:
        for suite in suites:
            file.write(f"deb-src [signed-by={KEYRING}] {MIRROR} {suite} main\n")
    tarballs = {}
    missing = {}
    for package, (suite, version, tarball, digest) in packages.items():
        path = os.path.join(downloads, tarball)
        if os.path.isfile(path) and sha256(path) == digest:
            tarballs[package] = path
        else:
            missing[package] = (suite, version, tarball, digest)
    if not missing:
        return tarballs
    say(f"downloading the source of {' '.join(sorted(missing))}")
    subprocess.run(["apt-get", *apt_options(state), "update"], check=True)
    for package, (suite, version, tarball, digest) in missing.items():
        fetched = subprocess.run(["apt-get", *apt_options(state), "source", "--download-only",
                                  f"{package}={version}"], cwd=downloads, check=False)
        if fetched.returncode != 0:
            # A new Debian revision of the same upstream release brings the same tarball.
            say(f"{package} {version} is no longer in {suite}; taking {suite}'s own, whose"
                f" tarball must still be {tarball} (tests/photo/sources.tsv names the version)")
            subprocess.run(["apt-get", *apt_options(state), "source", "--download-only",
                            f"{package}/{suite}"], cwd=downloads, check=True)
        path = os.path.join(downloads, tarball)
        if not os.path.isfile(path):
            fail(f"{package}: no {tarball} in {suite}: update tests/photo/sources.tsv")
        if sha256(path) != digest:
            fail(f"{package}: {tarball} is not the one of tests/photo/sources.tsv")
        tarballs[package] = path
    return tarballs


def fetch(folder):
    """The Debian files of material.sha256 into <folder>/<package>/<path>, each checked."""
    packages = sources()
    wanted = {}
    for digest, path in material():
        package, inside = path.split("/", 1)
        if package not in packages:
            fail(f"{path}: no package {package} in tests/photo/sources.tsv")
        wanted.setdefault(package, {})[inside] = digest
    tarballs = download({name: packages[name] for name in wanted})
    for package, files in sorted(wanted.items()):
        found = set()
        with tarfile.open(tarballs[package]) as tarball:
            for member in tarball:
                inside = member.name.split("/", 1)[1] if "/" in member.name else ""
                if inside not in files or not member.isfile():
                    continue
                target = os.path.join(folder, package, inside)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with tarball.extractfile(member) as source, open(target, "wb") as copy:
                    shutil.copyfileobj(source, copy)
                found.add(inside)
        for inside, digest in sorted(files.items()):
            path = os.path.join(package, inside)
            if inside not in found:
                fail(f"{path}: not in {os.path.basename(tarballs[package])}")
            if sha256(os.path.join(folder, path)) != digest:
                fail(f"{path}: not the file of tests/photo/material.sha256")
    say(f"{sum(len(files) for files in wanted.values())} files of"
        f" {len(wanted)} source packages, each checked")


# --- make -------------------------------------------------------------------------------------

def run(*command, **options):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, **options)


def segment(marker, content):
    return bytes([0xFF, marker]) + (len(content) + 2).to_bytes(2, "big") + content


def picture(path, width, height, *options):
    """A picture of a gradient, cheap to encode at any size."""
    run("convert", "-size", f"{width}x{height}", "gradient:#3a6ea5-#f0f0f0", *options, path)


def make(folder):
    """The encoders' files into <folder>/made, as golden.tsv's rows for made/ expect them."""
    made = os.path.join(folder, "made")
    os.makedirs(made, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        def at(name):
            return os.path.join(made, name)

        def scratch(name):
            return os.path.join(work, name)

        picture(scratch("3000x2000.png"), 3000, 2000)
        picture(scratch("4000x3000.png"), 4000, 3000)
        picture(scratch("alpha.png"), 2400, 1600, "-alpha", "set", "-channel", "A",
                "-evaluate", "set", "50%")
        picture(at("baseline.jpg"), 3000, 2000, "-quality", "80")
        # A JPEG with an EXIF thumbnail of 160 x 107; then the same as progressive, as
        # arithmetic-coded and as turned by its orientation.
        picture(scratch("thumbnail.jpg"), 160, 107)
        shutil.copy(at("baseline.jpg"), at("exif-thumbnail.jpg"))
        run("exiftool", "-q", "-overwrite_original", "-Make=Tarvimo",
            "-ThumbnailImage<=" + scratch("thumbnail.jpg"), at("exif-thumbnail.jpg"))
        run("jpegtran", "-copy", "all", "-progressive", "-outfile", at("progressive.jpg"),
            at("exif-thumbnail.jpg"))
        run("jpegtran", "-copy", "all", "-arithmetic", "-outfile", at("arithmetic.jpg"),
            at("exif-thumbnail.jpg"))
        shutil.copy(at("exif-thumbnail.jpg"), at("rotated.jpg"))
        run("exiftool", "-q", "-overwrite_original", "-Orientation#=6", at("rotated.jpg"))
        # Its frame header 1.6 MB in, behind full application segments.
        with open(at("baseline.jpg"), "rb") as file:
            jpeg = file.read()
        padding = b"".join(segment(0xE3, bytes(65533)) for _ in range(25))
        with open(at("frame-beyond-1mb.jpg"), "wb") as file:
            file.write(jpeg[:2] + padding + jpeg[2:])
        # Bytes that make no marker between segments, which a decoder passes over: a stuffed
        # zero after the first segment, and 20 000 bytes of garbage (no 0xFF among them)
        # before the frame header.
        after_first = 4 + int.from_bytes(jpeg[4:6], "big")
        with open(at("stuffed-zero.jpg"), "wb") as file:
            file.write(jpeg[:after_first] + b"\xff\x00" + jpeg[after_first:])
        frame = jpeg.index(b"\xff\xc0")
        garbage = bytes((7 * place + 1) % 255 for place in range(20000))
        with open(at("garbage-before-frame.jpg"), "wb") as file:
            file.write(jpeg[:frame] + garbage + jpeg[frame:])
        # PNG as stored upright, and turned by its EXIF orientation.
        picture(at("upright.png"), 2000, 3000)
        shutil.copy(at("upright.png"), at("rotated.png"))
        run("exiftool", "-q", "-q", "-overwrite_original", "-Orientation#=8", at("rotated.png"))
        picture(at("animated.gif"), 640, 480)
        picture(at("little-endian.tif"), 4000, 3000, "-endian", "LSB", "-compress", "zip")
        picture(at("big-endian.tif"), 3000, 2000, "-endian", "MSB", "-compress", "zip")
        # BigTIFF, of 64-bit offsets, in either byte order.
        run("tiffcp", "-8", "-L", at("little-endian.tif"), at("bigtiff.tif"))
        run("tiffcp", "-8", "-B", at("big-endian.tif"), at("bigtiff-big-endian.tif"))
        picture(at("bottom-up.bmp"), 1200, 800)
        with open(at("bottom-up.bmp"), "rb") as file:
            bmp = bytearray(file.read())
        # The same bitmap stored top-down: a negative height.
        bmp[22:26] = (-int.from_bytes(bmp[22:26], "little", signed=True)).to_bytes(
            4, "little", signed=True)
        with open(at("top-down.bmp"), "wb") as file:
            file.write(bmp)
        run("cwebp", "-quiet", scratch("3000x2000.png"), "-o", at("lossy.webp"))
        run("cwebp", "-quiet", "-lossless", "-z", "0", scratch("4000x3000.png"), "-o",
            at("lossless.webp"))
        run("cwebp", "-quiet", scratch("alpha.png"), "-o", at("extended.webp"))
        run("avifenc", "-s", "10", "-j", "2", scratch("3000x2000.png"), at("picture.avif"))
        run("avifenc", "-s", "10", "-j", "2", "--clap", "2400,1,1800,1,0,1,0,1",
            scratch("3000x2000.png"), at("clean-aperture.avif"))
        run("avifenc", "-s", "10", "-j", "2", "--grid", "2x2", scratch("3000x2000.png"),
            at("grid.avif"))
        run("cjxl", "--quiet", "--container=0", scratch("3000x2000.png"), at("codestream.jxl"))
        run("cjxl", "--quiet", "--container=1", scratch("4000x3000.png"), at("container.jxl"))
        # A valid header in front of a sparse hole of 4 GiB.
        with open(at("baseline.jpg"), "rb") as source, open(at("sparse-4gib.jpg"), "wb") as file:
            file.write(source.read())
            file.truncate(4 << 30)
    say(f"{len(os.listdir(made))} files made by the encoders")


# --- The tables from exiftool ----------------------------------------------------------------

EXIFTOOL_TAGS = ["FileType", "ImageWidth", "ImageHeight", "SubfileType", "DefaultCropSize",
                 "DefaultScale", "ExifImageWidth", "ExifImageHeight", "CleanAperture",
                 "SensorLeftBorder", "SensorRightBorder", "SensorTopBorder",
                 "SensorBottomBorder", "SensorWidth", "SensorHeight", "RawImageCroppedSize",
                 "RawImageFullSize"]


def exiftool(paths):
    """exiftool's reading of the files: for each, its tags by group, in the file's order."""
    readings = {}
    for start in range(0, len(paths), 200):
        batch = paths[start:start + 200]
        done = subprocess.run(["exiftool", "-j", "-a", "-G1", "-n", "-q", "-q", "-m",
                               "-api", "largefilesupport=1",
                               *[f"-{tag}" for tag in EXIFTOOL_TAGS], *batch],
                              capture_output=True, check=False)
        text = done.stdout.decode("utf-8", "replace")
        for pairs in json.loads(text, object_pairs_hook=lambda pairs: pairs) if text else []:
            source = dict(pairs)["SourceFile"]
            groups = {}
            for key, value in pairs:
                if ":" in key:
                    group, tag = key.split(":", 1)
                    groups.setdefault(group, {}).setdefault(tag, value)
            readings[source] = groups
    return readings


def format_by_first_bytes(path):
    """The format that the reader takes the file for, by the same first bytes."""
    with open(path, "rb") as file:
        start = file.read(64)
    if start.startswith(b"\xff\xd8\xff"):
        return "JPEG"
    if start.startswith(b"\x89PNG\r\n\x1a\n"):
        return "PNG"
    if start[:6] in (b"GIF87a", b"GIF89a"):
        return "GIF"
    if start.startswith(b"BM"):
        return "BMP"
    if start[:2] in (b"II", b"MM"):
        return "TIFF"
    if start.startswith(b"RIFF") and start[8:12] == b"WEBP":
        return "WEBP"
    if start[4:8] == b"ftyp":
        return "CR3" if b"crx " in start[8:int.from_bytes(start[:4], "big")] else "HEIF"
    if start.startswith(b"\xff\x0a") or start.startswith(b"\0\0\0\x0cJXL "):
        return "JXL"
    if start.startswith(b"FUJIFILMCCD-RAW "):
        return "RAF"
    if start.startswith(b"\0MRM"):
        return "MRW"
    return None


def numbers(value):
    try:
        return [float(part) for part in str(value).split()]
    except ValueError:
        return []


def half_up(value):
    return int(math.floor(value + 0.5))


def both(tags, width, height):
    if width in tags and height in tags:
        return int(tags[width]), int(tags[height])
    return None


def first_full_image(groups, dng):
    """The first directory, in the file's order, of a full-resolution image (NewSubfileType
    0, 0 or 2 outside DNG): its size, or for DNG its default crop times its default scale."""
    for name, tags in groups.items():
        if not (name == "IFD0" or name.startswith("SubIFD") or name[3:].isdigit()):
            continue
        subfile = int(tags.get("SubfileType", 0))
        if (subfile != 0) if dng else (subfile & ~2):
            continue
        if dng and "DefaultCropSize" in tags:
            crop = numbers(tags["DefaultCropSize"])
            scale = numbers(tags.get("DefaultScale", "1 1"))
            if len(crop) == 2 and len(scale) == 2:
                return half_up(crop[0] * scale[0]), half_up(crop[1] * scale[1])
        if "ImageWidth" in tags and "ImageHeight" in tags:
            return int(tags["ImageWidth"]), int(tags["ImageHeight"])
    return None


def exiftool_size(path, groups):
    """The size exiftool reads in the field that the reader reads, or None."""
    kind = format_by_first_bytes(path)
    file_type = groups.get("File", {}).get("FileType")
    if kind in ("JPEG", "BMP", "JXL"):
        return both(groups.get("File", {}), "ImageWidth", "ImageHeight")
    if kind == "PNG":
        return both(groups.get("PNG", {}), "ImageWidth", "ImageHeight")
    if kind == "GIF":
        return both(groups.get("GIF", {}), "ImageWidth", "ImageHeight")
    if kind == "WEBP":
        return both(groups.get("RIFF", {}), "ImageWidth", "ImageHeight")
    if kind == "HEIF":
        aperture = numbers(groups.get("QuickTime", {}).get("CleanAperture", ""))
        if len(aperture) >= 2:
            return half_up(aperture[0]), half_up(aperture[1])
        return both(groups.get("File", {}), "ImageWidth", "ImageHeight")
    if kind == "CR3":
        return (both(groups.get("ExifIFD", {}), "ExifImageWidth", "ExifImageHeight")
                or both(groups.get("Track1", {}), "ImageWidth", "ImageHeight"))
    if kind == "RAF":
        raf = groups.get("RAF", {})
        value = raf.get("RawImageCroppedSize") or raf.get("RawImageFullSize")
        return tuple(int(part) for part in str(value).split()) if value else None
    if kind == "MRW":
        return both(groups.get("MinoltaRaw", {}), "ImageWidth", "ImageHeight")
    if kind != "TIFF":
        return None
    first = groups.get("IFD0", {})
    if file_type == "CR2":
        return both(groups.get("ExifIFD", {}), "ExifImageWidth", "ExifImageHeight")
    if file_type == "ORF":
        return both(first, "ImageWidth", "ImageHeight")
    if file_type in ("RW2", "RAW", "RWL"):
        borders = ("SensorLeftBorder", "SensorRightBorder", "SensorTopBorder",
                   "SensorBottomBorder")
        if all(tag in first for tag in borders):
            return (int(first["SensorRightBorder"]) - int(first["SensorLeftBorder"]),
                    int(first["SensorBottomBorder"]) - int(first["SensorTopBorder"]))
        return both(first, "SensorWidth", "SensorHeight")
    return first_full_image(groups, file_type == "DNG")


def format_of(longer, shorter):
    """The format that the main window takes for these sides, as the handler step does."""
    if 297 * shorter <= 200 * longer <= 303 * shorter:
        return "3:2"
    if 396 * shorter <= 300 * longer <= 404 * shorter:
        return "4:3"
    return "-"


def golden_row(path, size):
    longer, shorter = max(size), min(size)
    return [path, str(longer), str(shorter), format_of(longer, shorter)]


def table_paths(folder):
    return [row[0] for row in read_table("golden.tsv") + read_table("refused.tsv")]


def check(folder):
    """exiftool's reading of every file of the tables: golden.tsv's sizes, and a size or none
    where refused.tsv says so."""
    paths = table_paths(folder)
    readings = exiftool([os.path.join(folder, path) for path in paths])
    wrong = []
    for row in read_table("golden.tsv"):
        groups = readings.get(os.path.join(folder, row[0]), {})
        size = exiftool_size(os.path.join(folder, row[0]), groups)
        if size is None or golden_row(row[0], size) != row[:4]:
            wrong.append(f"{row[0]}: exiftool reads {size}, golden.tsv says {row[1:4]}")
    for row in read_table("refused.tsv"):
        # Of a broken header each release of exiftool may read another size: only whether it
        # reads one counts.
        groups = readings.get(os.path.join(folder, row[0]), {})
        size = exiftool_size(os.path.join(folder, row[0]), groups)
        if (size is None) != (row[2] == "none"):
            read = "none" if size is None else f"{size[0]} x {size[1]}"
            wrong.append(f"{row[0]}: exiftool reads {read}, refused.tsv says {row[2]}")
    for line in wrong:
        say(line)
    if wrong:
        fail(f"{len(wrong)} of {len(paths)} files are not as the tables say")
    say(f"exiftool reads each of {len(paths)} files as the tables say")


def cross_check(path, size):
    """What heif-info or dcraw read of the file, where it is of their formats and they read
    otherwise than exiftool (the same sides in either order count as the same)."""
    kind = format_by_first_bytes(path)
    if kind == "HEIF":
        done = subprocess.run(["heif-info", path], capture_output=True, check=False, timeout=30)
        for line in done.stdout.decode("utf-8", "replace").splitlines():
            if line.startswith("image: ") and "primary" in line:
                width, height = line.split()[1].split("x")
                if sorted((int(width), int(height))) != sorted(size):
                    return f"heif-info: {width} x {height}"
    elif kind in ("TIFF", "CR3", "RAF", "MRW"):
        done = subprocess.run(["dcraw", "-i", "-v", path], capture_output=True, check=False,
                              timeout=30)
        for line in done.stdout.decode("utf-8", "replace").splitlines():
            if line.startswith("Output size:"):
                width, height = line.split(":")[1].replace(" ", "").split("x")
                if sorted((int(width), int(height))) != sorted(size):
                    return f"dcraw: {width} x {height}"
    return None


def golden(folder):
    """Prints golden.tsv's rows for every file of the tables as exiftool reads them, and
    where heif-info or dcraw read otherwise."""
    paths = table_paths(folder)
    readings = exiftool([os.path.join(folder, path) for path in paths])
    for path in paths:
        at = os.path.join(folder, path)
        size = exiftool_size(at, readings.get(at, {}))
        if size is None:
            print(f"{path}\tnone")
            continue
        other = cross_check(at, size)
        print("\t".join(golden_row(path, size)) + (f"\t# {other}" if other else ""))


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("fetch", "make", "check", "golden"):
        fail("usage: material.py fetch | make | check | golden <folder>")
    folder = os.path.abspath(sys.argv[2])
    {"fetch": fetch, "make": make, "check": check, "golden": golden}[sys.argv[1]](folder)


if __name__ == "__main__":
    main()
