#!/usr/bin/env bash
# Installs clang's fuzzing tools when missing, builds the fuzzers and runs each one in turn.
#   fuzz/run.sh [SECONDS]    each target runs SECONDS (default 60), one at a time
# Works in build-fuzz/ at the top of the repository: the corpus grows in
# build-fuzz/work/NAME/ (seeded from fuzz/corpus/NAME/, which is never written), logs go
# to build-fuzz/logs/ and anything found to build-fuzz/findings/NAME/. Exits 1 when a
# target crashed, leaked, ran out of time or memory on an input, or could not be run.
set -euo pipefail

seconds=${1:-60}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: fuzz/run.sh [SECONDS]" >&2
  exit 2
fi

fuzz_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$fuzz_dir")
build=${SOFTKEY_FUZZ_BUILD_DIR:-$root/build-fuzz}
. "$root/scripts/deps.sh"

# clang's runtimes (libFuzzer and the sanitizers) come in a package named after its
# major version, which is known only once clang is there; llvm brings the symbolizer
# that turns the sanitizers' stacks into file and line.
# The picture target writes PNG with libpng; the overlay and sheet targets draw with
# cairo and pango, found through pkg-config, in the Japanese font of the labels.
softkey_install_deps cmake make clang llvm pkg-config libjpeg62-turbo-dev libpng-dev nettle-dev "${SOFTKEY_DRAWING_PACKAGES[@]}"
clang_major=$(clang++ -dumpversion | cut -d. -f1)
softkey_install_deps "libclang-rt-${clang_major}-dev"

configure() {
  cmake -S "$fuzz_dir" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSOFTKEY_FUZZ_ENGINE=ON -DSOFTKEY_BUILD_TESTS=OFF -DSOFTKEY_PNG=ON -DSOFTKEY_BUILD_DRAWING=ON >/dev/null
}
# A folder left by another compiler or generator cannot be reconfigured; start it anew.
if ! configure; then
  rm -rf "$build"
  configure
fi

# SOFTKEY_FUZZ_TARGETS picks some of them, e.g. "convert ink_parser".
read -r -a targets <<< "${SOFTKEY_FUZZ_TARGETS:-ink_parser key_layout key_flags convert page_options picture manifest overlay sheet}"
# The dictionaries of each target, joined into one file for libFuzzer; none for a target
# whose input has no words.
declare -A dictionaries=(
  [ink_parser]="ink.dict"
  [convert]="ink.dict"
  [key_layout]="layout.dict"
  [key_flags]="flags.dict"
  [page_options]="page_options.dict"
  [manifest]="manifest.dict"
  [overlay]="layout.dict ink.dict overlay.dict"
  [sheet]="layout.dict sheet.dict"
)
# Seconds an input may take before it counts as a hang (the manifest target's inputs take
# milliseconds, but a run at nice 19 beside a build was once held 11 s). The drawing targets draw whole
# pages (an overlay up to 3000 pixels square, a sheet three times), which a machine busy
# with other work, at nice 19, can stretch far beyond their second or so.
declare -A timeouts=(
  [manifest]=60
  [overlay]=120
  [sheet]=120
)
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

# The stacks in the logs name files and lines only with a symbolizer.
symbolizer=$(command -v llvm-symbolizer || command -v "llvm-symbolizer-${clang_major}" || true)
if [ -n "$symbolizer" ]; then
  export ASAN_SYMBOLIZER_PATH=$symbolizer
fi
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# The font caches of fontconfig and cairo live until the process ends: theirs, not leaks
# of ours (the same list the sanitized tests use).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
# A warning of glib, pango or cairo (text that is not UTF-8, a surface used wrongly) is a
# fault of the caller: it stops the run like a crash.
export G_DEBUG=${G_DEBUG:-fatal-warnings}

mkdir -p "$build/logs"
status=0
summary=()
for target in "${targets[@]}"; do
  work=$build/work/$target
  findings=$build/findings/$target
  log=$build/logs/$target.log
  mkdir -p "$work" "$findings" "$build/dictionaries"
  for seed in "$fuzz_dir/corpus/$target"/*; do
    [ -e "$work/${seed##*/}" ] || cp "$seed" "$work/"
  done
  dict=()
  if [ -n "${dictionaries[$target]:-}" ]; then
    for file in ${dictionaries[$target]}; do
      cat "$fuzz_dir/dictionaries/$file"
    done >"$build/dictionaries/$target.dict"
    dict=(-dict="$build/dictionaries/$target.dict")
  fi
  echo "== fuzz_$target: ${seconds}s (log: ${log#"$root/"})"
  rc=0
  "$build/fuzz_$target" "$work" "${dict[@]}" \
    -max_total_time="$seconds" -timeout="${timeouts[$target]:-10}" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$log" 2>&1 || rc=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ "$rc" -eq 0 ]; then
    result="nothing found"
  else
    status=1
    artifact=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    result="FOUND a problem (exit $rc)${artifact:+: ${artifact#"$root/"}}"
    grep -m 1 -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|invariant broken|ALARM|out-of-memory' "$log" || true
  fi
  summary+=("$(printf '%-12s %12s executions  %s' "$target" "${executions:-?}" "$result")")
done

echo
echo "== summary"
printf '%s\n' "${summary[@]}"
exit $status
