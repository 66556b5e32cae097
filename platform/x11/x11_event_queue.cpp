#include "platform/x11/x11_event_queue.h"

// The queue's free list is Xlib's own; its internals header is the one extensions use.
#include <X11/Xlibint.h>
#include <malloc.h>

namespace {

// A handful of spare elements is what any event burst reuses at once; only beyond that is the
// list a backlog's leftover worth handing back.
constexpr int kSpareElementsKept = 64;

}  // namespace

void ReleaseSpareEventQueue(Display* display) {
  LockDisplay(display);
  int spare = 0;
  for (_XQEvent* element = display->qfree; element != nullptr; element = element->next) ++spare;
  const bool release = display->qlen == 0 && spare > kSpareElementsKept;
  if (release) {
    while (_XQEvent* element = display->qfree) {
      display->qfree = element->next;
      Xfree(element);
    }
  }
  UnlockDisplay(display);
  if (release) malloc_trim(0);
}
