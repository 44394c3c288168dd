# The setup every configuration of the project shares: the main tree and the folders
# that also configure on their own (fuzz/, res/). Included right after project().
get_filename_component(SOFTKEY_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# Executables land at the top of the build tree (build/softkey-convert).
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Beside them, the file that tells a program run from its build tree where the source
# tree's default files are (platform/ProgramFolders.cpp). It is never installed: an
# installed program reads only its installed files.
file(WRITE ${CMAKE_BINARY_DIR}/softkey-source-data.txt "${SOFTKEY_ROOT}/data\n")

# One target carries the language standard and the warnings; every target links it once.
include(${CMAKE_CURRENT_LIST_DIR}/SoftkeyDefaults.cmake)

find_package(JPEG REQUIRED)

# The content hash (platform/ContentHash.cpp): SHA-256 from Nettle (small, and nothing to
# set up at start, unlike OpenSSL's libcrypto, which costs a program 4 MiB before the
# first byte), or from Windows' own CNG (bcrypt.dll) in the Windows build.
if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SOFTKEY_NETTLE REQUIRED IMPORTED_TARGET GLOBAL nettle)
endif()

# PNG pictures, through libpng: AUTO writes them when libpng is found in a native build;
# a cross build asks with ON (scripts/windows.sh, which builds libpng for Windows). Without
# them the converter refuses --pictures png.
set(SOFTKEY_PNG AUTO CACHE STRING "Write PNG pictures with libpng: ON, OFF or AUTO (when found, in a native build)")
set_property(CACHE SOFTKEY_PNG PROPERTY STRINGS ON OFF AUTO)
set(SOFTKEY_HAVE_PNG OFF)
if(SOFTKEY_PNG STREQUAL "ON")
  find_package(PNG REQUIRED)
  set(SOFTKEY_HAVE_PNG ON)
elseif(SOFTKEY_PNG STREQUAL "AUTO" AND NOT CMAKE_CROSSCOMPILING)
  find_package(PNG QUIET)
  set(SOFTKEY_HAVE_PNG ${PNG_FOUND})
endif()

# The programs' version, from the project line of the top CMakeLists.txt, so that a folder
# configured on its own (fuzz/, res/) builds the same header: platform/Version.h, through
# softkey::version.
if(NOT TARGET softkey_version)
  file(STRINGS ${SOFTKEY_ROOT}/CMakeLists.txt softkey_project_line REGEX "^project\\(softkey VERSION ")
  if(NOT softkey_project_line MATCHES "VERSION ([0-9]+\\.[0-9]+\\.[0-9]+)")
    message(FATAL_ERROR "no version in the project line of ${SOFTKEY_ROOT}/CMakeLists.txt")
  endif()
  set(SOFTKEY_VERSION ${CMAKE_MATCH_1})
  configure_file(${SOFTKEY_ROOT}/cmake/Version.h.in ${CMAKE_BINARY_DIR}/generated/platform/Version.h @ONLY)
  add_library(softkey_version INTERFACE)
  add_library(softkey::version ALIAS softkey_version)
  target_include_directories(softkey_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
endif()

# The core library for a folder configured on its own; extra arguments go to
# add_subdirectory (EXCLUDE_FROM_ALL, say).
macro(softkey_add_core)
  if(NOT TARGET softkey_core)
    add_subdirectory(${SOFTKEY_ROOT}/src ${CMAKE_BINARY_DIR}/core ${ARGN})
  endif()
endmacro()
