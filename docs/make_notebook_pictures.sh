#!/usr/bin/env bash
# Remakes docs/notebook-index.png, docs/notebook-index-dark.png, docs/notebook-page.png and
# docs/notebook-page-dark.png: the samples' notebook of ./run.sh (out/notebook/) as
# headless Chromium shows it at a phone's width of 390 CSS pixels, light and dark.
# Needs chromium (scripts/deps.sh lists it with the check packages).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v chromium >/dev/null || { echo "make_notebook_pictures.sh: install chromium first" >&2; exit 1; }
[ -e out/notebook/index.html ] || ./run.sh >/dev/null
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
shot() { # page, picture, height, more options
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$profile" \
    --window-size=390,"$3" ${4:-} --screenshot="$PWD/$2" "file://$PWD/$1" >/dev/null 2>&1
}
shot out/notebook/index.html docs/notebook-index.png 560
shot out/notebook/index.html docs/notebook-index-dark.png 560 --force-dark-mode
shot out/notebook/handwriting.ink.html docs/notebook-page.png 300
shot out/notebook/handwriting.ink.html docs/notebook-page-dark.png 300 --force-dark-mode
echo "docs/notebook-index.png docs/notebook-index-dark.png docs/notebook-page.png docs/notebook-page-dark.png"
