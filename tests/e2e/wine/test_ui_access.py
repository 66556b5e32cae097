"""The build offers the manifest that asks for UI access, which lets a signed copy installed
under Program Files type into elevated windows; by default it asks for none.

usage: test_ui_access.py CMAKE SOURCE_DIR WORK_DIR
"""

import os
import re
import shutil
import subprocess
import sys


def configured_manifest(cmake, source, build, *options):
    shutil.rmtree(build, ignore_errors=True)
    subprocess.run([cmake, "-S", source, "-B", build, "-G", "Ninja", "--toolchain",
                    os.path.join(source, "cmake", "mingw-w64-x86_64.cmake"), *options],
                   check=True, capture_output=True)
    with open(os.path.join(build, "platform", "win32", "onscreen-keyboard.manifest")) as file:
        return file.read()


def ui_access(manifest):
    found = re.findall(r'<requestedExecutionLevel level="asInvoker" uiAccess="(\w+)"/>', manifest)
    assert len(found) == 1, manifest
    return found[0]


def main():
    cmake, source, work = sys.argv[1:4]
    build = os.path.join(work, "ui-access")
    try:
        assert ui_access(configured_manifest(cmake, source, build)) == "false"
        assert ui_access(configured_manifest(cmake, source, build,
                                             "-DKEYBOARD_UI_ACCESS=ON")) == "true"
    finally:
        shutil.rmtree(build, ignore_errors=True)


if __name__ == "__main__":
    main()
