#!/usr/bin/env bash
# The Windows build of the command-line converter, made and tested on Debian:
#   1. installs what is missing (the mingw-w64 compiler, nasm, Wine, ...);
#   2. builds libjpeg-turbo for Windows from Debian's own source package of the version
#      the Linux build links, and GoogleTest from Debian's googletest sources;
#   3. cross-builds the core, softkey-convert.exe and their tests (no window: Qt for
#      Windows cannot be had here);
#   4. runs the tests under Wine;
#   5. converts the samples (one in a Japanese folder under a Japanese name, into a
#      folder whose name holds a space) with the Linux and the Windows converter and
#      compares pages and pictures byte for byte;
#   6. packs softkey-windows-x64.zip, unpacks it elsewhere and converts with it again;
# and prints the zip's path last. Everything it makes is in build-windows/ (kept for the
# next run, which only rebuilds what changed) and the zip.
#   SOFTKEY_WINDOWS_BUILD_DIR=DIR scripts/windows.sh   builds in DIR instead
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/deps.sh
# Each step says what it does; the time each one took is listed at the end.
started=$SECONDS
step_name=""
step_started=$SECONDS
timings=()
step() {
  if [ -n "$step_name" ]; then timings+=("$(printf '%4d s  %s' $((SECONDS - step_started)) "$step_name")"); fi
  step_name=$*
  step_started=$SECONDS
  [ -z "$step_name" ] || echo "== $step_name"
}
fail() {
  echo "windows.sh: $*" >&2
  exit 1
}

step "installing what is missing"
softkey_install_deps "${SOFTKEY_CORE_PACKAGES[@]}" "${SOFTKEY_WINDOWS_PACKAGES[@]}"

work=${SOFTKEY_WINDOWS_BUILD_DIR:-build-windows}
mkdir -p "$work"
work=$(cd "$work" && pwd)
toolchain=$root/cmake/mingw-w64-x86_64.cmake
prefix=$work/prefix # the Windows libraries: libjpeg-turbo and GoogleTest
mkdir -p "$prefix"

# libjpeg-turbo: the same version as the Linux build's, so that both write the same bytes.
jpeg_version=$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo)
jpeg_stamp=$prefix/libjpeg-turbo.version
if [ "$(cat "$jpeg_stamp" 2>/dev/null)" != "$jpeg_version" ]; then
  step "fetching Debian's source of libjpeg-turbo $jpeg_version"
  # apt gets a configuration of its own here, with source entries for the Debian archives
  # the machine already uses; the machine's own lists and sources stay as they are.
  apt_dir=$work/apt
  rm -rf "$apt_dir" "$work/src"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$work/src"
  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  signed_by=""
  if [ -r "$keyring" ]; then signed_by="[signed-by=$keyring] "; fi
  LC_ALL=C apt-cache policy | awk -v opt="$signed_by" '
    /^ *[0-9]+ [a-z]+:\/\// { uri = $2; split($3, sc, "/"); suite = sc[1]; comp = sc[2]; next }
    uri != "" && /release / && /o=Debian,/ { print "deb-src " opt uri " " suite " " comp }
    { uri = "" }' | sort -u > "$apt_dir/sources.list"
  [ -s "$apt_dir/sources.list" ] || fail "apt knows no Debian archive to take the source from"
  cat > "$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
EOF
  APT_CONFIG=$apt_dir/apt.conf apt-get update -qq
  (cd "$work/src" && APT_CONFIG=$apt_dir/apt.conf apt-get source -qq --only-source "libjpeg-turbo=$jpeg_version")
  jpeg_src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
  [ -n "$jpeg_src" ] || fail "apt-get source left no libjpeg-turbo folder in $work/src"

  step "building libjpeg-turbo for Windows"
  rm -rf "$work/libjpeg-turbo"
  cmake -S "$jpeg_src" -B "$work/libjpeg-turbo" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON >/dev/null
  cmake --build "$work/libjpeg-turbo" -j2 >/dev/null
  cmake --install "$work/libjpeg-turbo" >/dev/null
  # The picture encoder reaches into the library's module table, as it does on Linux,
  # where Debian installs this header too.
  cp "$jpeg_src/jpegint.h" "$prefix/include/"
  echo "$jpeg_version" > "$jpeg_stamp"
fi

gtest_stamp=$prefix/googletest.version
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
if [ "$(cat "$gtest_stamp" 2>/dev/null)" != "$gtest_version" ]; then
  step "building GoogleTest $gtest_version for Windows"
  rm -rf "$work/googletest"
  cmake -S /usr/src/googletest -B "$work/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF >/dev/null
  cmake --build "$work/googletest" -j2 >/dev/null
  cmake --install "$work/googletest" >/dev/null
  echo "$gtest_version" > "$gtest_stamp"
fi

# Wine: a prefix of our own, no display, no debug chatter, no offers to install .NET or
# a browser engine. One wineserver serves every run and ends with the script.
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine takes the character set of Unix file names and of the console from the locale.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  step "making the Wine prefix"
  # The registry reaches its files when the server stops.
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  [ -f "$WINEPREFIX/system.reg" ] || fail "wineboot made no prefix in $WINEPREFIX"
fi
wineserver -p
# Wine's own background programs start with the first program of a session and inherit
# its output; started here, on /dev/null, they hold no pipe of CMake's or CTest's open.
wine cmd /c exit </dev/null >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT

step "cross-building softkey for Windows"
build=$work/softkey
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$prefix" \
  -DSOFTKEY_BUILD_GUI=OFF -DSOFTKEY_BUILD_DRAWING=OFF -DSOFTKEY_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j2
exe=$build/softkey-convert.exe

