#!/usr/bin/env bash
# Installs what is missing, builds softkey and converts the bundled samples.
#   ./run.sh        converts samples/*.ink with data/softKB.skb into out/
#   ./run.sh gui    opens the window in work/ (made from data/ when missing)
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
mode=${1:-convert}
case "$mode" in
  convert) softkey_install_deps "${SOFTKEY_CORE_PACKAGES[@]}" ;;
  gui) softkey_install_deps "${SOFTKEY_CORE_PACKAGES[@]}" "${SOFTKEY_GUI_PACKAGES[@]}" ;;
  *) echo "usage: ./run.sh [gui]" >&2; exit 2 ;;
esac

build=${SOFTKEY_BUILD_DIR:-build}
if [ "$mode" = gui ]; then
  cmake -S . -B "$build" -DSOFTKEY_BUILD_GUI=ON >/dev/null
  cmake --build "$build" -j2 --target softkey
else
  cmake -S . -B "$build" >/dev/null
  cmake --build "$build" -j2 --target softkey-convert
fi

if [ "$mode" = convert ]; then
  # A fresh copy of the bundled layout, so that edits made in the window do not change the samples.
  rm -rf out
  mkdir -p out
  cp data/softKB.skb out/
  status=0
  (cd out && "../$build/softkey-convert" ../samples/*.ink) | cut -f3 > out/pages.txt || status=$?
  echo "Converted the samples; open these pages in a browser:"
  sed 's/^/  /' out/pages.txt
  exit $status
fi
