#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "toolkit/colors.h"
#include "toolkit/picture.h"
#include "toolkit/widgets.h"

class TForm1;

// The keyboard window as its designer left it: the window's settings, and one row per control
// naming the field it fills, its place and size in client pixels at 96 dpi, its caption, its
// GroupIndex, the handler its click is bound to, and what a screen reader calls it.
struct WindowDescription {
  std::string_view caption;
  int left;
  int top;
  int clientWidth;
  int clientHeight;
  TColor color;
  std::string_view fontName;
  int fontHeight;
  TColor fontColor;
  bool stayOnTop;
};

using ControlField = std::variant<TButton TForm1::*, TSpeedButton TForm1::*, TShape TForm1::*,
                                  TLabel TForm1::*, TImage TForm1::*>;
using ClickHandler = void (TForm1::*)();

inline constexpr bool kOwnFont = true;

struct ControlDescription {
  std::string_view name;
  ControlField field;
  int left;
  int top;
  int width;
  int height;
  std::string_view caption;
  int groupIndex;
  std::string_view handlerName;
  ClickHandler onClick;
  // What a screen reader calls the control: the key's full name ("Page Up", "Keypad 7"), the
  // lamp's; empty for the labels, the logo and the hidden holder.
  std::string_view accessibleName = {};
  const Picture* picture = nullptr;
  // A font of its own with the window's values, so that its style is set apart from the rest.
  bool ownFont = false;
};

const WindowDescription& FormWindowDescription();
std::span<const ControlDescription> FormDescription();
