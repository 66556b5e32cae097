/*
 * Holds the keyboard's whole form as constant data: one record for the window and one table row
 * per control, with position, caption, click handler, spoken name and picture. Nothing here
 * creates a window or a control. Both tables have internal linkage, so other code reaches them
 * through the two accessor functions at the end, which hand out views and not copies. A row ties
 * its data to the form class through pointers to members of TForm1, which need an actual form
 * object before they lead to a control or can be called.
 */
#include "keyboard/form_description.h"

#include <iterator>

#include "keyboard/pictures.h"
#include "keyboard/tavro1.h"

namespace {

// The size is that of the client area, so borders and title bar come on top of 603 by 179. By the
// Windows convention a negative font height measures the characters without the internal leading:
// -11 means 11 pixels, which is 8 points at 96 dpi (8 * 96 / 72 = 10.67, rounded). The Xft
// baseline benchmark repeats 603 and 179 as literals, so a new size has to be carried over there
// for the two start-up times to stay comparable. Designated initializers must keep the order in
// which the struct declares its members.
constexpr WindowDescription kWindow = {
    .caption = "On-Screen Keyboard",
    .left = 234,
    .top = 527,
    .clientWidth = 603,
    .clientHeight = 179,
    .color = clHighlight,
    .fontName = "MS Sans Serif",
    .fontHeight = -11,
    .fontColor = clWindowText,
    .stayOnTop = true,
};

// Each field and handler is named once; the macros spell the name and the member from it.
#define F(field) #field, &TForm1::field
// Expands to two initializers, so one column of a row fills two neighbouring members: H(EscClick)
// becomes "EscClick", &TForm1::EscClick. F does the same for the field at the start of the row.
// Because text and pointer come from one token, renaming a member in TForm1 stops the build here
// until the row follows, and the string cannot drift away from the member it names.
#define H(handler) #handler, &TForm1::handler
// A default-constructed view has length zero and a null data pointer, so it has to be read through
// its length and never handed on as a C string.
constexpr std::string_view kNoHandlerName;
// Stands where H(...) would and also yields two initializers, an empty name and a null member
// pointer, which keeps the later columns in place. The labels, lamps, logo and backslash holder
// use it. Calling through a null member pointer is undefined, so a handler has to be tested before
// it is used.
#define kNoHandler kNoHandlerName, nullptr

// clang-format off
const ControlDescription kControls[] = {
  // field, left, top, width, height, caption, GroupIndex, handler, spoken name, picture, own font
  // Function row.
  {F(Button75), 1, 4, 25, 23, "esc", 0, H(EscClick), "Escape"},
  {F(Button2), 56, 4, 25, 23, "F1", 0, H(Button2Click), "F1"},
  {F(Button3), 83, 4, 25, 23, "F2", 0, H(Button3Click), "F2"},
  {F(Button4), 110, 4, 25, 23, "F3", 0, H(Button4Click), "F3"},
  {F(Button5), 137, 4, 25, 23, "F4", 0, H(Button5Click), "F4"},
  {F(Button6), 179, 4, 25, 23, "F5", 0, H(Button6Click), "F5"},
  {F(Button7), 206, 4, 25, 23, "F6", 0, H(Button7Click), "F6"},
  {F(Button8), 233, 4, 25, 23, "F7", 0, H(Button8Click), "F7"},
  {F(Button9), 260, 4, 25, 23, "F8", 0, H(Button9Click), "F8"},
  {F(Button10), 301, 4, 25, 23, "F9", 0, H(Button10Click), "F9"},
  {F(Button11), 328, 4, 25, 23, "F10", 0, H(Button11Click), "F10"},
  {F(Button12), 355, 4, 25, 23, "F11", 0, H(Button12Click), "F11"},
  {F(Button13), 382, 4, 25, 23, "F12", 0, H(Button13Click), "F12"},
  {F(Button14), 414, 4, 25, 23, "psc", 0, H(Button14Click), "Print Screen"},
  {F(Button15), 441, 4, 25, 23, "slk", 0, H(Button15Click), "Scroll Lock"},
  {F(Button16), 468, 4, 25, 23, "brk", 0, H(Button16Click), "Pause Break"},
  // Digit row.
  {F(Button17), 0, 34, 25, 23, "`", 0, H(Button17Click), "Grave accent"},
  {F(Button18), 27, 34, 25, 23, "1", 0, H(Button18Click), "1"},
  {F(Button19), 54, 34, 25, 23, "2", 0, H(Button19Click), "2"},
  {F(Button20), 81, 34, 25, 23, "3", 0, H(Button20Click), "3"},
  {F(Button21), 108, 34, 25, 23, "4", 0, H(Button21Click), "4"},
  {F(Button22), 135, 34, 25, 23, "5", 0, H(Button22Click), "5"},
  {F(Button23), 162, 34, 25, 23, "6", 0, H(Button23Click), "6"},
  {F(Button24), 189, 34, 25, 23, "7", 0, H(Button24Click), "7"},
  {F(Button25), 216, 34, 25, 23, "8", 0, H(Button25Click), "8"},
  {F(Button26), 243, 34, 25, 23, "9", 0, H(Button26Click), "9"},
  {F(Button27), 270, 34, 25, 23, "0", 0, H(Button27Click), "0"},
  {F(Button28), 297, 34, 25, 23, "-", 0, H(Button28Click), "Minus"},
  {F(Button29), 324, 34, 25, 23, "=", 0, H(Button29Click), "Equals"},
  {F(Button30), 351, 34, 57, 23, "bksp", 0, H(Button30Click), "Backspace"},
  {F(Button31), 414, 34, 25, 23, "ins", 0, H(Button31Click), "Insert"},
  {F(Button32), 441, 34, 25, 23, "hm", 0, H(Button32Click), "Home"},
  {F(Button33), 468, 34, 25, 23, "pup", 0, H(Button33Click), "Page Up"},
  {F(Button34), 498, 34, 26, 23, "nlk", 0, H(Button34Click), "Num Lock"},
  {F(Button35), 526, 34, 25, 23, "/", 0, H(Button35Click), "Keypad Divide"},
  {F(Button36), 553, 34, 25, 23, "*", 0, H(Button36Click), "Keypad Multiply"},
  {F(Button37), 580, 34, 25, 23, "-", 0, H(Button37Click), "Keypad Minus"},
  // Top letter row.
  {F(Button38), -1, 58, 40, 23, "tab", 0, H(Button38Click), "Tab"},
  {F(Button39), 41, 58, 25, 23, "q", 0, H(Button39Click), "Q"},
  {F(Button40), 68, 58, 25, 23, "w", 0, H(Button40Click), "W"},
  {F(Button41), 95, 58, 25, 23, "e", 0, H(Button41Click), "E"},
  {F(Button42), 122, 58, 25, 23, "r", 0, H(Button42Click), "R"},
  {F(Button43), 149, 58, 25, 23, "t", 0, H(Button43Click), "T"},
  {F(Button44), 176, 58, 25, 23, "y", 0, H(Button44Click), "Y"},
  {F(Button45), 203, 58, 25, 23, "u", 0, H(Button45Click), "U"},
  {F(Button46), 230, 58, 25, 23, "i", 0, H(Button46Click), "I"},
  {F(Button47), 257, 58, 25, 23, "o", 0, H(Button47Click), "O"},
  {F(Button48), 284, 58, 25, 23, "p", 0, H(Button48Click), "P"},
  {F(Button49), 312, 58, 25, 23, "[", 0, H(Button49Click), "Left bracket"},
  {F(Button50), 339, 58, 25, 23, "]", 0, H(Button50Click), "Right bracket"},
  {F(Button51), 366, 58, 42, 23, "\\", 0, H(Button51Click), "Backslash"},
  {F(Button52), 414, 58, 25, 23, "del", 0, H(Button52Click), "Delete"},
  {F(Button53), 441, 58, 25, 23, "end", 0, H(Button53Click), "End"},
  {F(Button54), 468, 58, 25, 23, "pdn", 0, H(Button54Click), "Page Down"},
  {F(Button55), 499, 58, 25, 23, "7", 0, H(Button55Click), "Keypad 7"},
  {F(Button56), 526, 58, 25, 23, "8", 0, H(Button56Click), "Keypad 8"},
  {F(Button57), 553, 58, 25, 23, "9", 0, H(Button57Click), "Keypad 9"},
  {F(Button58), 580, 58, 25, 47, "+", 0, H(Button58Click), "Keypad Plus"},
  // Home row.
  {F(Button59), 0, 82, 51, 23, "lock", 0, H(Button59Click), "Caps Lock", nullptr, kOwnFont},
  {F(Button60), 53, 82, 25, 23, "a", 0, H(Button60Click), "A"},
  {F(Button61), 80, 82, 25, 23, "s", 0, H(Button61Click), "S"},
  {F(Button62), 107, 82, 25, 23, "d", 0, H(Button62Click), "D"},
  {F(Button63), 134, 82, 25, 23, "f", 0, H(Button63Click), "F"},
  {F(Button64), 161, 82, 25, 23, "g", 0, H(Button64Click), "G"},
  {F(Button65), 188, 82, 25, 23, "h", 0, H(Button65Click), "H"},
  {F(Button66), 215, 82, 25, 23, "j", 0, H(Button66Click), "J"},
  {F(Button67), 242, 82, 25, 23, "k", 0, H(Button67Click), "K"},
  {F(Button68), 269, 82, 25, 23, "l", 0, H(Button68Click), "L"},
  {F(Button69), 296, 82, 25, 23, ";", 0, H(Button69Click), "Semicolon"},
  {F(Button70), 323, 82, 25, 23, "'", 0, H(Button70Click), "Apostrophe"},
  {F(Button71), 350, 82, 58, 23, "ent", 0, H(Button71Click), "Enter"},
  {F(Button72), 499, 82, 25, 23, "4", 0, H(Button72Click), "Keypad 4"},
  {F(Button73), 526, 82, 25, 23, "5", 0, H(Button73Click), "Keypad 5"},
  {F(Button74), 553, 82, 25, 23, "6", 0, H(Button74Click), "Keypad 6"},
  // Bottom letter row.
  {F(LeftShift), 0, 106, 63, 23, "shift", 1, H(LeftShiftClick), "Left Shift"},
  {F(Button76), 65, 106, 25, 23, "z", 0, H(Button76Click), "Z"},
  {F(Button77), 92, 106, 25, 23, "x", 0, H(Button77Click), "X"},
  {F(Button78), 119, 106, 25, 23, "c", 0, H(Button78Click), "C"},
  {F(Button79), 146, 106, 25, 23, "v", 0, H(Button79Click), "V"},
  {F(Button80), 173, 106, 25, 23, "b", 0, H(Button80Click), "B"},
  {F(Button81), 200, 106, 25, 23, "n", 0, H(Button81Click), "N"},
  {F(Button82), 227, 106, 25, 23, "m", 0, H(Button82Click), "M"},
  {F(Button83), 254, 106, 25, 23, ",", 0, H(Button83Click), "Comma"},
  {F(Button84), 281, 106, 25, 23, ".", 0, H(Button84Click), "Period"},
  {F(Button85), 308, 106, 25, 23, "/", 0, H(Button85Click), "Slash"},
  {F(Rshift), 335, 106, 73, 23, "shift", 2, H(RshiftClick), "Right Shift"},
  {F(SpeedButton4), 441, 106, 25, 23, "", 0, H(SpeedButton4Click), "Up Arrow", &kUpArrowGlyph},
  {F(Button88), 499, 106, 25, 23, "1", 0, H(Button88Click), "Keypad 1"},
  {F(Button89), 526, 106, 25, 23, "2", 0, H(Button89Click), "Keypad 2"},
  {F(Button90), 553, 106, 25, 23, "3", 0, H(Button90Click), "Keypad 3"},
  {F(Button91), 580, 106, 25, 47, "ent", 0, H(Button91Click), "Keypad Enter"},
  // Space row.
  {F(Lctrl), 0, 130, 38, 23, "ctrl", 3, H(LctrlClick), "Left Control"},
  {F(SpeedButton1), 40, 130, 25, 23, "", 0, H(SpeedButton1Click), "Left Windows", &kWindowsLogoGlyph},
  {F(Lalt), 67, 130, 40, 23, "alt", 4, H(LaltClick), "Left Alt"},
  {F(Button95), 109, 130, 157, 23, "", 0, H(Button95Click), "Space"},
  {F(Ralt), 268, 130, 40, 23, "alt", 5, H(RaltClick), "Right Alt"},
  {F(SpeedButton2), 310, 130, 25, 23, "", 0, H(SpeedButton2Click), "Right Windows", &kWindowsLogoGlyph},
  {F(SpeedButton3), 337, 130, 25, 23, "", 0, H(SpeedButton3Click), "Menu", &kMenuGlyph},
  {F(Rctrl), 364, 130, 44, 23, "ctrl", 6, H(RctrlClick), "Right Control"},
  {F(SpeedButton5), 414, 130, 25, 23, "", 0, H(SpeedButton5Click), "Left Arrow", &kLeftArrowGlyph},
  {F(SpeedButton6), 441, 130, 25, 23, "", 0, H(SpeedButton6Click), "Down Arrow", &kDownArrowGlyph},
  {F(SpeedButton7), 468, 130, 25, 23, "", 0, H(SpeedButton7Click), "Right Arrow", &kRightArrowGlyph},
  {F(Button103), 499, 130, 52, 23, "0", 0, H(Button103Click), "Keypad 0"},
  {F(Button104), 553, 130, 25, 23, ".", 0, H(Button104Click), "Keypad Decimal"},
  // Lamps, labels, logo and the backslash holder, which lies below the client area.
  {F(Label2), 512, 3, 22, 13, "Num", 0, kNoHandler},
  {F(Label3), 538, 3, 24, 13, "Caps", 0, kNoHandler},
  {F(Label4), 564, 3, 26, 13, "Scroll", 0, kNoHandler},
  {F(Shape1), 520, 16, 12, 14, "", 0, kNoHandler, "Num Lock light"},
  {F(Shape2), 544, 16, 12, 14, "", 0, kNoHandler, "Caps Lock light"},
  {F(Shape3), 568, 16, 12, 14, "", 0, kNoHandler, "Scroll Lock light"},
  {F(Label1), 544, 161, 52, 13, "lumet V1.0", 0, kNoHandler},
  {F(Image1), 472, 155, 65, 27, "", 0, kNoHandler, "", &kLogoPicture},
  {F(Button87), 16, 216, 25, 25, "\\", 0, kNoHandler},
};
// clang-format on

#undef F
#undef H
#undef kNoHandler

// Stops the build when a row is lost or added by accident: 104 rows with a handler and 9 without
// make 113. A deliberate change to the table has to change this number too. It counts rows only,
// so a field listed twice in place of another would still pass.
static_assert(std::size(kControls) == 113);

}  // namespace

// The reference is to an object of static storage duration, so it stays valid until the program
// ends and each call returns the same one.
const WindowDescription& FormWindowDescription() {
  return kWindow;
}

// The span carries the array's address and its length, 113, and keeps the table's order, with
// Button75 at index 0. Captions do not identify a control, since "7" is both Button24 and
// Button55; the field name does. Key rows from the digits down lie 24 pixels apart, 23 of key and
// 1 of gap, except that the digit row starts at 34 and the next at 58; a key two rows tall is
// therefore 23 + 1 + 23 = 47 high. The modifiers carry the distinct GroupIndex values 1 to 6, so
// no two share a group.
std::span<const ControlDescription> FormDescription() {
  // Rows are positional, so a row that needs a late column must fill those before it: Button59
  // passes nullptr as its picture to reach kOwnFont, and Image1 an empty spoken name to reach its
  // picture. An empty caption does not imply a picture, as the space bar, Button95, has neither.
  return kControls;
}
