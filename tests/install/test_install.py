"""`cmake --install` puts the program, its menu entry, icons, manual page, metainfo and licence
under the prefix, stripped when asked; and a tree that is not built installs nothing at all.

usage: test_install.py CMAKE BUILD_DIR SOURCE_DIR WORK_DIR VERSION
"""

import os
import shutil
import subprocess
import sys
import tempfile

from installed_files import check_packaged


def has_symbols(program):
    sections = subprocess.run(["objdump", "-h", program], check=True, capture_output=True,
                              text=True).stdout
    return " .symtab " in sections or " .debug_info " in sections


def install(cmake, build, prefix, *options):
    return subprocess.run([cmake, "--install", build, "--prefix", prefix, *options],
                          capture_output=True, text=True)


def check_built_tree(cmake, build, source, work, version):
    prefix = os.path.join(work, "install-prefix")
    shutil.rmtree(prefix, ignore_errors=True)
    try:
        result = install(cmake, build, prefix)
        assert result.returncode == 0, result.stderr
        check_packaged(prefix, source, version)
        assert has_symbols(os.path.join(prefix, "bin", "onscreen-keyboard"))
        shutil.rmtree(prefix)
        result = install(cmake, build, prefix, "--strip")
        assert result.returncode == 0, result.stderr
        check_packaged(prefix, source, version)
        assert not has_symbols(os.path.join(prefix, "bin", "onscreen-keyboard")), "not stripped"
    finally:
        shutil.rmtree(prefix, ignore_errors=True)


def check_unbuilt_tree(cmake, source):
    """Configured only: the install copies nothing and says what to do; and building the program
    alone, as the run command does, builds every file installed with it."""
    scratch = tempfile.mkdtemp(prefix="osk-install-")
    try:
        tree = os.path.join(scratch, "tree")
        subprocess.run([cmake, "-S", source, "-B", tree, "-G", "Ninja", "-DBUILD_TESTING=OFF"],
                       check=True, capture_output=True)
        prefix = os.path.join(scratch, "prefix")
        result = install(cmake, tree, prefix)
        assert result.returncode != 0, "an unbuilt tree installed"
        # CMake wraps the message's lines.
        said = " ".join(result.stderr.split())
        assert f"Build it first: cmake --build {tree}" in said, result.stderr
        left = [os.path.join(d, f) for d, _, files in os.walk(prefix) for f in files]
        assert not left, f"half installed: {left}"

        planned = subprocess.run([cmake, "--build", tree, "--target", "onscreen-keyboard", "--",
                                  "-n"], check=True, capture_output=True, text=True).stdout
        for step in ("Writing the program icon's PNG files", "Compressing onscreen-keyboard.1.gz",
                     "Compressing changelog.Debian.gz"):
            assert step in planned, f"building the program does not run {step!r}"
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    cmake, build, source, work, version = sys.argv[1:6]
    check_built_tree(cmake, build, source, work, version)
    check_unbuilt_tree(cmake, source)


if __name__ == "__main__":
    main()
