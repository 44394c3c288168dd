#!/usr/bin/env bash
# Builds in Release and prints the performance figures: the corpus conversion against
# the libjpeg yardstick, the PNG and SVG pictures against the JPEG ones, the whole-sheet
# picture, the converter's peak memory, and the notebook (its site and its PDF).
#   bench/run.sh [PAGES]     (PAGES defaults to 300)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
softkey_install_deps "${SOFTKEY_CORE_PACKAGES[@]}" "${SOFTKEY_DRAWING_PACKAGES[@]}" time
pages=${1:-300}
build=${SOFTKEY_BENCH_BUILD_DIR:-build-release}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSOFTKEY_BUILD_GUI=OFF -DSOFTKEY_BUILD_TESTS=OFF \
  -DSOFTKEY_BUILD_DRAWING=ON >/dev/null
cmake --build "$build" -j2 --target softkey-bench softkey-make-corpus softkey-convert softkey-notebook

"$build/softkey-bench" --pages "$pages" --whole-sheet

# Peak memory of the command-line converter: the whole sheet at divisor 1, and runs of
# 30, of all the pages and of 3000 files. The converter lets each page go once written,
# so its memory must not grow with the number of files: the 3000-file run may peak at
# most 1.2 times as high as the 30-file run.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/softkey-make-corpus" data/softKB.skb "$work/in" "$pages" >/dev/null
peak() { # label, layout, options and files...
  local label=$1 layout=$2; shift 2
  rm -rf "$work/run" && mkdir -p "$work/run/out" && cp "$layout" "$work/run/softKB.skb"
  local kb seconds
  (cd "$work/run" && /usr/bin/time -f '%M %e' -o ../time.txt "$OLDPWD/$build/softkey-convert" \
     --output-dir out "$@" >/dev/null)
  read -r kb seconds < "$work/time.txt"
  last_kb=$kb
  awk -v label="$label" -v kb="$kb" -v s="$seconds" 'BEGIN { printf "  %-34s peak %6.1f MiB  %6.2f s\n", label, kb / 1024, s }'
}
sed 's/^"\(-\{0,1\}[0-9]*\)","\(-\{0,1\}[0-9]*\)","\([0-9]*\)","\([0-9]*\)","\([0-9]*\)","\([0-9]*\)","[0-9]*"/"\1","\2","\3","\4","\5","\6","1"/' \
  data/softKB.skb > "$work/divisor1.skb"
echo "== softkey-convert peak resident memory"
peak "whole sheet at divisor 1" "$work/divisor1.skb" "$work/in/whole-sheet.ink"
peak "the same, PNG picture" "$work/divisor1.skb" --pictures png "$work/in/whole-sheet.ink"
peak "the same, SVG picture, modern page" "$work/divisor1.skb" --pictures svg --page-style modern \
  "$work/in/whole-sheet.ink"
peak "30 pages" data/softKB.skb $(ls "$work"/in/page*.ink | head -n 30)
peak "$pages pages" data/softKB.skb "$work"/in/page*.ink
"$build/softkey-make-corpus" data/softKB.skb "$work/many" 3000 >/dev/null
peak "30 files (of the 3000-file corpus)" data/softKB.skb $(ls "$work"/many/page*.ink | head -n 30)
few_kb=$last_kb
peak "3000 files" data/softKB.skb "$work"/many/page*.ink
# A failure here ends the script once the figures below are printed too.
memory_grew=0
awk -v few="$few_kb" -v many="$last_kb" 'BEGIN {
  ratio = many / few
  printf "  3000 files / 30 files: %.2fx (at most 1.20x)\n", ratio
  exit ratio > 1.2 }' || memory_grew=1

