# What `cmake --install` puts where (GNUInstallDirs), the manual pages made from each
# program's --help with help2man, and the Debian package that `--target package`
# makes with CPack. Included by the top CMakeLists.txt once the programs exist.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
find_program(SOFTKEY_GZIP gzip)

set(softkey_programs)
foreach(program softkey softkey-convert softkey-notebook softkey-sheet)
  if(TARGET ${program})
    list(APPEND softkey_programs ${program})
  endif()
endforeach()
install(TARGETS ${softkey_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The default files the programs fall back to (platform/ProgramFolders.cpp).
install(FILES data/softKB.skb data/keydef.skb data/skin.bmp data/skinsetup.bmp data/help.html
  DESTINATION ${CMAKE_INSTALL_DATADIR}/softkey)

if(TARGET softkey)
  install(FILES packaging/softkey.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # res/icon-N.png are drawn by res/make_artwork.cpp at each size.
  foreach(size 16 32 48 64 128 256)
    install(FILES res/icon-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME softkey.png)
  endforeach()
endif()

# Manual pages: help2man runs each program with --help and --version, and adds the
# sections of packaging/<program>.h2m. Compressed, as Debian wants them.
set(SOFTKEY_BUILD_MAN AUTO CACHE STRING "Make the manual pages with help2man: ON, OFF or AUTO (when help2man is found, in a native build)")
set_property(CACHE SOFTKEY_BUILD_MAN PROPERTY STRINGS ON OFF AUTO)
if(SOFTKEY_BUILD_MAN AND NOT CMAKE_CROSSCOMPILING)
  find_program(SOFTKEY_HELP2MAN help2man)
  if(NOT SOFTKEY_HELP2MAN OR NOT SOFTKEY_GZIP)
    if(SOFTKEY_BUILD_MAN STREQUAL "ON")
      message(FATAL_ERROR "SOFTKEY_BUILD_MAN is ON but help2man or gzip was not found (scripts/deps.sh)")
    endif()
    message(STATUS "Manual pages not made: help2man or gzip was not found; the package target will refuse to pack")
  else()
    set(summary_softkey "window that converts pen-notepad ink files into HTML pages")
    set(summary_softkey-convert "convert pen-notepad ink files into HTML pages")
    set(summary_softkey-sheet "print the keyboard sheet of a softkey key layout")
    set(summary_softkey-notebook "keep a folder of pen-notepad ink files as a searchable site")
    set(pages)
    foreach(program ${softkey_programs})
      set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
      add_custom_command(OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${SOFTKEY_HELP2MAN} --no-info --section=1 "--name=${summary_${program}}"
          --include=${PROJECT_SOURCE_DIR}/packaging/${program}.h2m --output=${page} $<TARGET_FILE:${program}>
        COMMAND ${SOFTKEY_GZIP} -9nf ${page}
        DEPENDS ${program} ${PROJECT_SOURCE_DIR}/packaging/${program}.h2m
        COMMENT "Manual page of ${program}"
        VERBATIM)
      list(APPEND pages ${page}.gz)
    endforeach()
    add_custom_target(softkey-man ALL DEPENDS ${pages})
    install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endif()

# The Debian package: softkey_<version>_<arch>.deb, its dependencies from the
# libraries the programs link (dpkg-shlibdeps), plus the Japanese font the window and
# the key sheet draw with and Qt's platform plugins, which the window cannot start
# without and which Debian only recommends.
if(NOT WIN32)
  set(SOFTKEY_PACKAGE_MAINTAINER "softkey developers <softkey@example.org>" CACHE STRING
    "The Maintainer field of the Debian package")
  # The package's changelog names the version the package is built as.
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog softkey_changelog_top LIMIT_COUNT 1)
  if(NOT softkey_changelog_top MATCHES "^softkey \\(${PROJECT_VERSION}(-[^)]*)?\\)")
    message(FATAL_ERROR "packaging/changelog begins with \"${softkey_changelog_top}\", not version ${PROJECT_VERSION} of the project")
  endif()
  execute_process(COMMAND ${SOFTKEY_GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog
    OUTPUT_FILE ${CMAKE_BINARY_DIR}/changelog.gz)
  install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The README and the pages of docs/ with their pictures, laid out as in the tree so that
  # their links lead where they do there; the scripts that remake the pictures stay out.
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  file(GLOB softkey_doc_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md ${PROJECT_SOURCE_DIR}/docs/*.png)
  install(FILES ${softkey_doc_pages} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME softkey)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_CONTACT "${SOFTKEY_PACKAGE_MAINTAINER}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert pen-notepad ink files into HTML pages")
  # Lines of at most 80 characters, as Debian wants them.
  string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "softkey reads the ink files of a pen-capture notepad on which a keyboard sheet"
    "lies. It tells the strokes that tap or swipe the keys from handwriting, turns"
    "the keys into Japanese text and each group of handwriting into a JPEG picture,"
    "and writes one HTML page per ink file. It comes as a window (softkey), a"
    "command-line converter (softkey-convert), a tool that keeps a folder of ink"
    "files as a searchable site (softkey-notebook) and a tool that prints the"
    "keyboard sheet (softkey-sheet).")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
  if(TARGET softkey)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-qpa-plugins")
  endif()
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_SOURCE_IGNORE_FILES "/build.*/" "/\\\\.git/" "/work/" "/out/")
  # A package without its manual pages is refused rather than made: CPack runs this
  # script once the files are staged, before it packs them.
  if(NOT TARGET softkey-man)
    set(softkey_package_check ${CMAKE_BINARY_DIR}/SoftkeyPackageCheck.cmake)
    file(WRITE ${softkey_package_check} "message(FATAL_ERROR \"The package needs the manual pages, and this \
build makes none: help2man was not found when it was configured, or SOFTKEY_BUILD_MAN is OFF. Install help2man \
(scripts/deps.sh lists it) and configure again with -DSOFTKEY_BUILD_MAN=ON, or use scripts/package.sh.\")\n")
    set(CPACK_PRE_BUILD_SCRIPTS ${softkey_package_check})
  endif()
  include(CPack)
endif()
