#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

// Reading and writing window properties. A read of a window that is gone, or of a property it
// does not have, gives nothing.
std::optional<std::string> ReadTextProperty(Display* display, Window window, Atom property);
void WriteTextProperty(Display* display, Window window, Atom property, Atom type,
                       const std::string& text);
// 32-bit items, as Xlib hands them over: one long each.
std::vector<long> ReadLongProperty(Display* display, Window window, Atom property);
void WriteLongProperty(Display* display, Window window, Atom property, Atom type,
                       const std::vector<long>& items);
