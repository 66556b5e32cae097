"""The Windows program stands alone: it imports only DLLs every Windows has, is a GUI program,
and carries its icon its manifest (per-monitor dpi awareness, common controls 6) and the file's version and
names, which Explorer's Details tab and Task Manager show.

usage: test_imports.py OBJDUMP WINDRES EXE VERSION
"""

import re
import subprocess
import sys

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll",
               "uxtheme.dll", "ole32.dll", "oleaut32.dll", "oleacc.dll"}


def main():
    objdump, windres, exe, version = sys.argv[1:5]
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

    # The version in four parts, the same in the file's version, its strings and the
    # manifest's identity.
    parts = (version.split(".") + ["0"] * 4)[:4]
    dotted = ".".join(parts)
    assert re.search(r"^ FILEVERSION " + ", ".join(parts) + "$", resources, re.M), "file version"
    assert re.search(r"^ PRODUCTVERSION " + ", ".join(parts) + "$", resources, re.M)
    strings = dict(re.findall(r'^\s*VALUE "(\w+)", "([^"]*)"$', resources, re.M))
    assert strings.get("FileDescription") == "On-Screen Keyboard", strings
    assert strings.get("ProductName") == "On-Screen Keyboard", strings
    assert strings.get("FileVersion") == dotted and strings.get("ProductVersion") == dotted
    assert strings.get("OriginalFilename") == "onscreen-keyboard.exe", strings
    identity = re.search(rb'<assemblyIdentity type="win32" name="Lumet.OnScreenKeyboard" '
                         rb'version="([^"]+)"', image)
    assert identity and identity.group(1).decode() == dotted, "manifest version"
    # Built without the option it asks for no UI access, which only a signed build may.
    assert b'uiAccess="false"' in image, "the manifest asks for UI access"


if __name__ == "__main__":
    main()
