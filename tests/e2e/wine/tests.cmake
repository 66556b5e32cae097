# The Windows program under Wine (wine64, fonts-wine for the real "MS Sans Serif"), on private
# Xvfb desktops with openbox, typing into our own Win32 key-logging sink.
set(WINE_TEST_SOURCE ${CMAKE_CURRENT_LIST_DIR})
set(WINE_TEST_STATE ${CMAKE_CURRENT_BINARY_DIR}/wine)
set(WINE_WINDOWS_EXE ${KEYBOARD_WINDOWS_BUILD}/platform/win32/onscreen-keyboard.exe)
set(WINE_TEST_PROGRAMS ${KEYBOARD_WINDOWS_BUILD}/tests/sink/win32)
find_program(MINGW_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
find_program(MINGW_WINDRES x86_64-w64-mingw32-windres REQUIRED)

set(WINE_TEST_ENVIRONMENT
    OSK_PROGRAM=${WINE_WINDOWS_EXE}
    OSK_SINK=${WINE_TEST_PROGRAMS}/keylog_sink.exe
    OSK_WINDOW_PROBE=${WINE_TEST_PROGRAMS}/window_probe.exe
    OSK_WINE_PREFIX_TEMPLATE=${WINE_TEST_STATE}/prefix
    OSK_WINE_STATE=${WINE_TEST_STATE})

# One fresh prefix per run (wineboot takes a while); each test then works on a copy of it with
# a wineserver of its own, so the tests run side by side.
add_e2e_test(wine.prefix ${WINE_TEST_SOURCE}/make_prefix.py
             ARGS ${WINE_TEST_STATE}/prefix
             PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)

foreach(name keys modifiers lock_keys single_instance close layout dpi accessibility look
             scaling font work_area abnormal_end race stress notepad)
  add_e2e_test(wine.${name} ${WINE_TEST_SOURCE}/test_${name}.py
               ARGS -v
               ENVIRONMENT ${WINE_TEST_ENVIRONMENT}
               PROPERTIES FIXTURES_REQUIRED wine_prefix LABELS e2e TIMEOUT 300)
endforeach()

# The .exe stands alone: it imports nothing but Windows' own DLLs, and carries its resources.
add_e2e_test(wine.imports ${WINE_TEST_SOURCE}/test_imports.py
             ARGS -v
             ENVIRONMENT OSK_PROGRAM=${WINE_WINDOWS_EXE} OSK_OBJDUMP=${MINGW_OBJDUMP}
                         OSK_WINDRES=${MINGW_WINDRES} OSK_VERSION=${PROJECT_VERSION})

# The manifest that asks for UI access is a build option.
add_e2e_test(wine.ui_access_option ${WINE_TEST_SOURCE}/test_ui_access.py
             ARGS ${CMAKE_COMMAND} ${PROJECT_SOURCE_DIR} ${WINE_TEST_STATE})

# The ZIP and the installer the Windows build's package target writes.
add_e2e_test(wine.release ${WINE_TEST_SOURCE}/test_release.py
             ARGS -v
             ENVIRONMENT ${WINE_TEST_ENVIRONMENT} OSK_RELEASE=${KEYBOARD_WINDOWS_BUILD}/release
                         OSK_VERSION=${PROJECT_VERSION}
             PROPERTIES FIXTURES_REQUIRED wine_prefix LABELS e2e TIMEOUT 300)
