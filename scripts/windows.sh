#!/usr/bin/env bash
# The Windows build of the window and the command-line converter, made and tested on
# Debian:
#   1. installs what is missing (the mingw-w64 compiler, nasm, Wine, Xvfb, ...);
#   2. builds libjpeg-turbo, zlib and libpng for Windows from Debian's own source packages
#      of the versions the Linux build links, and GoogleTest from Debian's sources;
#   3. gets a static Qt for Windows, built once from Debian's source and then kept in a
#      cache folder (scripts/windows-qt.sh);
#   4. cross-builds the core, softkey.exe, softkey-convert.exe and their tests;
#   5. runs the tests under Wine, the window's on a virtual X display;
#   6. converts the samples (one in a Japanese folder under a Japanese name, into a
#      folder whose name holds a space) with the Linux and the Windows converter, as
#      JPEG and as PNG pictures, and compares pages and pictures byte for byte;
#   7. packs softkey-windows-x64.zip with the source archive of this tree
#      (scripts/windows-zip.sh), unpacks it elsewhere, converts with it again, checks
#      that its source archive unpacks to this tree and converts a sample with its
#      window (scripts/windows-smoke.sh);
# and prints the zip's path last. Everything it makes is in build-windows/ (kept for the
# next run, which only rebuilds what changed) and the zip.
#   SOFTKEY_WINDOWS_BUILD_DIR=DIR scripts/windows.sh   builds in DIR instead
#   SOFTKEY_WINDOWS_QT=DIR scripts/windows.sh          links the Qt for Windows installed in
#     DIR instead of the one scripts/windows-qt.sh builds: a static Qt of the version of the
#     host's qt6-base-dev (whose moc, rcc and uic the build uses) with Core, Gui, Widgets and
#     Test, and in DIR/licenses/Qt its licence texts and a SOURCE that says what it is built
#     from, which the zip carries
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
softkey_install_deps "${SOFTKEY_CORE_PACKAGES[@]}" "${SOFTKEY_WINDOWS_PACKAGES[@]}" \
  "${SOFTKEY_DESKTOP_TEST_PACKAGES[@]}"

work=${SOFTKEY_WINDOWS_BUILD_DIR:-build-windows}
mkdir -p "$work"
work=$(cd "$work" && pwd)
toolchain=$root/cmake/mingw-w64-x86_64.cmake
prefix=$work/prefix # the Windows libraries but Qt: libjpeg-turbo, zlib, libpng, GoogleTest
mkdir -p "$prefix"

# The picture libraries: Debian's own source packages of the versions the Linux build
# links, so that both write the same bytes. apt gets a configuration of its own for them
# (scripts/debian-source.sh).
. scripts/debian-source.sh
fetch_source() { # PACKAGE VERSION: prints the unpacked folder
  rm -rf "$work/src/$1"
  softkey_debian_source "$work/apt" "$work/src/$1" "$1" "$2"
}
# keep_licence NAME SOURCE_FOLDER FILE...: the licence files of a library linked into the
# programs, with the Debian source package they were built from, for the zip.
keep_licence() {
  local name=$1 src=$2
  shift 2
  mkdir -p "$prefix/licenses/$name"
  for file in "$@"; do cp "$src/$file" "$prefix/licenses/$name/"; done
  echo "Debian source package $(dpkg-parsechangelog -l "$src/debian/changelog" -S Source)" \
    "$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)" > "$prefix/licenses/$name/SOURCE"
}

# windows_library NAME VERSION SOURCE BUILD_FUNCTION: builds the library NAME for Windows
# into $prefix unless its stamp, $prefix/NAME.version, says VERSION is there already.
# SOURCE is a folder, or debian:PACKAGE for Debian's source package PACKAGE of VERSION,
# fetched anew. BUILD_FUNCTION builds and installs it, given the source folder and an
# empty build folder ($work/NAME); the stamp is written only once it has returned.
windows_library() {
  local name=$1 version=$2 src=$3 build_function=$4
  local stamp=$prefix/$name.version
  [ "$(cat "$stamp" 2>/dev/null)" != "$version" ] || return 0
  if [[ $src == debian:* ]]; then
    step "building $name $version for Windows from Debian's source"
    src=$(fetch_source "${src#debian:}" "$version") || fail "could not fetch the source of $name"
  else
    step "building $name $version for Windows"
  fi
  rm -rf "${work:?}/$name"
  mkdir -p "$work/$name"
  "$build_function" "$src" "$work/$name"
  echo "$version" > "$stamp"
}
# cmake_library SOURCE BUILD TARGET OPTION...: a CMake project configured for Windows in
# Release, TARGET built and the project installed into $prefix.
cmake_library() {
  local src=$1 build=$2 target=$3
  shift 3
  cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$build" -j2 --target "$target" >/dev/null
  cmake --install "$build" >/dev/null
}

