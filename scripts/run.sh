#!/usr/bin/env bash
# Builds the Linux keyboard and starts it on $DISPLAY. Where there is no display to show it on,
# it shows the keyboard at work instead, on a private X server: see scripts/demo.py.
set -euo pipefail
cd "$(dirname "$0")/.."

display_reachable() {
  [ -n "${DISPLAY:-}" ] || return 1
  if command -v xdpyinfo >/dev/null 2>&1; then
    xdpyinfo >/dev/null 2>&1
    return
  fi
  return 0  # nothing to ask with; the keyboard itself says so if it cannot open the display
}

if display_reachable; then
  scripts/install-deps.sh build
  targets=(onscreen-keyboard)
else
  scripts/install-deps.sh demo
  targets=(onscreen-keyboard x11_keylog_sink x11_keymap_probe form_layout)
fi

# The tests are not built here, so running the keyboard needs none of their packages; and the tree
# is not the test command's (build/linux), so neither undoes what the other built. Building the
# program builds everything installed with it, so this tree installs and packages as it is.
tree=build/run
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$tree" --target "${targets[@]}"

if display_reachable; then
  exec "$tree/platform/x11/onscreen-keyboard"
fi
echo "No X display to show the keyboard on (DISPLAY is '${DISPLAY:-}')."
echo "Showing it at work instead, on a private X server with a window manager."
exec python3 scripts/demo.py "$tree"
