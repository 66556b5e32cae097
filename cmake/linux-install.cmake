# Installed like a desktop program: the program in bin/, its menu entry in share/applications/
# and its icon in the hicolor theme at each size the icon is drawn at, written at build time
# from the same drawings as the Windows icon. CPack makes a .deb of the same.
include(GNUInstallDirs)

# The window's WM_CLASS class, so a panel groups the running window under the menu entry.
set(KEYBOARD_WM_CLASS Onscreen-keyboard)
# The sizes of the icon's full-colour images (keyboard/pictures).
set(KEYBOARD_ICON_SIZES 16 32 48)

add_executable(write_icon_pngs tools/png_file.cpp tools/write_icon_pngs.cpp)
target_link_libraries(write_icon_pngs PRIVATE keyboard_core)
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(icon_files "")
foreach(size IN LISTS KEYBOARD_ICON_SIZES)
  list(APPEND icon_files ${icon_dir}/${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND write_icon_pngs ${icon_dir}
  DEPENDS write_icon_pngs
  COMMENT "Writing the program icon's PNG files")
add_custom_target(icon_pngs ALL DEPENDS ${icon_files})

configure_file(platform/x11/onscreen-keyboard.desktop.in
               ${CMAKE_CURRENT_BINARY_DIR}/onscreen-keyboard.desktop @ONLY)

install(TARGETS onscreen-keyboard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/onscreen-keyboard.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS KEYBOARD_ICON_SIZES)
  install(FILES ${icon_dir}/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME onscreen-keyboard.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME onscreen-keyboard)
set(CPACK_PACKAGE_VENDOR Lumet)
set(CPACK_PACKAGE_CONTACT "Lumet <keyboard@lumet.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "On-screen keyboard: type by clicking the keys on the screen")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the program links are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