# The notebook on the same generated pages as softkey-convert with modern pages and SVG
# pictures: its first build, its Markdown notes, a run with nothing changed, a run with one
# changed file, the PDF of its pages, and under --watch the time from a new file's close to
# the index listing it (median of 20). Ratios only: the times vary with the machine and
# nothing fails on them; the peak memory must stay flat (the 1000-page build, notes and PDF
# at most 1.2x the 100-page ones), as the converter's.
nb_pages=${SOFTKEY_NOTEBOOK_PAGES:-1000}
echo "== softkey-notebook on $nb_pages pages"
"$build/softkey-make-corpus" data/softKB.skb "$work/nb" "$nb_pages" >/dev/null
rm -f "$work/nb/whole-sheet.ink" # a single giant picture, not a page of a notebook
nb_files=($(ls "$work"/nb/*.ink))
timed() { # command...: sets last_s to its wall time in seconds, last_kb to its peak memory in KiB
  /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>&1 || true
  read -r last_s last_kb < "$work/time.txt"
}
sync # what the corpus wrote is not flushed during the timed runs
timed "$build/softkey-convert" -q -o "$work/converted" --layout data/softKB.skb --page-style modern --pictures svg \
  "${nb_files[@]}"
convert_s=$last_s
timed "$build/softkey-notebook" -q --layout data/softKB.skb "$work/nb" "$work/site"
first_s=$last_s first_kb=$last_kb
# The Markdown notes of the same pages (the site itself up to date: that run finds nothing to do).
timed "$build/softkey-notebook" -q --layout data/softKB.skb --markdown "$work/notes" "$work/nb" "$work/site"
markdown_s=$last_s markdown_kb=$last_kb
# The re-runs take a few tens of milliseconds, near the timer's step: the median of 7.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
again_s=$(for i in $(seq 1 7); do
  timed "$build/softkey-notebook" -q --layout data/softKB.skb "$work/nb" "$work/site"
  echo "$last_s"
done | median)
one_s=$(for i in $(seq 1 7); do
  cp "${nb_files[$i]}" "${nb_files[0]}"
  timed "$build/softkey-notebook" -q --layout data/softKB.skb "$work/nb" "$work/site"
  echo "$last_s"
done | median)
# Peak memory against a tenth of the pages.
mkdir -p "$work/nb-tenth"
cp "${nb_files[@]:0:$((nb_pages / 10))}" "$work/nb-tenth"
timed "$build/softkey-notebook" -q --layout data/softKB.skb "$work/nb-tenth" "$work/site-tenth"
tenth_kb=$last_kb
timed "$build/softkey-notebook" -q --layout data/softKB.skb --markdown "$work/notes-tenth" "$work/nb-tenth" \
  "$work/site-tenth"
markdown_tenth_kb=$last_kb
# The PDF of the pages, the sites up to date (those runs find nothing else to do), against
# the first build; its peak memory against the PDF of the tenth.
timed "$build/softkey-notebook" -q --layout data/softKB.skb --pdf "$work/notebook.pdf" "$work/nb" "$work/site"
pdf_s=$last_s pdf_kb=$last_kb
[ -s "$work/notebook.pdf" ] || echo "  (softkey-notebook wrote no PDF: its figures below say nothing)"
timed "$build/softkey-notebook" -q --layout data/softKB.skb --pdf "$work/tenth.pdf" "$work/nb-tenth" "$work/site-tenth"
pdf_tenth_kb=$last_kb
awk -v c="$convert_s" -v f="$first_s" -v a="$again_s" -v o="$one_s" -v kb="$first_kb" -v tkb="$tenth_kb" \
  -v n="$nb_pages" -v m="$markdown_s" -v mkb="$markdown_kb" -v mtkb="$markdown_tenth_kb" \
  -v p="$pdf_s" -v pkb="$pdf_kb" -v ptkb="$pdf_tenth_kb" 'BEGIN {
  printf "  softkey-convert, modern pages, SVG      %6.2f s\n", c
  printf "  first build                             %6.2f s   %.2fx softkey-convert (at most 1.3x)\n", f, f / c
  printf "  again, nothing changed                  %6.3f s   %.1f %% of the first build (at most 5 %%)\n", a, 100 * a / f
  printf "  again, one file changed                 %6.3f s   %.1f %% of the first build (at most 10 %%)\n", o, 100 * o / f
  printf "  peak memory: %d pages %.1f MiB, %d pages %.1f MiB: %.2fx (at most 1.2x)\n", n, kb / 1024, n / 10, tkb / 1024, kb / tkb
  printf "  Markdown notes                          %6.2f s   %.2fx the first build (at most 1x)\n", m, m / f
  printf "  Markdown peak memory: %d pages %.1f MiB, %d pages %.1f MiB: %.2fx (at most 1.2x)\n", n, mkb / 1024, n / 10, mtkb / 1024, mkb / mtkb
  printf "  PDF of %d pages                       %6.2f s   %.2fx the site'"'"'s first build (at most 2x)\n", n, p, p / f
  printf "  PDF peak memory: %d pages %.1f MiB, %d pages %.1f MiB: %.2fx (at most 1.2x)\n", n, pkb / 1024, n / 10, ptkb / 1024, pkb / ptkb
}'
awk -v kb="$first_kb" -v tkb="$tenth_kb" 'BEGIN { exit kb / tkb > 1.2 }' || memory_grew=1
awk -v kb="$markdown_kb" -v tkb="$markdown_tenth_kb" 'BEGIN { exit kb / tkb > 1.2 }' || memory_grew=1
awk -v kb="$pdf_kb" -v tkb="$pdf_tenth_kb" 'BEGIN { exit kb / tkb > 1.2 }' || memory_grew=1

# --watch: a new file written (and closed) into the folder, then the time until the
# index lists it.
"$build/softkey-notebook" -q --watch --layout data/softKB.skb "$work/nb" "$work/site" &
watcher=$!
sleep 2
for i in $(seq 1 20); do
  start=$(date +%s%N)
  cat "${nb_files[2]}" > "$work/nb/new$i.ink"
  until grep -q "new$i.ink.html" "$work/site/index.html" 2>/dev/null; do sleep 0.005; done
  echo $(( ($(date +%s%N) - start) / 1000000 ))
done | sort -n | awk '{ v[NR] = $1 } END {
  printf "  --watch, new file to index: median %d ms, slowest %d ms (at most 1000 ms)\n", v[int((NR + 1) / 2)], v[NR] }'
kill -INT "$watcher"
wait "$watcher"
exit $memory_grew
