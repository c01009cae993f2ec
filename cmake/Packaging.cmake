# Install rules and the Debian package. The program itself lives in
# lib/kestrune/ and "kestrune" on the PATH is the launcher, which runs it in a
# data folder of the user's own; the launcher finds the program and the icons
# relative to itself, so this layout below the prefix is fixed.

# The program icon in the icon theme's sizes, one PNG per image in KS_LOGO.ico.
add_executable(kestrune_ico_to_png tools/ico_to_png/main.cpp)
target_link_libraries(kestrune_ico_to_png PRIVATE wx_gui_flags kestrune_warnings)
set(KESTRUNE_HICOLOR_DIR ${PROJECT_BINARY_DIR}/hicolor)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/hicolor.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KESTRUNE_HICOLOR_DIR}
  COMMAND kestrune_ico_to_png ${PROJECT_SOURCE_DIR}/resources/KS_LOGO.ico
          ${KESTRUNE_HICOLOR_DIR} kestrune
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/hicolor.stamp
  DEPENDS kestrune_ico_to_png ${PROJECT_SOURCE_DIR}/resources/KS_LOGO.ico)
add_custom_target(kestrune_hicolor ALL DEPENDS ${PROJECT_BINARY_DIR}/hicolor.stamp)
# Building the program is then enough for installing or packaging it.
add_dependencies(kestrune kestrune_hicolor)

install(TARGETS kestrune RUNTIME DESTINATION lib/kestrune)
install(PROGRAMS tools/kestrune-launcher DESTINATION bin RENAME kestrune)
install(FILES resources/renewal.ico resources/tab.ico resources/write.ico
        DESTINATION share/kestrune/icons)
install(DIRECTORY ${KESTRUNE_HICOLOR_DIR}/ DESTINATION share/icons/hicolor)
install(FILES resources/kestrune.desktop DESTINATION share/applications)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrune)
# A release candidate's suffix follows a tilde, which Debian sorts before the
# release itself.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}~${KESTRUNE_RELEASE_SUFFIX})
set(CPACK_PACKAGE_CONTACT "Kestrune developers <kestrune@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for 2ch-style Japanese text bulletin boards")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrune downloads a 2ch-style service's board list, thread lists and threads\n"
    "and shows them in a tree of boards, one tab per board and a thread view\n"
    "whose links open in the web browser. Its files live in\n"
    "~/.local/share/kestrune.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps names the runtime packages of every library the program links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Every page is Japanese: a desktop without a Japanese font would show boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-ipafont-gothic")
include(CPack)

if(BUILD_TESTING)
  add_test(NAME package
           COMMAND ${PROJECT_SOURCE_DIR}/tests/package/package-test.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(package PROPERTIES TIMEOUT 300)
endif()
