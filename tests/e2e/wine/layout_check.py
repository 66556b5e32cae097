"""What the layout tests compare: the keyboard's windows, as another process reads them,
against the form description, at a given scale."""

from wine_session import form_description, setting

# Window styles of a fixed-size window with a title bar, system menu and minimize box only.
WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX = 0x00C00000, 0x00080000, 0x00020000
WS_THICKFRAME, WS_MAXIMIZEBOX = 0x00040000, 0x00010000
WS_EX_TOPMOST, WS_EX_NOACTIVATE = 0x00000008, 0x08000000

# The text a screen reader reads on the keys that show a picture or nothing.
ACCESSIBLE_NAMES = {
    "SpeedButton1": "Left Windows", "SpeedButton2": "Right Windows", "SpeedButton3": "Menu",
    "SpeedButton4": "Up Arrow", "SpeedButton5": "Left Arrow", "SpeedButton6": "Down Arrow",
    "SpeedButton7": "Right Arrow", "Button95": "Space",
}
WINDOW_CLASS = {"TButton": "Button", "TSpeedButton": "Button", "TShape": "Static",
                "TLabel": "Static", "TImage": "Static"}


def scaled(value, scale):
    return round(value * scale)


def check_layout(probe, desktop, window, scale):
    form = probe.form
    style, exstyle = int(form["style"], 16), int(form["exstyle"], 16)
    assert style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX) == WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX
    assert style & (WS_THICKFRAME | WS_MAXIMIZEBOX) == 0, "resizable or maximizable"
    assert exstyle & WS_EX_NOACTIVATE, "the form can be activated"
    assert exstyle & WS_EX_TOPMOST, "the form is no longer topmost"
    assert probe.application["owner_of_form"] == "1"

    # Outer top-left at the form's place; the client size from the description; the frame
    # around it as thick on the left, right and bottom.
    left, top, right, bottom = (int(form[k]) for k in ("left", "top", "right", "bottom"))
    client = (int(form["client_width"]), int(form["client_height"]))
    assert (left, top) == (234, 527), (left, top)
    assert client == (scaled(603, scale), scaled(179, scale)), client
    border = (right - left - client[0]) // 2
    assert right - left == client[0] + 2 * border and border > 0
    assert bottom - top > client[1] + 2 * border, "no title bar"
    # Wine's X window is the client area, where Windows puts it.
    x, y, width, height = desktop.geometry(window)
    assert (width, height) == client
    assert (x, y) == (left + border, bottom - border - client[1]), (x, y)

    rows = form_description(setting("SOURCE_DIR"))
    assert len(probe.controls) == len(rows) == 113
    for row, control in zip(rows, probe.controls):
        name = row["name"]
        assert control["class"] == WINDOW_CLASS[row["kind"]], (name, control)
        expected = (scaled(row["left"], scale), scaled(row["top"], scale),
                    scaled(row["left"] + row["width"], scale) - scaled(row["left"], scale),
                    scaled(row["top"] + row["height"], scale) - scaled(row["top"], scale))
        got = tuple(int(control[k]) for k in ("left", "top", "width", "height"))
        if row["kind"] == "TLabel" and scale != 1:
            # A label is as large as its text in the font at the window's dpi, which need not
            # grow in step with the layout.
            assert got[:2] == expected[:2] and got[2] >= expected[2] and got[3] >= expected[3], \
                f"{name} at {got}, not at least {expected}"
        else:
            assert got == expected, f"{name} at {got}, not {expected}"
        if row["kind"] in ("TButton", "TSpeedButton", "TLabel"):
            text = ACCESSIBLE_NAMES.get(name, row["caption"])
            assert control["text"] == text, f"{name} reads {control['text']!r}, not {text!r}"
    # The backslash holder lies wholly below the client area.
    holder = probe.controls[[r["name"] for r in rows].index("Button87")]
    assert int(holder["top"]) >= client[1]
