#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
softkey_install_deps "${SOFTKEY_CORE_PACKAGES[@]}" "${SOFTKEY_GUI_PACKAGES[@]}"

build=${SOFTKEY_BUILD_DIR:-build}
cmake -S . -B "$build" -DSOFTKEY_BUILD_TESTS=ON -DSOFTKEY_BUILD_GUI=ON
cmake --build "$build" -j2
ctest --test-dir "$build" --output-on-failure -j2
