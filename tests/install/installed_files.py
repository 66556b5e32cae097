"""What an installed copy of the Linux program must hold, checked under a prefix."""

import glob
import gzip
import os
import struct
import subprocess
import xml.etree.ElementTree as ElementTree
import zlib

ICON_SIZES = (16, 32, 48)
# The keyboard window's WM_CLASS class (tests/e2e/x11/test_window.py checks the window's).
WINDOW_CLASS = "Onscreen-keyboard"
PACKAGE = "onscreen-keyboard"
APPSTREAM_ID = "invalid.lumet.OnscreenKeyboard"


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as file:
        lines = file.read().splitlines()
    assert lines[0] == "[Desktop Entry]", lines[0]
    for line in lines[1:]:
        if line and not line.startswith("#"):
            key, _, value = line.partition("=")
            assert key not in entry, f"{key} twice"
            entry[key] = value
    return entry


def png_pixels(path):
    """(width, height, [0xAARRGGBB, ...]) of an 8-bit RGBA PNG without filters."""
    with open(path, "rb") as file:
        data = file.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    offset, chunks = 8, {}
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        (crc,) = struct.unpack(">I", data[offset + 8 + length:offset + 12 + length])
        assert zlib.crc32(kind + body) == crc, f"bad CRC in {kind}"
        chunks[kind] = chunks.get(kind, b"") + body
        offset += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert (depth, colour) == (8, 6), "not 8-bit RGBA"
    raw = zlib.decompress(chunks[b"IDAT"])
    pixels = []
    for y in range(height):
        row = raw[y * (1 + 4 * width):(y + 1) * (1 + 4 * width)]
        assert row[0] == 0, "filtered row"
        for x in range(width):
            r, g, b, a = row[1 + 4 * x:5 + 4 * x]
            pixels.append(a << 24 | r << 16 | g << 8 | b)
    return width, height, pixels


def ico_pixels(path):
    """{size: [0xAARRGGBB, ...]} of the 32-bit images of a Windows icon file."""
    with open(path, "rb") as file:
        data = file.read()
    _, _, count = struct.unpack("<HHH", data[:6])
    images = {}
    for i in range(count):
        width, _, _, _, _, bits, _, offset = struct.unpack("<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        if bits != 32:
            continue
        size = width or 256
        header = struct.unpack("<I", data[offset:offset + 4])[0]
        rows = data[offset + header:offset + header + 4 * size * size]
        pixels = [0] * (size * size)
        for y in range(size):  # bottom-up rows of BGRA
            for x in range(size):
                b, g, r, a = rows[4 * ((size - 1 - y) * size + x):4 * ((size - 1 - y) * size + x) + 4]
                pixels[y * size + x] = a << 24 | r << 16 | g << 8 | b
        images[size] = pixels
    return images


def check_installed(root, source_dir):
    """`root` is the installation prefix as the file system shows it."""
    program = os.path.join(root, "bin", "onscreen-keyboard")
    assert os.access(program, os.X_OK), f"no program at {program}"

    entry = desktop_entry(os.path.join(root, "share", "applications", "onscreen-keyboard.desktop"))
    assert entry["Type"] == "Application"
    assert entry["Name"] == "On-Screen Keyboard"
    assert entry["Comment"]
    # By its whole path, where KWin looks for the program that asks for fake input.
    assert entry["Exec"] == program, entry["Exec"]
    assert entry["Icon"] == "onscreen-keyboard"
    assert entry["Categories"] == "Utility;Accessibility;"
    assert entry["StartupNotify"] == "false"
    assert entry["StartupWMClass"] == WINDOW_CLASS

    # The same pictures as the Windows icon, pixel for pixel wherever they are not transparent.
    windows_icon = ico_pixels(os.path.join(source_dir, "platform", "win32", "resources",
                                           "onscreen-keyboard.ico"))
    assert sorted(windows_icon) == list(ICON_SIZES), sorted(windows_icon)
    for size in ICON_SIZES:
        path = os.path.join(root, "share", "icons", "hicolor", f"{size}x{size}", "apps",
                            "onscreen-keyboard.png")
        width, height, pixels = png_pixels(path)
        assert (width, height) == (size, size), (path, width, height)
        visible = [p if p >> 24 else 0 for p in pixels]
        expected = [p if p >> 24 else 0 for p in windows_icon[size]]
        assert visible == expected, f"{size}x{size} differs from the Windows icon"


def check_manual_page(root):
    path = os.path.join(root, "share", "man", "man1", "onscreen-keyboard.1.gz")
    with gzip.open(path, "rt", encoding="utf-8") as file:
        page = file.read()
    for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "ENVIRONMENT", "EXIT STATUS",
                    "FILES"):
        assert f"\n.SH {section}\n" in page, f"the manual page has no {section}"
    for word in ("DISPLAY", "Xft.dpi", "\\-\\-help", "\\-\\-version"):
        assert word in page, f"the manual page never names {word}"
    # man renders it without a warning.
    shown = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", path], capture_output=True,
                           text=True, env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING=""))
    assert shown.returncode == 0 and not shown.stderr.strip(), shown.stderr
    assert "onscreen-keyboard --help | --version" in shown.stdout, shown.stdout[:400]


