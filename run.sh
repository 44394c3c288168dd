#!/usr/bin/env bash
# Installs what is missing, builds softkey and converts the bundled samples.
#   ./run.sh        converts samples/*.ink with data/softKB.skb into out/, with an
#                   overlay of what was read beside each page, writes them again as
#                   modern pages with SVG pictures into out/modern/, keeps them as a
#                   notebook with a searchable index in out/notebook/ (and as one PDF,
#                   out/notebook.pdf, and Markdown notes, out/notes/), and prints the
#                   key sheet of that layout as out/sheet.pdf
#   ./run.sh gui    opens the window in work/ (its files copied from data/ when missing)
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
mode=${1:-convert}
build=${SOFTKEY_BUILD_DIR:-build}

case "$mode" in
convert)
  softkey_install_deps "${SOFTKEY_CORE_PACKAGES[@]}" "${SOFTKEY_DRAWING_PACKAGES[@]}"
  cmake -S . -B "$build" -DSOFTKEY_BUILD_DRAWING=ON >/dev/null
  cmake --build "$build" -j2 --target softkey-convert softkey-sheet softkey-notebook
  # A fresh copy of the bundled layout, so that edits made in the window do not change the samples.
  rm -rf out
  mkdir -p out
  cp data/softKB.skb out/
  status=0
  (cd out && "../$build/softkey-convert" --overlay ../samples/*.ink) > out/converted.txt || status=$?
  mkdir -p out/modern
  (cd out && "../$build/softkey-convert" --output-dir modern --page-style modern --pictures svg ../samples/*.ink) \
    > out/modern/converted.txt || status=$?
  (cd out && "../$build/softkey-notebook" -q --title "サンプルのノート" --pdf notebook.pdf --markdown notes ../samples \
    notebook) || status=$?
  (cd out && "../$build/softkey-sheet" --output sheet.pdf) || status=$?
  echo "Converted the samples with data/softKB.skb; open these pages in a browser:"
  cut -f3 out/converted.txt | sed 's/^/  /'
  echo "The same as modern pages (UTF-8 HTML5, SVG pictures):"
  cut -f3 out/modern/converted.txt | sed 's/^/  /'
  echo "The samples as a notebook, with a search box, for phones and dark mode:"
  echo "  $PWD/out/notebook/index.html"
  echo "The same notebook as one PDF and as Markdown notes:"
  echo "  $PWD/out/notebook.pdf"
  echo "  $PWD/out/notes/index.md"
  echo "What each page was read as: out/*.overlay.png"
  echo "The key sheet to print at 100 % (actual size): out/sheet.pdf"
  exit $status
  ;;
gui)
  softkey_install_deps "${SOFTKEY_CORE_PACKAGES[@]}" "${SOFTKEY_DRAWING_PACKAGES[@]}" "${SOFTKEY_GUI_PACKAGES[@]}"
  cmake -S . -B "$build" -DSOFTKEY_BUILD_GUI=ON >/dev/null
  cmake --build "$build" -j2 --target softkey
  # The window reads and writes its files in its working folder; the tracked ones in
  # data/ are only ever copied.
  mkdir -p work
  for f in softKB.skb keydef.skb skin.bmp skinsetup.bmp help.html; do
    [ -e "work/$f" ] || cp "data/$f" "work/$f"
  done
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: set DISPLAY (or run under xvfb-run) to see the window." >&2
  fi
  cd work
  exec "../$build/softkey"
  ;;
*)
  echo "usage: ./run.sh [gui]" >&2
  exit 2
  ;;
esac
