#include "platform/win32/win32_held_keys_release.h"

#include "keys/sticky_modifiers.h"
#include "platform/win32/win32_api.h"

namespace {

InputServices* crashInput = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;

LONG WINAPI ReleaseThenCrash(EXCEPTION_POINTERS* exception) {
  // Only the input calls run here: nothing of the form, whose state the fault may have broken.
  if (crashInput != nullptr) ReleaseModifiersOnClose(*crashInput);
  crashInput = nullptr;
  if (previousFilter != nullptr) return previousFilter(exception);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void ReleaseHeldKeysOnCrash(InputServices& input) {
  crashInput = &input;
  previousFilter = SetUnhandledExceptionFilter(ReleaseThenCrash);
}
