"""What the layout tests compare: the keyboard's windows, as another process reads them,
against the form layout, at the keyboard's scale."""

from harness.layout import scaled

# Window styles of a fixed-size window with a title bar, system menu and minimize box only.
WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX = 0x00C00000, 0x00080000, 0x00020000
WS_THICKFRAME, WS_MAXIMIZEBOX = 0x00040000, 0x00010000
WS_EX_TOPMOST, WS_EX_NOACTIVATE = 0x00000008, 0x08000000

WINDOW_CLASS = {"button": "Button", "speed_button": "Button", "shape": "Static",
                "label": "Static", "image": "Static"}
# The controls whose window text is their caption, or a key's full name where it shows none.
READ_KINDS = ("button", "speed_button", "label")


class LayoutCheck:
    """A mixin for unittest.TestCase."""

    def check_layout(self, probe, keyboard):
        layout, scale, desktop = keyboard.layout, keyboard.scale, keyboard.desktop
        form = probe.form
        style, exstyle = int(form["style"], 16), int(form["exstyle"], 16)
        wanted = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX
        self.assertEqual(style & wanted, wanted)
        self.assertEqual(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0, "resizable or maximizable")
        self.assertTrue(exstyle & WS_EX_NOACTIVATE, "the form can be activated")
        self.assertTrue(exstyle & WS_EX_TOPMOST, "the form is no longer topmost")
        self.assertEqual(probe.application["owner_of_form"], "1")

        # Outer top-left at the form's place; the client size from the description; the frame
        # around it as thick on the left, right and bottom.
        left, top, right, bottom = (int(form[k]) for k in ("left", "top", "right", "bottom"))
        client = (int(form["client_width"]), int(form["client_height"]))
        self.assertEqual((left, top), layout.origin)
        self.assertEqual(client, tuple(scaled(v, scale) for v in layout.client_size))
        border = (right - left - client[0]) // 2
        self.assertEqual(right - left, client[0] + 2 * border)
        self.assertGreater(border, 0)
        self.assertGreater(bottom - top, client[1] + 2 * border, "no title bar")
        # Wine's X window is the client area, where Windows puts it.
        x, y, width, height = desktop.geometry(keyboard.window)
        self.assertEqual((width, height), client)
        self.assertEqual((x, y), (left + border, bottom - border - client[1]))

        rows = layout.rows
        self.assertEqual(len(rows), 113)
        self.assertEqual(len(probe.controls), len(rows))
        for row, control in zip(rows, probe.controls):
            name = row["name"]
            self.assertEqual(control["class"], WINDOW_CLASS[row["kind"]], name)
            expected = (scaled(row["left"], scale), scaled(row["top"], scale),
                        scaled(row["left"] + row["width"], scale) - scaled(row["left"], scale),
                        scaled(row["top"] + row["height"], scale) - scaled(row["top"], scale))
            got = tuple(int(control[k]) for k in ("left", "top", "width", "height"))
            if row["kind"] == "label" and scale != 1:
                # A label is as large as its text in the font at the window's dpi, which need
                # not grow in step with the layout.
                self.assertEqual(got[:2], expected[:2], f"{name} is not at its place")
                self.assertGreaterEqual(got[2], expected[2], f"{name} is narrower than its text")
                self.assertGreaterEqual(got[3], expected[3], f"{name} is lower than its text")
            else:
                self.assertEqual(got, expected, f"{name} is not at its place")
            if row["kind"] in READ_KINDS:
                if row["handler"] and not row["caption"]:
                    self.assertTrue(row["accessible_name"], f"{name} has nothing to be read")
                text = row["caption"] or row["accessible_name"]
                self.assertEqual(control["text"], text, f"{name} reads wrong")
        # The backslash holder lies wholly below the client area.
        holder = probe.controls[layout.index("Button87")]
        self.assertGreaterEqual(int(holder["top"]), client[1])
