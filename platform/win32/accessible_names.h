#pragma once

#include <string_view>

// The window text a screen reader reads for a key control that shows a picture or nothing
// instead of a caption; empty for every other control, whose caption is its name.
std::string_view AccessibleNameOf(std::string_view controlName);
