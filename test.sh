#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and runs every test
# through CTest: once in a normal build and once built with AddressSanitizer and
# UndefinedBehaviorSanitizer. The window tests run on Qt's offscreen platform, and a few
# of them on a virtual X server with a real window manager (Xvfb and Openbox), which
# CTest starts and stops.
#   SOFTKEY_TEST_SANITIZE=0 ./test.sh   skips the sanitized run
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
softkey_install_deps "${SOFTKEY_CORE_PACKAGES[@]}" "${SOFTKEY_DRAWING_PACKAGES[@]}" "${SOFTKEY_GUI_PACKAGES[@]}" \
  "${SOFTKEY_DESKTOP_TEST_PACKAGES[@]}" "${SOFTKEY_CHECK_PACKAGES[@]}"

# The sources keep the style of .clang-format; the pages' links and the source-layout map
# hold to the tree.
scripts/check-format.sh
scripts/check-docs.sh

build=${SOFTKEY_BUILD_DIR:-build}
cmake -S . -B "$build" -DSOFTKEY_BUILD_TESTS=ON -DSOFTKEY_BUILD_GUI=ON -DSOFTKEY_BUILD_DRAWING=ON
cmake --build "$build" -j2
ctest --test-dir "$build" --output-on-failure -j2

if [ "${SOFTKEY_TEST_SANITIZE:-1}" != 0 ]; then
  echo "== the same tests, sanitized"
  sanitized=${build}-sanitize
  # Debug, so that warnings fail the build; line tables only (-g1) are enough for the
  # sanitizers' reports to name files and lines, and compile a fifth faster than -g.
  cmake -S . -B "$sanitized" -DSOFTKEY_BUILD_TESTS=ON -DSOFTKEY_BUILD_GUI=ON -DSOFTKEY_BUILD_DRAWING=ON -DSOFTKEY_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1
  cmake --build "$sanitized" -j2
  # Leaks inside the system's font and graphics libraries are theirs; tests/lsan.supp
  # names them so that leaks of our own still fail.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$sanitized" --output-on-failure -j2
fi
