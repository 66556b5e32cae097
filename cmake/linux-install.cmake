# Installed like a desktop program: the program in bin/, its Wayland layer in a folder of its
# own under lib/ (KEYBOARD_WAYLAND_MODULE_DIR, where the program looks for it), its menu entry in share/applications/,
# its icon in the hicolor theme at each size the icon is drawn at (written at build time from the
# same drawings as the Windows icon), its manual page, AppStream metainfo, and the licence as a
# Debian copyright file. CPack makes a .deb of the same.
include(GNUInstallDirs)

# The window's WM_CLASS class, so a panel groups the running window under the menu entry.
set(KEYBOARD_WM_CLASS Onscreen-keyboard)
# The sizes of the icon's full-colour images (keyboard/pictures).
set(KEYBOARD_ICON_SIZES 16 32 48)
set(KEYBOARD_APPSTREAM_ID invalid.lumet.OnscreenKeyboard)
set(KEYBOARD_HOMEPAGE "https://lumet.invalid/onscreen-keyboard" CACHE STRING
    "The project's home page, named in the AppStream metainfo (its screenshot is docs/ there)")
set(KEYBOARD_DEBIAN_RELEASE 1)
set(KEYBOARD_DEBIAN_VERSION ${PROJECT_VERSION}-${KEYBOARD_DEBIAN_RELEASE})
set(CPACK_PACKAGE_CONTACT "Lumet <keyboard@lumet.invalid>")
set(packaging ${PROJECT_SOURCE_DIR}/packaging/linux)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/onscreen-keyboard)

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

# The entry names the program by its whole path where it is installed, known at install time
# only (`cmake --install --prefix`, CPack's /usr): KWin hands fake input to the program an entry
# names that way alone.
set(KEYBOARD_INSTALLED_PROGRAM @KEYBOARD_INSTALLED_PROGRAM@)
configure_file(platform/x11/onscreen-keyboard.desktop.in
               ${CMAKE_CURRENT_BINARY_DIR}/onscreen-keyboard.desktop.in @ONLY)
set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/${KEYBOARD_APPSTREAM_ID}.metainfo.xml)
configure_file(${packaging}/onscreen-keyboard.metainfo.xml.in ${metainfo} @ONLY)

# The licence's text as a paragraph of a machine-readable copyright file: each line indented,
# each empty line a lone dot.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(FIND "${license}" "Permission is hereby granted" start)
string(SUBSTRING "${license}" ${start} -1 license)
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " KEYBOARD_LICENSE_PARAGRAPH " ${license}")
set(copyright ${CMAKE_CURRENT_BINARY_DIR}/copyright)
configure_file(${packaging}/copyright.in ${copyright} @ONLY)

# Compressed as Debian keeps them, without a time stamp, so the package is the same every time.
configure_file(${packaging}/onscreen-keyboard.1 ${CMAKE_CURRENT_BINARY_DIR}/onscreen-keyboard.1
               @ONLY)
configure_file(${packaging}/changelog.Debian.in ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian
               @ONLY)
set(manual_page ${CMAKE_CURRENT_BINARY_DIR}/onscreen-keyboard.1.gz)
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
foreach(file ${manual_page} ${changelog})
  string(REGEX REPLACE "\\.gz$" "" plain ${file})
  cmake_path(GET file FILENAME name)
  add_custom_command(OUTPUT ${file}
    COMMAND gzip -9nc ${plain} > ${file}
    DEPENDS ${plain}
    COMMENT "Compressing ${name}"
    VERBATIM)
endforeach()

# Whatever built the program built everything installed with it, so an install or a package made
# from any tree that holds the program is whole.
add_custom_target(installed_files ALL DEPENDS ${icon_files} ${manual_page} ${changelog})
add_dependencies(onscreen-keyboard installed_files)

# Nothing is copied unless everything is there: a tree that was configured but not built says so,
# instead of leaving half an installation behind.
set(built_files $<TARGET_FILE:onscreen-keyboard> $<TARGET_FILE:onscreen-keyboard-wayland> ${icon_files} ${manual_page} ${changelog})
install(CODE "
  set(missing \"\")
  foreach(file IN ITEMS ${built_files})
    if(NOT EXISTS \"\${file}\")
      list(APPEND missing \"\${file}\")
    endif()
  endforeach()
  if(missing)
    list(JOIN missing \"\\n  \" missing)
    message(FATAL_ERROR \"Nothing installed: the build tree ${CMAKE_BINARY_DIR} lacks\\n  \${missing}\\n\"
                        \"Build it first: cmake --build ${CMAKE_BINARY_DIR}\")
  endif()
")

install(TARGETS onscreen-keyboard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Loaded, not run: not executable, as Debian keeps its shared objects.
install(TARGETS onscreen-keyboard-wayland LIBRARY DESTINATION ${KEYBOARD_WAYLAND_MODULE_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(CODE "
  set(KEYBOARD_INSTALLED_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/onscreen-keyboard\")
  configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/onscreen-keyboard.desktop.in\"
                 \"${CMAKE_CURRENT_BINARY_DIR}/installed/onscreen-keyboard.desktop\" @ONLY)
")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/installed/onscreen-keyboard.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS KEYBOARD_ICON_SIZES)
  install(FILES ${icon_dir}/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME onscreen-keyboard.png)
endforeach()
install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${copyright} ${changelog} DESTINATION ${doc_dir})
install(FILES ${packaging}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME onscreen-keyboard)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME onscreen-keyboard)
set(CPACK_PACKAGE_VENDOR Lumet)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "On-screen keyboard: type by clicking the keys on the screen")
# The extended description; the summary above is its first line.
set(CPACK_PACKAGE_DESCRIPTION "A full PC keyboard in one small window that stays on top and never takes the
keyboard focus: a click on a key sends it to the window that has the focus, as
if typed on a real keyboard. Shift, Ctrl and Alt are sticky, and the lock keys
toggle the X server's locks and light their lamps.
.
It is for pointer, touch and switch users, kiosks, and anyone without a working
keyboard. It needs an X11 desktop with a window manager.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${KEYBOARD_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KEYBOARD_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the program links are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
