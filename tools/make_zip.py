#!/usr/bin/env python3
"""Writes a zip of a folder that is the same, byte for byte, wherever and whenever it is made.

    make_zip.py <out.zip> <folder>

The zip holds the folder itself and everything below it, in the order of their names. Every
entry gets the time SOURCE_DATE_EPOCH (the earliest time a zip can hold, 1980-01-01, where it
is not set or earlier), and the permissions 0755 for folders and 0644 for files, whatever the
files' own times and permissions and the umask are.
"""
import os
import sys
import time
import zipfile

EARLIEST = (1980, 1, 1, 0, 0, 0)


def entry_time():
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch:
        return EARLIEST
    stamp = time.gmtime(int(epoch))[:6]
    return max(stamp, EARLIEST)


def entry(name, stamp, mode):
    info = zipfile.ZipInfo(name, date_time=stamp)
    info.create_system = 3  # Unix, so that the permissions are read
    info.external_attr = mode << 16
    return info


def main():
    if len(sys.argv) != 3 or not os.path.isdir(sys.argv[2]):
        sys.exit("usage: make_zip.py <out.zip> <folder>")
    out, folder = sys.argv[1], os.path.abspath(sys.argv[2])
    parent = os.path.dirname(folder)
    stamp = entry_time()
    names = []
    for here, folders, files in os.walk(folder):
        folders.sort()
        relative = os.path.relpath(here, parent)
        names.append((relative + "/", None))
        names += [(os.path.join(relative, name), os.path.join(here, name)) for name in files]
    with zipfile.ZipFile(out, "w") as archive:
        for name, path in sorted(names):
            if path is None:
                archive.writestr(entry(name, stamp, 0o40755), b"")
            else:
                with open(path, "rb") as file:
                    info = entry(name, stamp, 0o100644)
                    info.compress_type = zipfile.ZIP_DEFLATED
                    archive.writestr(info, file.read(), compresslevel=9)


if __name__ == "__main__":
    main()
