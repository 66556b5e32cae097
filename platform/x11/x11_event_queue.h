#pragma once

#include <X11/Xlib.h>

// Xlib keeps every element of its event queue it ever allocated on a free list of its own for
// the life of the connection. When a burst of input has left the keyboard behind, the queue
// grew to hold the backlog, and that high-water mark would stay resident for good. Called when
// the queue is empty, before the loop sleeps: gives a large free list back to the system.
void ReleaseSpareEventQueue(Display* display);
