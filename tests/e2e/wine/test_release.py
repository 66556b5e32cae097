"""The Windows release as a user gets it, under Wine: the ZIP unpacked and started, and the
installer run silently as an administrator runs it, its program typing into the sink, then
uninstalled silently without a trace. OSK_RELEASE holds both files, as the Windows build's
`package` target writes them; OSK_VERSION is the project's version."""

import os
import tempfile
import unittest
import zipfile

from harness.desktop import Desktop, poll, wait_for_exit
from harness.settings import setting
from harness.wine import WineSession, windows_path

NAME = "onscreen-keyboard"
INSTALL_DIR = r"C:\Program Files\On-Screen Keyboard"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall" + "\\" + NAME
VENDOR_KEY = r"HKLM\Software\Lumet" + "\\" + NAME
START_MENU = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\On-Screen Keyboard"
TEXTS = ("README.txt", "LICENSE.txt")


def release_file(suffix):
    path = os.path.join(setting("OSK_RELEASE"), f"{NAME}-{setting('OSK_VERSION')}-win64{suffix}")
    assert os.path.isfile(path), f"no {path}: build the Windows tree's package target"
    return path


def build_exe():
    with open(setting("OSK_PROGRAM"), "rb") as file:
        return file.read()


def host_path(wine, path):
    """Where a C: path of the session's prefix lies on the host."""
    assert path[:3] == "C:\\", path
    return os.path.join(wine.prefix, "drive_c", *path[3:].split("\\"))


def registry_values(wine, key):
    """{name: data} of a registry key, or None where there is no such key."""
    result = wine.run("reg", "query", key)
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[1].startswith("REG_"):
            values[parts[0]] = parts[2]
    return values


def typed_characters(log):
    return "".join(chr(m[1]) for m in log.messages() if m[0] == "WM_CHAR")


class Release(unittest.TestCase):
    def type_into_sink(self, wine, program):
        """Starts `program` as the keyboard beside a focused sink and types with it."""
        _, sink, log = wine.start_sink()
        process, keyboard = wine.start_keyboard(program)
        keyboard.type("ok")
        poll(lambda: typed_characters(log) == "ok", timeout=20, what="'ok' in the sink")
        self.assertEqual(wine.desktop.focused_window(), sink)
        return process

    def test_the_zip_unpacks_and_its_program_types(self):
        archive = release_file(".zip")
        top = f"{NAME}-{setting('OSK_VERSION')}-win64/"
        with zipfile.ZipFile(archive) as release:
            self.assertEqual(sorted(release.namelist()),
                             sorted(top + name for name in (f"{NAME}.exe", *TEXTS)))
            self.assertEqual(release.read(top + f"{NAME}.exe"), build_exe())
            for name in TEXTS:
                text = release.read(top + name)
                self.assertTrue(text.endswith(b"\r\n"), name)
                self.assertEqual(text.count(b"\n"), text.count(b"\r\n"), f"{name}: not CRLF")
            self.assertIn(b"MIT", release.read(top + "LICENSE.txt"))
            self.assertIn(b"Copyright (c) 2026 The On-Screen Keyboard authors",
                          release.read(top + "LICENSE.txt"))
            with Desktop() as desktop, WineSession(desktop) as wine:
                unpacked = tempfile.mkdtemp(dir=wine.home)
                release.extractall(unpacked)
                program = os.path.join(unpacked, top, f"{NAME}.exe")
                self.type_into_sink(wine, windows_path(program))

    def test_the_installer_installs_and_uninstalls_silently(self):
        installer = release_file(".exe")
        with Desktop() as desktop, WineSession(desktop) as wine:
            result = wine.run(windows_path(installer), "/S", timeout=180)
            self.assertEqual(result.returncode, 0, result.stderr)

            # For every user, under Program Files.
            installed = host_path(wine, INSTALL_DIR)
            self.assertEqual(sorted(os.listdir(installed)),
                             sorted([f"{NAME}.exe", "Uninstall.exe", *TEXTS]))
            with open(os.path.join(installed, f"{NAME}.exe"), "rb") as file:
                self.assertEqual(file.read(), build_exe())
            shortcut = os.path.join(host_path(wine, START_MENU), "On-Screen Keyboard.lnk")
            with open(shortcut, "rb") as file:
                link = file.read()
            self.assertTrue(f"{NAME}.exe".encode() in link
                            or f"{NAME}.exe".encode("utf-16-le") in link, "shortcut target")
            entry = registry_values(wine, UNINSTALL_KEY)
            self.assertIsNotNone(entry, "no entry in Apps & features")
            self.assertEqual(entry.get("DisplayName"), "On-Screen Keyboard")
            self.assertEqual(entry.get("DisplayVersion"), setting("OSK_VERSION"))
            self.assertEqual(entry.get("Publisher"), "Lumet")
            self.assertEqual(entry.get("UninstallString"), f'"{INSTALL_DIR}\\Uninstall.exe"')
            self.assertEqual(entry.get("DisplayIcon"), f"{INSTALL_DIR}\\{NAME}.exe")

            process = self.type_into_sink(wine, f"{INSTALL_DIR}\\{NAME}.exe")
            # Closed as Windows closes a program before an uninstall: with WM_CLOSE.
            wine.run("taskkill", "/IM", f"{NAME}.exe")
            self.assertEqual(wait_for_exit(process, 20, "the installed keyboard"), 0)

            # The silent uninstaller hands over to a copy of itself and returns at once.
            result = wine.run(f"{INSTALL_DIR}\\Uninstall.exe", "/S", timeout=120)
            self.assertEqual(result.returncode, 0, result.stderr)
            # The folder goes first, the Start menu entry last.
            poll(lambda: not os.path.exists(installed), timeout=60,
                 what="the installation folder removed")
            poll(lambda: not os.path.exists(host_path(wine, START_MENU)), timeout=30,
                 what="the Start menu entry removed")
            self.assertIsNone(registry_values(wine, UNINSTALL_KEY), "Apps & features entry left")
            self.assertIsNone(registry_values(wine, VENDOR_KEY), "vendor key left")
            # No reboot is asked for; all that waits for one is the uninstaller's temporary copy of
            # itself, which NSIS leaves for Windows to delete then.
            manager = r"HKLM\System\CurrentControlSet\Control\Session Manager"
            pending = (registry_values(wine, manager) or {}).get("PendingFileRenameOperations", "")
            for path in filter(None, pending.split("\\0")):
                self.assertRegex(path, r"^\\\?\?\\C:\\users\\[^\\]+\\Temp\\~nsu", pending)


if __name__ == "__main__":
    unittest.main()
