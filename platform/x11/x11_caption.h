#pragma once

#include <string>
#include <string_view>

// A caption as a push button shows it: "&" marks the next character as the accelerator and is
// not shown, "&&" shows one "&". Accelerators are not underlined, as Windows hides them until
// the keyboard is used on the window, which never happens to this one.
std::string ShownCaption(std::string_view caption);
