#!/usr/bin/env python3
"""The include check run on small trees of its own, each with one fault planted: it must name the
fault by file and line, and pass the same tree without it.

  test_check_layers.py CHECKER"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = None

# A tree the check passes: every layer with a file, two Linux platforms, the Linux program's choice
# between them, and a file in every extension the check reads.
CLEAN_TREE = {
    "toolkit/form.h": "#pragma once\n#include <string>\n#include <vector>\n",
    "toolkit/form.cpp": '#include "toolkit/form.h"\n#include <cstdint>\n',
    "keys/tap.hh": '#pragma once\n#include "toolkit/form.h"\n',
    "keys/tap.cc": '#include "keys/tap.hh"\n',
    "legends/table.hpp": '#pragma once\n#include "keys/tap.hh"\n',
    "legends/table.inl": "#include <string_view>\n",
    "keyboard/form1.hxx": '#pragma once\n#include "legends/table.hpp"\n',
    "keyboard/form1.cxx": '#include "keyboard/form1.hxx"\n// #include <windows.h> in a comment\n',
    "keyboard/pictures/logo.c": "#include <cstddef>\n",
    "platform/x11/x11_window.h": "#pragma once\n#include <X11/Xlib.h>\n",
    "platform/x11/x11_window.cpp":
        '#include "platform/x11/x11_window.h"\n#include "keyboard/form1.hxx"\n'
        '#include "platform/linux/linux_drawing.h"\n',
    "platform/wayland/wayland_window.h":
        '#pragma once\n#include <wayland-client.h>\n#include "platform/linux/linux_drawing.h"\n',
    "platform/wayland/wayland_window.cpp": '#include "platform/wayland/wayland_window.h"\n',
    "platform/linux/linux_drawing.h": '#pragma once\n#include <string>\n#include "toolkit/form.h"\n',
    "platform/linux/linux_drawing.cpp":
        '#include "platform/linux/linux_drawing.h"\n#include "toolkit/form.h"\n',
    "platform/linux_main.cpp":
        '#include "platform/x11/x11_window.h"\n#include "platform/wayland/wayland_window.h"\n',
    "platform/linux/session.cpp":
        '#include "platform/x11/x11_window.h"\n#include "platform/wayland/wayland_window.h"\n',
    "platform/win32/win32_window.cpp": "#include <windows.h>\n#include <shellapi.h>\n",
    "tests/unit/form_test.cpp": '#include <gtest/gtest.h>\n#include "platform/x11/x11_window.h"\n',
}


class CheckLayersTest(unittest.TestCase):
    def check(self, changes):
        """Runs the check on the clean tree with `changes` (path: text, or None to leave the file
        out) and returns its exit code and the lines it printed."""
        with tempfile.TemporaryDirectory(prefix="check-layers-") as root:
            tree = dict(CLEAN_TREE, **changes)
            for path, text in tree.items():
                if text is None:
                    continue
                file = pathlib.Path(root, path)
                file.parent.mkdir(parents=True, exist_ok=True)
                file.write_text(text)
            run = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
            return run.returncode, run.stderr.splitlines()

    def assertFaults(self, changes, expected):
        code, lines = self.check(changes)
        self.assertEqual(lines, expected)
        self.assertEqual(code, 1)

    def test_the_clean_tree_passes(self):
        self.assertEqual(self.check({}), (0, []))

    def test_the_core_includes_the_standard_library_only(self):
        cases = [
            ("keys/tap.cc", "shellapi.h"),
            ("toolkit/form.h", "xcb/xcb.h"),
            ("legends/table.hpp", "windows.h"),
            ("keyboard/pictures/logo.c", "stdint.h"),
            ("keyboard/form1.cxx", "wayland-client.h"),
        ]
        for path, header in cases:
            with self.subTest(header=header):
                text = CLEAN_TREE[path] + f"#include <{header}>\n"
                line = text.count("\n")
                self.assertFaults({path: text}, [
                    f"{path}:{line}: includes {header}, not a C++ standard library header, in the core"
                ])

    def test_an_include_runs_down_the_layers_only(self):
        self.assertFaults({"toolkit/colors.h": '#pragma once\n#include "keys/tap.hh"\n'},
                          ["toolkit/colors.h:2: includes keys/tap.hh, from the higher layer keys"])
        self.assertFaults({"legends/table.inl": '#include "platform/wayland/wayland_window.h"\n'}, [
            "legends/table.inl:1: includes platform/wayland/wayland_window.h, "
            "from the higher layer platform"
        ])
        self.assertFaults({"keys/tap.cc": '#include "tests/unit/form_test.cpp"\n'},
                          ["keys/tap.cc:1: includes tests/unit/form_test.cpp, which is in no layer"])

    def test_a_platform_includes_no_other_platform(self):
        cases = [
            ("platform/wayland/wayland_window.cpp", "platform/x11/x11_window.h"),
            ("platform/win32/win32_window.cpp", "platform/x11/x11_window.h"),
            ("platform/x11/x11_main.cpp", "platform/linux_main.h"),
            ("platform/x11/x11_main.cpp", "platform/linux/session.h"),
            ("platform/linux/session.cpp", "platform/win32/win32_window.h"),
            ("platform/win32/win32_window.cpp", "platform/linux/linux_drawing.h"),
            ("platform/x11/x11_window.cpp", "platform/linux/linux_drawing.cpp"),
        ]
        for path, included in cases:
            with self.subTest(path=path, included=included):
                text = CLEAN_TREE.get(path, "") + f'#include "{included}"\n'
                line = text.count("\n")
                self.assertFaults({path: text},
                                  [f"{path}:{line}: includes {included}, another platform's file"])

    def test_the_linux_layers_shared_part_includes_the_core_and_the_standard_library_only(self):
        cases = [
            ("platform/linux/linux_drawing.h", '"platform/x11/x11_window.h"',
             "a platform's file, in the Linux layers' shared part"),
            ("platform/linux/linux_drawing.cpp", '"platform/wayland/wayland_window.h"',
             "a platform's file, in the Linux layers' shared part"),
            ("platform/linux/linux_drawing.cpp", '"platform/linux/session.h"',
             "a platform's file, in the Linux layers' shared part"),
            ("platform/linux/linux_drawing.h", "<X11/Xlib.h>",
             "not a C++ standard library header, in the Linux layers' shared part"),
        ]
        for path, included, fault in cases:
            with self.subTest(path=path, included=included):
                text = CLEAN_TREE[path] + f"#include {included}\n"
                line = text.count("\n")
                # Including a layer's file also closes a cycle through it, reported after.
                code, lines = self.check({path: text})
                self.assertEqual(lines[:1], [f"{path}:{line}: includes {included[1:-1]}, {fault}"])
                self.assertEqual(code, 1)

    def test_two_files_that_include_each_other_fail(self):
        self.assertFaults({
            "platform/x11/x11_keymap.h": '#pragma once\n#include "platform/x11/x11_input.h"\n',
            "platform/x11/x11_input.h": '#pragma once\n#include "platform/x11/x11_keymap.h"\n',
        }, [
            "platform/x11/x11_input.h:2: includes platform/x11/x11_keymap.h, an include cycle: "
            "platform/x11/x11_input -> platform/x11/x11_keymap -> platform/x11/x11_input"
        ])

    def test_a_base_whose_source_includes_its_derived_class_fails(self):
        self.assertFaults({
            "platform/x11/x11_peer.h": "#pragma once\n",
            "platform/x11/x11_peer.cpp":
                '#include "platform/x11/x11_peer.h"\n#include "platform/x11/x11_button.h"\n',
            "platform/x11/x11_button.h": '#pragma once\n#include "platform/x11/x11_peer.h"\n',
        }, [
            "platform/x11/x11_button.h:2: includes platform/x11/x11_peer.h, an include cycle: "
            "platform/x11/x11_button -> platform/x11/x11_peer -> platform/x11/x11_button"
        ])

    def test_a_longer_cycle_in_the_core_fails_once(self):
        self.assertFaults({
            "keys/a.h": '#pragma once\n#include "keys/b.h"\n',
            "keys/b.h": '#pragma once\n#include "keys/c.hpp"\n',
            "keys/c.hpp": "#pragma once\n",
            "keys/c.cpp": '#include "keys/a.h"\n',
        }, ["keys/a.h:2: includes keys/b.h, an include cycle: keys/a -> keys/b -> keys/c -> keys/a"])


if __name__ == "__main__":
    CHECKER = sys.argv.pop(1)
    unittest.main()
