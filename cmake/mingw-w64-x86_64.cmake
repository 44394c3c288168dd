# Cross-building for 64-bit Windows with Debian's mingw-w64 compiler, posix-threads
# flavour (its C++ library has std::thread and the rest of <thread> and <mutex>):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# scripts/windows.sh uses it for the converter, libjpeg-turbo and GoogleTest.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(SOFTKEY_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SOFTKEY_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SOFTKEY_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SOFTKEY_MINGW_TRIPLE}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# Libraries and headers come from the compiler's own root and from the folders the
# build is pointed at (CMAKE_PREFIX_PATH), never from the Linux system.
# (A folder named in CMAKE_FIND_ROOT_PATH is searched as it is, not below the compiler's root.)
set(CMAKE_FIND_ROOT_PATH /usr/${SOFTKEY_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs carry libgcc, libstdc++ and winpthread inside them, so they need no DLL
# beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs (and GoogleTest's discovery of their cases) run under Wine.
find_program(SOFTKEY_WINE wine)
if(SOFTKEY_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SOFTKEY_WINE})
endif()