build_libjpeg_turbo() { # SOURCE BUILD
  cmake_library "$1" "$2" all -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON
  # The picture encoder reaches into the library's module table, as it does on Linux,
  # where Debian installs this header too.
  cp "$1/jpegint.h" "$prefix/include/"
  keep_licence libjpeg-turbo "$1" LICENSE.md README.ijg
}
# zlib, which libpng compresses with: a static library only, so that the programs need
# no DLL for it. It builds in its source folder.
build_zlib() { # SOURCE BUILD
  (cd "$1" && CHOST=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix ./configure --static --prefix="$prefix" &&
    make -j2 libz.a && make install) >/dev/null
  keep_licence zlib "$1" LICENSE
  rm -f "$prefix/libpng.version" # libpng is built against this zlib
}
build_libpng() { # SOURCE BUILD
  cmake_library "$1" "$2" png_static -DCMAKE_PREFIX_PATH="$prefix" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON
  keep_licence libpng "$1" LICENSE
}
build_googletest() { # SOURCE BUILD
  cmake_library "$1" "$2" all -DBUILD_GMOCK=OFF
}

windows_library libjpeg-turbo "$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo)" debian:libjpeg-turbo \
  build_libjpeg_turbo
windows_library zlib "$(dpkg-query -W -f='${source:Version}' zlib1g)" debian:zlib build_zlib
windows_library libpng "$(dpkg-query -W -f='${source:Version}' libpng16-16)" debian:libpng1.6 build_libpng
windows_library googletest "$(dpkg-query -W -f='${Version}' googletest)" /usr/src/googletest build_googletest

if [ -n "${SOFTKEY_WINDOWS_QT:-}" ]; then
  step "taking Qt for Windows from $SOFTKEY_WINDOWS_QT"
  qt_prefix=$(cd "$SOFTKEY_WINDOWS_QT" && pwd)
else
  step "getting Qt for Windows (built once, then taken from its cache)"
  qt_prefix=$(scripts/windows-qt.sh "$toolchain" | tail -n 1)
