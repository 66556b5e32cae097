# The Wayland program end to end under headless sway with its stock configuration: each script
# starts its own compositor, so they run in parallel with each other and with the X11 tests.
find_program(SWAY sway REQUIRED)
# KDE Plasma's compositor, run headless from a copy of its own (see harness/wayland.py).
find_program(KWIN_WAYLAND kwin_wayland REQUIRED)
find_program(KBUILDSYCOCA5 kbuildsycoca5 REQUIRED)
# Each desktop's session bus, through which the KWin tests load the script that reports its
# windows.
find_program(DBUS_DAEMON dbus-daemon REQUIRED)
find_program(DBUS_SEND dbus-send REQUIRED)

set(WAYLAND_E2E_ENVIRONMENT
    OSK_WAYLAND_PROGRAM=$<TARGET_FILE:onscreen-keyboard>
    OSK_WAYLAND_SINK=$<TARGET_FILE:wayland_keylog_sink>
    OSK_WAYLAND_SEAT_POINTER=$<TARGET_FILE:wayland_seat_pointer>
    OSK_WAYLAND_HELD_KEYS=$<TARGET_FILE:wayland_held_keys>
    OSK_WAYLAND_LAYER_COVER=$<TARGET_FILE:wayland_layer_cover>
    OSK_WAYLAND_DESKTOP_ENTRY=${CMAKE_BINARY_DIR}/onscreen-keyboard.desktop.in
    OSK_PROGRAM=$<TARGET_FILE:onscreen-keyboard>
    OSK_KEYMAP_PROBE=$<TARGET_FILE:x11_keymap_probe>
    OSK_ARTIFACTS=${CMAKE_BINARY_DIR}/e2e-artifacts)

foreach(script sway phoc kwin applications pixels start)
  add_e2e_test(wayland_e2e.${script} ${CMAKE_CURRENT_LIST_DIR}/test_${script}.py
               ARGS -v
               ENVIRONMENT ${WAYLAND_E2E_ENVIRONMENT}
               PROPERTIES TIMEOUT 240 LABELS e2e)
endforeach()
