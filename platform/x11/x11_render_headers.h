#pragma once

// Xrender names its picture handle `Picture`, as the core names its bitmaps. Under this header
// the X one is called XRenderPicture, so both can be used in one file; include Xft and Xrender
// only through here.
#define Picture XRenderPicture
#include <X11/Xft/Xft.h>
#include <X11/extensions/Xrender.h>
#undef Picture
