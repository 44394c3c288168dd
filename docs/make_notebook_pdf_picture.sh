#!/usr/bin/env bash
# Remakes docs/notebook-pdf.png: the first PDF page of the notebook of samples/handwriting.ink
# (its heading, typed text, handwriting and page number), drawn by poppler's pdftoppm.
# Needs the drawing library's packages and poppler-utils (scripts/deps.sh lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v pdftoppm >/dev/null || { echo "make_notebook_pdf_picture.sh: install poppler-utils first" >&2; exit 1; }
build=${SOFTKEY_BUILD_DIR:-build}
cmake -S . -B "$build" -DSOFTKEY_BUILD_DRAWING=ON >/dev/null
cmake --build "$build" -j2 --target softkey-notebook >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/ink"
cp -p samples/handwriting.ink "$work/ink/"
"$build/softkey-notebook" -q --layout data/softKB.skb --title "サンプルのノート" --pdf "$work/notebook.pdf" \
  "$work/ink" "$work/site"
pdftoppm -r 60 -png -singlefile -f 1 -l 1 "$work/notebook.pdf" docs/notebook-pdf
echo "docs/notebook-pdf.png"
