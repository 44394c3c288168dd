#!/usr/bin/env bash
# Remakes docs/page-classic.png and docs/page-modern.png: the handwriting sample as a
# classic page with JPEG pictures and as a modern page with SVG pictures, as headless
# Chromium shows them at twice the pixels of a plain screen. Needs chromium (Debian's
# package, installed by hand: no test needs it) and the pages of ./run.sh in out/.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v chromium >/dev/null || { echo "make_page_pictures.sh: install chromium first" >&2; exit 1; }
[ -e out/handwriting.html ] && [ -e out/modern/handwriting.html ] || ./run.sh >/dev/null
shot() { # page, picture
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=2 \
    --window-size=420,240 --screenshot="$PWD/$2" "file://$PWD/$1" >/dev/null 2>&1
}
shot out/handwriting.html docs/page-classic.png
shot out/modern/handwriting.html docs/page-modern.png
echo "docs/page-classic.png docs/page-modern.png"
