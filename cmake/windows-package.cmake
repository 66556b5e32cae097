# The Windows release: a ZIP to unpack anywhere and an installer (NSIS) that installs for every
# user under Program Files, where a UI-access build must live. Both hold the .exe, a short
# README and the licence, as text with Windows line ends. `cmake --build TREE --target package`
# writes both to TREE/release.
set(windows_texts ${CMAKE_CURRENT_BINARY_DIR}/windows-texts)
configure_file(packaging/windows/README.txt.in ${windows_texts}/README.txt @ONLY
               NEWLINE_STYLE CRLF)
file(READ LICENSE license)
file(CONFIGURE OUTPUT ${windows_texts}/LICENSE.txt CONTENT "${license}" NEWLINE_STYLE CRLF)

install(TARGETS onscreen-keyboard RUNTIME DESTINATION .)
install(FILES ${windows_texts}/README.txt ${windows_texts}/LICENSE.txt DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME onscreen-keyboard)
set(CPACK_PACKAGE_VENDOR Lumet)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "On-screen keyboard: type by clicking the keys on the screen")
set(CPACK_PACKAGE_FILE_NAME onscreen-keyboard-${PROJECT_VERSION}-win64)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/release)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "On-Screen Keyboard")
# One key for every version, so a newer installer replaces the older one.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY onscreen-keyboard)
set(CPACK_PACKAGE_EXECUTABLES onscreen-keyboard "On-Screen Keyboard")
set(CPACK_RESOURCE_FILE_LICENSE ${windows_texts}/LICENSE.txt)

# A 64-bit installer, as the program is: it runs where the program runs, and writes the 64-bit
# registry and Program Files.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "On-Screen Keyboard")
set(CPACK_NSIS_DISPLAY_NAME "On-Screen Keyboard")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME onscreen-keyboard.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/platform/win32/resources/onscreen-keyboard.ico)
set(CPACK_NSIS_MUI_UNIICON ${CPACK_NSIS_MUI_ICON})
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
include(CPack)
