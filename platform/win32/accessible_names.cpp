#include "platform/win32/accessible_names.h"

namespace {

struct AccessibleName {
  std::string_view control;
  std::string_view name;
};

// clang-format off
constexpr AccessibleName kAccessibleNames[] = {
  {"SpeedButton1", "Windows"},
  {"SpeedButton2", "Windows"},
  {"SpeedButton3", "Menu"},
  {"SpeedButton4", "Up"},
  {"SpeedButton5", "Left"},
  {"SpeedButton6", "Down"},
  {"SpeedButton7", "Right"},
  {"Button95", "Space"},
};
// clang-format on

}  // namespace

std::string_view AccessibleNameOf(std::string_view controlName) {
  for (const AccessibleName& row : kAccessibleNames) {
    if (row.control == controlName) return row.name;
  }
  return {};
}
