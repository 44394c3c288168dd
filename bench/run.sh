#!/usr/bin/env bash
# Builds in Release and prints the performance figures: the corpus conversion against
# the libjpeg yardstick, the PNG and SVG pictures against the JPEG ones, the whole-sheet
# picture, and the converter's peak memory.
#   bench/run.sh [PAGES]     (PAGES defaults to 300)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
softkey_install_deps "${SOFTKEY_CORE_PACKAGES[@]}" time
pages=${1:-300}
build=${SOFTKEY_BENCH_BUILD_DIR:-build-release}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSOFTKEY_BUILD_GUI=OFF -DSOFTKEY_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target softkey-bench softkey-make-corpus softkey-convert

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
awk -v few="$few_kb" -v many="$last_kb" 'BEGIN {
  ratio = many / few
  printf "  3000 files / 30 files: %.2fx (at most 1.20x)\n", ratio
  exit ratio > 1.2 }'
