"""`cmake --install` puts the program, its menu entry and its icons under the prefix.

usage: test_install.py CMAKE BUILD_DIR SOURCE_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys

from installed_files import check_installed


def main():
    cmake, build, source, work = sys.argv[1:5]
    prefix = os.path.join(work, "install-prefix")
    shutil.rmtree(prefix, ignore_errors=True)
    try:
        subprocess.run([cmake, "--install", build, "--prefix", prefix], check=True,
                       capture_output=True)
        check_installed(prefix, source)
    finally:
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    main()
