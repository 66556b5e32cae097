# The Windows program under Wine (wine64, fonts-wine for the real "MS Sans Serif"), on private
# Xvfb desktops with openbox, typing into our own Win32 key-logging sink.
set(WINE_TEST_SOURCE ${CMAKE_CURRENT_LIST_DIR})
set(WINE_TEST_STATE ${CMAKE_CURRENT_BINARY_DIR}/wine)
set(WINE_WINDOWS_EXE ${KEYBOARD_WINDOWS_BUILD}/platform/win32/onscreen-keyboard.exe)
set(WINE_TEST_PROGRAMS ${KEYBOARD_WINDOWS_BUILD}/tests/sink/win32)
find_program(MINGW_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
find_program(MINGW_WINDRES x86_64-w64-mingw32-windres REQUIRED)

set(WINE_TEST_ENVIRONMENT
  "KEYBOARD_EXE=${WINE_WINDOWS_EXE}"
  "KEYLOG_SINK=${WINE_TEST_PROGRAMS}/keylog_sink.exe"
  "WINDOW_PROBE=${WINE_TEST_PROGRAMS}/window_probe.exe"
  "WINE_PREFIX_TEMPLATE=${WINE_TEST_STATE}/prefix"
  "WINE_TEST_STATE=${WINE_TEST_STATE}"
  "SOURCE_DIR=${PROJECT_SOURCE_DIR}")

# One fresh prefix per run (wineboot takes a while); each test then works on a copy of it with
# a wineserver of its own, so the tests run side by side.
add_test(NAME wine.prefix COMMAND ${PYTHON3} ${WINE_TEST_SOURCE}/make_prefix.py
                                  ${WINE_TEST_STATE}/prefix)
set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)

foreach(name keys modifiers lock_keys single_instance close layout dpi accessibility look
             scaling)
  add_test(NAME wine.${name} COMMAND ${PYTHON3} ${WINE_TEST_SOURCE}/test_${name}.py)
  set_tests_properties(wine.${name} PROPERTIES
    FIXTURES_REQUIRED wine_prefix
    LABELS e2e
    ENVIRONMENT "${WINE_TEST_ENVIRONMENT}"
    TIMEOUT 300)
endforeach()


# The .exe stands alone: it imports nothing but Windows' own DLLs, and carries its resources.
add_test(NAME wine.imports COMMAND ${PYTHON3} ${WINE_TEST_SOURCE}/test_imports.py
                                   ${MINGW_OBJDUMP} ${MINGW_WINDRES} ${WINE_WINDOWS_EXE}
                                   ${PROJECT_VERSION})

# The manifest that asks for UI access is a build option.
add_test(NAME wine.ui_access_option COMMAND ${PYTHON3} ${WINE_TEST_SOURCE}/test_ui_access.py
                                            ${CMAKE_COMMAND} ${PROJECT_SOURCE_DIR} ${WINE_TEST_STATE})
