"""Removing a session's own runtime folder (XDG_RUNTIME_DIR) without ever reaching through a
mount into someone else's files: what is mounted in it (a desktop service's FUSE folder, say)
is unmounted first, and only then is it removed, by a removal that crosses no file system."""

import os
import re
import shutil
import subprocess

from tarvimo.checks import CheckFailed


def mounts_under(folder):
    """(mount point, file system type) of every mount at or below `folder`, deepest first."""
    folder = os.path.realpath(folder)
    with open("/proc/self/mountinfo", encoding="utf-8") as table:
        rows = [line.split() for line in table]
    found = [(re.sub(r"\\([0-7]{3})", lambda octal: chr(int(octal[1], 8)), row[4]),
              row[row.index("-") + 1]) for row in rows]
    return sorted([(point, kind) for point, kind in found
                   if point == folder or point.startswith(folder + "/")], reverse=True)


def remove(folder):
    """Unmounts what is mounted in the folder (lazily, so also a FUSE folder whose server has
    gone: "Transport endpoint is not connected"), then removes the folder. Returns the mounts
    it found; raises CheckFailed, leaving the folder, where one stays or removing fails."""
    found = mounts_under(folder)
    for point, kind in found:
        for command in ([["fusermount3", "-u", "-z"], ["fusermount", "-u", "-z"]]
                        if kind.startswith("fuse") else []) + [["umount", "-l"]]:
            if shutil.which(command[0]) and subprocess.run(
                    command + [point], capture_output=True).returncode == 0:
                break
    if mounts_under(folder):
        raise CheckFailed(f"cannot unmount {mounts_under(folder)}; {folder} is left")
    result = subprocess.run(["rm", "-rf", "--one-file-system", "--", folder], capture_output=True)
    if result.returncode != 0:
        raise CheckFailed(f"cannot remove {folder}: {result.stderr.decode(errors='replace')}")
    return found
