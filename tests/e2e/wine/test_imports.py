"""The Windows program stands alone: it imports only DLLs every Windows has, is a GUI program,
and carries its icon and its manifest (per-monitor dpi awareness, common controls 6).

usage: test_imports.py OBJDUMP WINDRES EXE
"""

import re
import subprocess
import sys

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll"}


def main():
    objdump, windres, exe = sys.argv[1:4]
    headers = subprocess.run([objdump, "-p", exe], check=True, capture_output=True,
                             text=True).stdout
    imported = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
    assert imported, "no imports found"
    assert imported <= SYSTEM_DLLS, f"needs DLLs beside the system's: {imported - SYSTEM_DLLS}"
    assert re.search(r"^Subsystem\s+00000002\s+\(Windows GUI\)", headers, re.M), "not a GUI program"

    with open(exe, "rb") as program:
        image = program.read()
    for declaration in (b"PerMonitorV2", b"true/pm", b"Microsoft.Windows.Common-Controls"):
        assert declaration in image, f"the manifest lacks {declaration.decode()}"
    # The program icon is resource 1, a group of 8 images (16, 32 and 48 pixels in 32 and 8
    # bits, 16 and 32 in 4), and the manifest is the one Windows reads at process creation.
    resources = subprocess.run([windres, "-J", "coff", "-i", exe, "-O", "rc"], check=True,
                               capture_output=True, text=True).stdout
    assert len(re.findall(r"^\d+ 3 /\* RT_ICON \*/", resources, re.M)) == 8, "not 8 icon images"
    assert re.search(r"^1 14 /\* RT_GROUP_ICON \*/", resources, re.M), "no icon 1"
    assert re.search(r"^1 24 /\* RT_MANIFEST \*/", resources, re.M), "no manifest 1"


if __name__ == "__main__":
    main()
