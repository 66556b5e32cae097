#pragma once

class X11Connection;

// The keyboard sends its keys through XTEST and reads the keymap and the lock states through
// XKEYBOARD; without either every click would silently send nothing. Throws std::runtime_error
// naming the display and the missing extension.
void RequireExtensions(const X11Connection& connection);