def check_metainfo(root, source_dir):
    path = os.path.join(root, "share", "metainfo", f"{APPSTREAM_ID}.metainfo.xml")
    validated = subprocess.run(["appstreamcli", "validate", "--no-net", path], capture_output=True,
                               text=True)
    assert validated.returncode == 0, validated.stdout + validated.stderr
    component = ElementTree.parse(path).getroot()
    assert component.get("type") == "desktop-application"
    assert component.findtext("id") == APPSTREAM_ID
    launchable = component.find("launchable")
    assert launchable.get("type") == "desktop-id"
    assert os.path.isfile(os.path.join(root, "share", "applications", launchable.text))
    # The screenshot is the README's.
    image = component.findtext("screenshots/screenshot/image")
    assert image.endswith("/docs/screenshot-x11.png"), image
    with open(os.path.join(source_dir, "README.md"), encoding="utf-8") as file:
        assert "(docs/screenshot-x11.png)" in file.read()


def check_documents(root, source_dir, version):
    docs = os.path.join(root, "share", "doc", PACKAGE)
    with open(os.path.join(docs, "copyright"), encoding="utf-8") as file:
        copyright_file = file.read()
    assert copyright_file.startswith(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
    assert "\nCopyright: 2026 The On-Screen Keyboard authors\nLicense: Expat\n" in copyright_file
    # Every line of the licence, as the paragraph's indented text.
    with open(os.path.join(source_dir, "LICENSE"), encoding="utf-8") as file:
        licence = file.read()
    licence = licence[licence.index("Permission is hereby granted"):].strip()
    for line in licence.splitlines():
        assert (" " + line if line else " .") in copyright_file.splitlines(), line
    with gzip.open(os.path.join(docs, "changelog.Debian.gz"), "rt", encoding="utf-8") as file:
        first = file.readline()
    assert first.startswith(f"{PACKAGE} ({version}-1) "), first


def check_command_line(root, version):
    """--help and --version answer alone, without a display; anything else is an error."""
    program = os.path.join(root, "bin", "onscreen-keyboard")
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY")}

    def run(*args):
        result = subprocess.run([program, *args], capture_output=True, text=True, env=env,
                                timeout=10)
        return result.returncode, result.stdout, result.stderr

    code, out, err = run("--help")
    assert (code, err) == (0, ""), (code, err)
    assert out.startswith("Usage: onscreen-keyboard [--help | --version]\n"), out
    assert run("--version") == (0, f"onscreen-keyboard {version}\n", "")
    for args, named in ((["--verbose"], "--verbose"), (["x"], "x"), ([""], ""),
                        (["--help", "x"], "x"), (["--version", "--help"], "--help")):
        code, out, err = run(*args)
        assert (code, out) == (2, ""), (args, code, out)
        assert err == f'onscreen-keyboard: unexpected argument "{named}" (try --help)\n', err


def check_wayland_layer(root):
    """The Wayland layer's module, in the program's own folder under lib/, exports its one entry
    and nothing else, and the installed program finds it there: forced to Wayland without a
    compositor, it is the layer that says it cannot connect."""
    (module,) = [path for folder in ("lib", "lib/*") for path in glob.glob(
        os.path.join(root, folder, "onscreen-keyboard", "onscreen-keyboard-wayland.so"))]
    exported = subprocess.run(["nm", "-D", "--defined-only", module], check=True,
                              capture_output=True, text=True).stdout.split()
    assert exported[1:] == ["T", "onscreen_keyboard_wayland_main"], exported
    env = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
    env.update(ONSCREEN_KEYBOARD_PLATFORM="wayland", WAYLAND_DISPLAY="wayland-nowhere",
               XDG_RUNTIME_DIR="/nonexistent")
    result = subprocess.run([os.path.join(root, "bin", "onscreen-keyboard")], env=env,
                            capture_output=True, text=True, timeout=10)
    assert (result.returncode, result.stdout) == (1, ""), (result.returncode, result.stdout)
    assert result.stderr == ("onscreen-keyboard: cannot connect to the Wayland compositor "
                             "wayland-nowhere: No such file or directory\n"), result.stderr


def check_packaged(root, source_dir, version):
    """Everything beyond the program itself that a package of it holds."""
    check_installed(root, source_dir)
    check_command_line(root, version)
    check_wayland_layer(root)
    check_manual_page(root)
    check_metainfo(root, source_dir)
    check_documents(root, source_dir, version)
