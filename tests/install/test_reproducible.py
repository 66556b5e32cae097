"""Two builds of the Windows program from one source tree are the same bytes: the .exe built by
the build tree under test, and one built again here in a scratch tree at another path, so
neither the link time nor a build path can slip into it.

usage: test_reproducible.py CMAKE SOURCE_DIR WINDOWS_BUILD_DIR
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

EXE = os.path.join("platform", "win32", "onscreen-keyboard.exe")


def pe_header_fields(data):
    """(time stamp, checksum) from a PE image's headers."""
    (pe,) = struct.unpack("<I", data[0x3C:0x40])
    assert data[pe:pe + 4] == b"PE\0\0", "not a PE image"
    (stamp,) = struct.unpack("<I", data[pe + 8:pe + 12])
    (checksum,) = struct.unpack("<I", data[pe + 24 + 64:pe + 24 + 68])
    return stamp, checksum


def main():
    cmake, source, windows_build = sys.argv[1:4]
    with open(os.path.join(windows_build, EXE), "rb") as file:
        first = file.read()
    stamp, _ = pe_header_fields(first)
    assert stamp == 0, f"the PE header carries a link time ({stamp})"

    scratch = tempfile.mkdtemp(prefix="osk-reproducible-")
    try:
        tree = os.path.join(scratch, "another", "path")
        subprocess.run([cmake, "-S", source, "-B", tree, "-G", "Ninja", "--toolchain",
                        os.path.join(source, "cmake", "mingw-w64-x86_64.cmake"),
                        "-DCMAKE_BUILD_TYPE=Release"], check=True, capture_output=True)
        jobs = str(min(4, os.cpu_count() or 1))
        subprocess.run([cmake, "--build", tree, "--target", "onscreen-keyboard", "-j", jobs],
                       check=True, capture_output=True)
        with open(os.path.join(tree, EXE), "rb") as file:
            second = file.read()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    if first != second:
        differ = [i for i in range(min(len(first), len(second))) if first[i] != second[i]]
        raise AssertionError(f"the two builds differ: sizes {len(first)} and {len(second)}, "
                             f"{len(differ)} bytes, the first at offset {differ[:1]}")
    print(f"the same {len(first)} bytes twice; PE checksum {pe_header_fields(first)[1]:#x}")


if __name__ == "__main__":
    main()
