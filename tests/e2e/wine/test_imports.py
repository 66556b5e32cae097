"""The Windows program stands alone: it imports only DLLs every Windows has, is a GUI program,
and carries its icon, its manifest (per-monitor dpi awareness, common controls 6) and the
file's version and names, which Explorer's Details tab and Task Manager show."""

import re
import subprocess
import unittest

from harness.settings import setting

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll",
               "ole32.dll", "oleaut32.dll", "oleacc.dll"}


class Imports(unittest.TestCase):
    def test_imports_subsystem_and_resources(self):
        exe = setting("OSK_PROGRAM")
        headers = subprocess.run([setting("OSK_OBJDUMP"), "-p", exe], check=True,
                                 capture_output=True, text=True).stdout
        imported = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
        self.assertTrue(imported, "no imports found")
        self.assertLessEqual(imported, SYSTEM_DLLS, "needs DLLs beside the system's")
        self.assertRegex(headers, re.compile(r"^Subsystem\s+00000002\s+\(Windows GUI\)", re.M),
                         "not a GUI program")

        with open(exe, "rb") as program:
            image = program.read()
        for declaration in (b"PerMonitorV2", b"true/pm", b"Microsoft.Windows.Common-Controls"):
            self.assertIn(declaration, image, "the manifest lacks a declaration")
        # The program icon is resource 1, a group of 8 images (16, 32 and 48 pixels in 32 and 8
        # bits, 16 and 32 in 4), and the manifest is the one Windows reads at process creation.
        resources = subprocess.run([setting("OSK_WINDRES"), "-J", "coff", "-i", exe, "-O", "rc"],
                                   check=True, capture_output=True, text=True).stdout
        self.assertEqual(len(re.findall(r"^\d+ 3 /\* RT_ICON \*/", resources, re.M)), 8,
                         "not 8 icon images")
        self.assertRegex(resources, re.compile(r"^1 14 /\* RT_GROUP_ICON \*/", re.M), "no icon 1")
        self.assertRegex(resources, re.compile(r"^1 24 /\* RT_MANIFEST \*/", re.M),
                         "no manifest 1")

        # The project's version in four parts, the same in the file's version, its strings
        # and the manifest's identity.
        parts = (setting("OSK_VERSION").split(".") + ["0"] * 4)[:4]
        dotted = ".".join(parts)
        for field in ("FILEVERSION", "PRODUCTVERSION"):
            self.assertRegex(resources, re.compile(f"^ {field} " + ", ".join(parts) + "$", re.M))
        strings = dict(re.findall(r'^\s*VALUE "(\w+)", "([^"]*)"$', resources, re.M))
        self.assertEqual(strings.get("FileDescription"), "On-Screen Keyboard")
        self.assertEqual(strings.get("ProductName"), "On-Screen Keyboard")
        self.assertEqual((strings.get("FileVersion"), strings.get("ProductVersion")),
                         (dotted, dotted))
        self.assertEqual(strings.get("OriginalFilename"), "onscreen-keyboard.exe")
        self.assertEqual(strings.get("LegalCopyright"),
                         "Copyright (c) 2026 The On-Screen Keyboard authors")
        identity = re.search(rb'<assemblyIdentity type="win32" name="Lumet.OnScreenKeyboard" '
                             rb'version="([^"]+)"', image)
        self.assertEqual(identity.group(1).decode(), dotted, "manifest version")
        # Built without the option it asks for no UI access, which only a signed build may.
        self.assertIn(b'uiAccess="false"', image)


if __name__ == "__main__":
    unittest.main()
