# The X11 program end to end: each script starts its own Xvfb with openbox, so they run in
# parallel with each other and with the Wine tests.
find_program(XTERM xterm REQUIRED)

set(X11_E2E_ENVIRONMENT
    OSK_PROGRAM=$<TARGET_FILE:onscreen-keyboard>
    OSK_SINK=$<TARGET_FILE:x11_keylog_sink>
    OSK_KEYMAP_PROBE=$<TARGET_FILE:x11_keymap_probe>
    OSK_CLOSER=$<TARGET_FILE:x11_close_window>
    OSK_SEND_CLICK=$<TARGET_FILE:x11_send_click>
    OSK_HOSTILE_CLIENT=$<TARGET_FILE:x11_hostile_client>
    OSK_XTERM=${XTERM}
    OSK_ARTIFACTS=${CMAKE_BINARY_DIR}/e2e-artifacts)

foreach(script every_key modifiers_and_locks window clicks xterm single_instance close any_end
               bad_start stress secrets demo forced_ends other_clients layouts small_screens)
  add_e2e_test(x11_e2e.${script} ${CMAKE_CURRENT_LIST_DIR}/test_${script}.py
               ARGS -v
               ENVIRONMENT ${X11_E2E_ENVIRONMENT}
               PROPERTIES TIMEOUT 240 LABELS e2e)
endforeach()

# Held toggles, layout switches, locks changed from outside, the work area and fullscreen
# windows under each window manager the keyboard is tried with, as its package sets it up.
foreach(window_manager openbox fluxbox xfwm4)
  add_e2e_test(x11_e2e.desktops.${window_manager} ${CMAKE_CURRENT_LIST_DIR}/test_desktops.py
               ARGS -v
               ENVIRONMENT ${X11_E2E_ENVIRONMENT} OSK_WINDOW_MANAGER=${window_manager}
               PROPERTIES TIMEOUT 240 LABELS e2e)
endforeach()
