#!/usr/bin/env bash
# Writes what the command-line programs of a build make of a fixed set of inputs into one
# folder: pages, pictures and overlays of softkey-convert in every form, the notebook's site,
# notes and PDF (a first run, then one after changes), key sheets, and each run's stdout,
# stderr and exit status. Two builds whose folders are equal (diff -r) behave alike; the
# tool for a change meant to keep every output byte for byte.
#   scripts/outputs.sh BUILD_DIR OUTPUT_DIR
# BUILD_DIR holds softkey-convert, softkey-notebook, softkey-sheet and softkey-make-corpus
# (a build with drawing). The run does not depend on the time of day: file times are set,
# and the PDF's creation date is taken out.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR OUTPUT_DIR" >&2; exit 2; }
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
rm -rf "$2"
mkdir -p "$2"
out=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config TZ=Asia/Tokyo LC_ALL=C.UTF-8

# Runs a program in $work/run and keeps its stdout, stderr and status under $out/NAME.
run() { # NAME program args...
  local name=$1; shift
  local status=0
  (cd "$work/run" && "$@" >"$out/$name.out" 2>"$out/$name.err") || status=$?
  echo "$status" >"$out/$name.status"
}
# The PDF's creation date is the time of the run: written as zeros.
strip_pdf_dates() {
  for pdf in "$@"; do
    [ -f "$pdf" ] && LC_ALL=C sed -i -E 's#/CreationDate \((D:)?[0-9]{14}#/CreationDate (00000000000000#' "$pdf"
  done
  return 0
}

# The inputs: the samples, a generated corpus, files that are no ink file, names with
# blanks and Japanese in folders.
mkdir -p "$work/run" "$work/ink/月曜 memo/deep" "$work/ink/sub"
cp "$src/data/softKB.skb" "$src/data/keydef.skb" "$work/run/"
"$build/softkey-make-corpus" "$src/data/softKB.skb" "$work/corpus" 40 >/dev/null
for sample in typing handwriting reuse corners; do cp "$src/samples/$sample.ink" "$work/ink/"; done
cp "$work/corpus/page001.ink" "$work/ink/月曜 memo/手書き 1.ink"
cp "$work/corpus/page002.ink" "$work/ink/月曜 memo/deep/b.mon.ink"
for i in 03 04 05 06 07 08 09 10 11 12; do cp "$work/corpus/page0$i.ink" "$work/ink/sub/p$i.ink"; done
cp "$work/corpus/whole-sheet.ink" "$work/ink/whole-sheet.ink"
printf 'not an ink file' >"$work/ink/bad.ink"
head -c 300 "$work/corpus/page013.ink" >"$work/ink/cut.ink"
stamp=1704096000 # 2024-01-01, then a file every 9 hours 17 minutes
find "$work/ink" -type f | sort | while read -r f; do
  touch -d "@$stamp" "$f"
  stamp=$((stamp + 33420))
done
mapfile -t inks < <(cd "$work/ink" && find . -type f -name '*.ink' | sort)
abs_inks=("${inks[@]/#./$work/ink}")
corpus=("$work"/corpus/page*.ink)

# softkey-convert in each form.
for form in "jpeg classic" "png classic" "svg classic" "jpeg modern" "svg modern" "png modern"; do
  set -- $form
  name=convert-$1-$2
  run "$name" "$build/softkey-convert" -o "$out/$name" --pictures "$1" --page-style "$2" --overlay \
    "${abs_inks[@]}" "${corpus[@]:0:12}"
done
run convert-again "$build/softkey-convert" -o "$out/convert-jpeg-classic" "${abs_inks[@]:0:3}"
run convert-overwrite "$build/softkey-convert" -o "$out/convert-jpeg-classic" --overwrite --pictures png \
  "${abs_inks[@]:0:3}"
run convert-usage "$build/softkey-convert" --pictures gif x.ink
run convert-help "$build/softkey-convert" --help
run convert-missing "$build/softkey-convert" -o "$out/convert-missing" "$work/nothing.ink"

# The notebook: site, notes and PDF, a run with nothing changed, then changes.
run notebook-first "$build/softkey-notebook" --title "ノート" --markdown "$out/notes" --pdf "$out/notebook.pdf" \
  "$work/ink" "$out/site"
run notebook-png "$build/softkey-notebook" --pictures png --markdown "$out/notes-png" --pdf "$out/letter.pdf" \
  --paper letter "$work/ink" "$out/site-png"
run notebook-same "$build/softkey-notebook" --title "ノート" --markdown "$out/notes" "$work/ink" "$out/site"
rm "$work/ink/sub/p05.ink"
cp "$work/corpus/page020.ink" "$work/ink/sub/p06.ink"
touch -t 202402020202 "$work/ink/sub/p06.ink"
cp "$work/corpus/page021.ink" "$work/ink/sub/new.ink"
touch -t 202403030303 "$work/ink/sub/new.ink"
echo "edited" >>"$out/site/sub/p07.ink.html"
run notebook-changes "$build/softkey-notebook" --title "ノート" --markdown "$out/notes" --pdf "$out/notebook2.pdf" \
  "$work/ink" "$out/site"
run notebook-retitled "$build/softkey-notebook" --title "別の題" "$work/ink" "$out/site"
run notebook-usage "$build/softkey-notebook" --paper b5 "$work/ink" "$out/x"
run notebook-help "$build/softkey-notebook" --help
strip_pdf_dates "$out"/*.pdf

# Key sheets.
for paper in a4 letter; do
  for ext in pdf svg png; do
    run "sheet-$paper-$ext" "$build/softkey-sheet" --paper "$paper" --output "$out/sheet-$paper.$ext"
  done
done
strip_pdf_dates "$out"/sheet-*.pdf
run sheet-usage "$build/softkey-sheet" --paper b5 --output x.pdf

# Messages name absolute paths of the scratch folder: write them as WORK and OUT.
find "$out" -maxdepth 1 -name '*.out' -o -maxdepth 1 -name '*.err' | while read -r f; do
  sed -i "s#$work#WORK#g; s#$out#OUT#g" "$f"
done
# The manifests record the time of the files they wrote only through the ink files' times.
echo "outputs in $out"