step "running the tests under Wine"
ctest --test-dir "$build" --output-on-failure -j2

step "building the Linux converter to compare with"
linux=$work/linux
cmake -S . -B "$linux" -DSOFTKEY_BUILD_GUI=OFF -DSOFTKEY_BUILD_TESTS=OFF >/dev/null
cmake --build "$linux" -j2 --target softkey-convert >/dev/null

# convert_samples DIR COMMAND...: converts the inputs, as paths relative to DIR, with the
# converter COMMAND run in DIR (which gets a copy of data/softKB.skb when it has none),
# into "DIR/out pages"; keeps its lines, messages and exit status beside them.
inputs=$work/compare/inputs
convert_samples() {
  local dir=$1
  shift
  mkdir -p "$dir"
  [ -f "$dir/softKB.skb" ] || cp data/softKB.skb "$dir/"
  rm -rf "$dir/out pages" "$dir/stdout.txt"
  mkdir "$dir/out pages"
  local status=0
  (cd "$dir" && "$@" --output-dir "out pages" ../inputs/*.ink "../inputs/日本語のフォルダ/手書きのメモ.ink" \
    >stdout.txt 2>stderr.txt) || status=$?
  echo "$status" > "$dir/status.txt"
}
# The first and last columns of the converter's lines, with only the page's file name:
# the Windows paths have a drive and backslashes.
summary() {
  tr '\\' / < "$1/stdout.txt" | awk -F'\t' '{ n = split($3, p, "/"); print $1 "\t" p[n] }'
}
compare_with_linux() {
  local dir=$1
  cmp "$work/compare/linux/status.txt" "$dir/status.txt" || fail "the exit status differs in $dir"
  [ "$(summary "$work/compare/linux")" = "$(summary "$dir")" ] || fail "the converter's lines differ in $dir"
  cmp "$work/compare/linux/stderr.txt" "$dir/stderr.txt" || fail "the messages differ in $dir"
  diff -r "$work/compare/linux/out pages" "$dir/out pages" || fail "pages or pictures differ in $dir"
  echo "identical: $(find "$dir/out pages" -type f | wc -l) files in $dir/out pages"
}

step "converting the samples on Linux and under Wine"
rm -rf "$work/compare"
mkdir -p "$inputs/日本語のフォルダ"
cp samples/*.ink "$inputs/"
cp samples/handwriting.ink "$inputs/日本語のフォルダ/手書きのメモ.ink"
# Not an ink file: a message on stderr and exit status 1, the same on both.
echo "not ink" > "$inputs/zz-not-ink.ink"
convert_samples "$work/compare/linux" "$linux/softkey-convert"
convert_samples "$work/compare/windows" wine "$exe"
[ "$(grep -c '^変換済み' "$work/compare/linux/stdout.txt")" = 5 ] ||
  fail "the Linux converter did not convert the five samples: $(cat "$work/compare/linux/stderr.txt")"
compare_with_linux "$work/compare/windows"
[ -f "$work/compare/windows/out pages/手書きのメモ.files/手書きのメモ.1.JPG" ] ||
  fail "the picture of the Japanese sample is missing"

step "checking that a console shows the messages as text"
# script(1) gives Wine a terminal, which it turns into a Windows console; given a key
# layout that is not there, the converter says so, in Japanese.
console=$(cd "$work/compare" && script -qec "wine '$exe' --layout missing.skb missing.ink" /dev/null </dev/null 2>&1 || true)
case "$console" in
*"softkey-convert: missing.skb: ソフトＫＢ定義ファイルがオープンできません"*) printf '%s' "$console" | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | tr -d '\r' ;;
*) fail "the console showed no readable message: $(printf '%s' "$console" | od -c | head -n 5)" ;;
esac

step "packing softkey-windows-x64.zip"
# Only Windows' own DLLs may be needed: the C++ runtime is linked in.
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | sort -u)
echo "softkey-convert.exe imports: $(echo $imports)"
for dll in $imports; do
  case "${dll^^}" in
  KERNEL32.DLL | MSVCRT.DLL | USER32.DLL | SHELL32.DLL | ADVAPI32.DLL | API-MS-WIN-*) ;;
  *) fail "softkey-convert.exe needs $dll, which the zip does not hold" ;;
  esac
done
stage=$work/package/softkey-windows-x64
rm -rf "$work/package"
mkdir -p "$stage"
x86_64-w64-mingw32-strip -o "$stage/softkey-convert.exe" "$exe"
cp data/* "$stage/"
# Notepad and the console read it best with Windows line ends and a byte-order mark.
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' scripts/windows-README.txt; } > "$stage/README.txt"
sed 's/$/\r/' LICENSE > "$stage/LICENSE.txt"
zip_path=$root/softkey-windows-x64.zip
rm -f "$zip_path"
(cd "$work/package" && TZ=UTC zip -q -r -X "$zip_path" softkey-windows-x64)

step "converting with the unpacked zip, run in its own folder"
unpacked="$work/unpacked/展開 先"
rm -rf "$work/unpacked"
mkdir -p "$unpacked"
unzip -q "$zip_path" -d "$unpacked"
cp -r "$inputs" "$unpacked/inputs"
# The zip's own softKB.skb is the layout the Linux run used.
cmp data/softKB.skb "$unpacked/softkey-windows-x64/softKB.skb"
convert_samples "$unpacked/softkey-windows-x64" wine softkey-convert.exe
compare_with_linux "$unpacked/softkey-windows-x64"

step ""
echo "== the steps took:"
printf '%s\n' "${timings[@]}"
printf '%4d s  in all\n' $((SECONDS - started))
echo "The converter for Windows, tested:"
echo "$zip_path"