fi
[ -f "$qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ] || fail "no Qt for Windows in $qt_prefix"

# Wine: a prefix of our own, no display yet, no debug chatter, no offers to install .NET or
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
# The window's tests and its try run on a virtual X display under a window manager, the
# desktop of the Linux window tests.
desktop=$work/desktop
trap 'wineserver -k 2>/dev/null || true; tests/app/desktop/session.sh stop "$desktop"' EXIT
tests/app/desktop/session.sh start "$desktop" >/dev/null
display=$(cat "$desktop/display")
wineserver -p
# Wine's own background programs (its desktop among them) start with the first program
# of a session and inherit its output; started here, on /dev/null, they hold no pipe of
# CMake's or CTest's open.
DISPLAY=$display wine cmd /c exit </dev/null >/dev/null 2>&1

# ccache, where the machine has it, keeps a clean tree's build of softkey short.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

step "cross-building softkey for Windows"
build=$work/softkey
# Qt's moc, rcc and uic are the host's, of the same version as the cross-built Qt.
cmake -S . -B "$build" "${launcher[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$prefix;$qt_prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DSOFTKEY_BUILD_GUI=ON -DSOFTKEY_QT_TRANSLATIONS=/usr/share/qt6/translations \
  -DSOFTKEY_BUILD_DRAWING=OFF -DSOFTKEY_PNG=ON -DSOFTKEY_BUILD_TESTS=ON >/dev/null
DISPLAY=$display cmake --build "$build" -j2
exe=$build/softkey-convert.exe
window_exe=$build/softkey.exe

step "running the tests under Wine"
DISPLAY=$display ctest --test-dir "$build" --output-on-failure -j2

step "building the Linux converter to compare with"
linux=$work/linux
cmake -S . -B "$linux" "${launcher[@]}" -DSOFTKEY_BUILD_GUI=OFF -DSOFTKEY_BUILD_TESTS=OFF >/dev/null
cmake --build "$linux" -j2 --target softkey-convert >/dev/null

# convert_samples DIR PICTURES COMMAND...: converts the inputs, as paths relative to DIR,
# with the converter COMMAND run in DIR (which gets a copy of data/softKB.skb when it has
# none) and --pictures PICTURES, into "DIR/PICTURES pages"; keeps its lines, messages and
# exit status beside them (DIR/PICTURES.stdout.txt, ...).
inputs=$work/compare/inputs
convert_samples() {
  local dir=$1 pictures=$2
  shift 2
  mkdir -p "$dir"
  [ -f "$dir/softKB.skb" ] || cp data/softKB.skb "$dir/"
  rm -rf "$dir/$pictures pages"
  mkdir "$dir/$pictures pages"
  local status=0
  (cd "$dir" && "$@" --pictures "$pictures" --output-dir "$pictures pages" ../inputs/*.ink \
    "../inputs/日本語のフォルダ/手書きのメモ.ink" >"$pictures.stdout.txt" 2>"$pictures.stderr.txt") || status=$?
  echo "$status" > "$dir/$pictures.status.txt"
}
# The first and last columns of the converter's lines, with only the page's file name:
# the Windows paths have a drive and backslashes.
summary() {
  tr '\\' / < "$1" | awk -F'\t' '{ n = split($3, p, "/"); print $1 "\t" p[n] }'
}
# compare_with_linux DIR PICTURES: the run of convert_samples DIR PICTURES against the
# Linux converter's.
compare_with_linux() {
  local dir=$1 pictures=$2
  local linux_run=$work/compare/linux
  cmp "$linux_run/$pictures.status.txt" "$dir/$pictures.status.txt" || fail "the exit status differs in $dir"
  [ "$(summary "$linux_run/$pictures.stdout.txt")" = "$(summary "$dir/$pictures.stdout.txt")" ] ||
    fail "the converter's lines differ in $dir ($pictures)"
  cmp "$linux_run/$pictures.stderr.txt" "$dir/$pictures.stderr.txt" || fail "the messages differ in $dir ($pictures)"
  diff -r "$linux_run/$pictures pages" "$dir/$pictures pages" || fail "pages or pictures differ in $dir ($pictures)"
  echo "identical: $(find "$dir/$pictures pages" -type f | wc -l) files in $dir/$pictures pages"
}

step "converting the samples on Linux and under Wine"
rm -rf "$work/compare"
mkdir -p "$inputs/日本語のフォルダ"
cp samples/*.ink "$inputs/"
cp samples/handwriting.ink "$inputs/日本語のフォルダ/手書きのメモ.ink"
# Not an ink file: a message on stderr and exit status 1, the same on both.
echo "not ink" > "$inputs/zz-not-ink.ink"
for pictures in jpeg png; do
  convert_samples "$work/compare/linux" $pictures "$linux/softkey-convert"
  convert_samples "$work/compare/windows" $pictures wine "$exe"
  [ "$(grep -c '^変換済み' "$work/compare/linux/$pictures.stdout.txt")" = 5 ] ||
    fail "the Linux converter did not convert the five samples: $(cat "$work/compare/linux/$pictures.stderr.txt")"
  compare_with_linux "$work/compare/windows" $pictures
done
for picture in "jpeg pages/手書きのメモ.files/手書きのメモ.1.JPG" "png pages/手書きのメモ.files/手書きのメモ.1.png"; do
  [ -f "$work/compare/windows/$picture" ] || fail "the picture of the Japanese sample is missing: $picture"
done

step "checking that a console shows the messages as text"
# script(1) gives Wine a terminal, which it turns into a Windows console; given a key
# layout that is not there, the converter says so, in Japanese.
console=$(cd "$work/compare" && script -qec "wine '$exe' --layout missing.skb missing.ink" /dev/null </dev/null 2>&1 || true)
case "$console" in
*"softkey-convert: missing.skb: ソフトＫＢ定義ファイルがオープンできません"*) printf '%s' "$console" | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | tr -d '\r' ;;
*) fail "the console showed no readable message: $(printf '%s' "$console" | od -c | head -n 5)" ;;
esac

step "packing softkey-windows-x64.zip"
zip_path=$root/softkey-windows-x64.zip
scripts/windows-zip.sh "$exe" "$window_exe" "$prefix" "$qt_prefix" "$work" "$zip_path"

step "converting with the unpacked zip, run in its own folder"
unpacked="$work/unpacked/展開 先"
rm -rf "$work/unpacked"
mkdir -p "$unpacked"
unzip -q "$zip_path" -d "$unpacked"
cp -r "$inputs" "$unpacked/inputs"
# The zip's own softKB.skb is the layout the Linux run used.
cmp data/softKB.skb "$unpacked/softkey-windows-x64/softKB.skb"
for pictures in jpeg png; do
  convert_samples "$unpacked/softkey-windows-x64" $pictures wine softkey-convert.exe
  compare_with_linux "$unpacked/softkey-windows-x64" $pictures
done

step "checking the source in the unpacked zip, converting a sample with its window"
DISPLAY=$display scripts/windows-smoke.sh "$unpacked/softkey-windows-x64" "$linux/softkey-convert" "$work/smoke" \
  "$work/smoke-screen.png"

step ""
echo "== the steps took:"
printf '%s\n' "${timings[@]}"
printf '%4d s  in all\n' $((SECONDS - started))
echo "The window and the converter for Windows, tested:"
echo "$zip_path"
