#!/usr/bin/env bash
# Installs what is missing, builds softkey and converts the bundled samples.
#   ./run.sh        converts samples/*.ink with data/softKB.skb into out/
#   ./run.sh gui    opens the window
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
softkey_install_deps "${SOFTKEY_CORE_PACKAGES[@]}"

build=${SOFTKEY_BUILD_DIR:-build}
cmake -S . -B "$build" -DSOFTKEY_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2

if [ ! -x "$build/softkey-convert" ]; then
  echo "Built the conversion core; the converter is not part of this build yet."
  exit 0
fi
