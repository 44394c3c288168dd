#!/usr/bin/env bash
# A static Qt for 64-bit Windows (Core, Gui, Widgets and Test), cross-built once from
# Debian's own qt6-base source package with the mingw-w64 compiler and kept in a cache
# folder outside the work tree, so that later runs reuse it. Called by scripts/windows.sh:
#   scripts/windows-qt.sh TOOLCHAIN_FILE
# prints, as its last line, the folder Qt is installed in. The folder is stamped with the
# versions of Qt's source, of the compiler and of the host's Qt (whose moc, rcc and uic
# the build uses, so it must be the same Qt) and with a hash of the configure options and
# the toolchain; a folder whose stamp differs is never used.
#   SOFTKEY_WINDOWS_CACHE=DIR   keeps the cache in DIR (default /var/cache/softkey-windows)
# A cold build takes about 20 minutes on two cores and leaves about 100 MB.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/debian-source.sh"
toolchain=$(realpath "$1")
cache=${SOFTKEY_WINDOWS_CACHE:-/var/cache/softkey-windows}
jobs=${SOFTKEY_WINDOWS_JOBS:-2}

qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev)
compiler=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
mingw_headers=$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)

# What the window and its tests need, and nothing else. Qt's own copies of zlib, libpng,
# libjpeg, pcre2, HarfBuzz and FreeType are linked in, so the programs need no DLL but
# Windows' own. Debian's source lacks the Windows tablet headers, hence no tablet events;
# the DirectWrite font database needs Direct2D, in its first version.
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_opengl=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_testlib=ON
  -DFEATURE_tabletevent=OFF
  -DFEATURE_direct2d=ON
  -DFEATURE_direct2d1_1=OFF
)

# Qt 6.4.2's Windows platform plugin asks whether OpenGL is a software one even when Qt
# is built without OpenGL, which does not compile; without OpenGL the answer is no.
fix_source() {
  local file=$1/src/plugins/platforms/windows/qwindowswindow.cpp
  perl -0pi -e 's/(static inline bool isSoftwareGl\(\)\n\{\n)#if QT_CONFIG\(dynamicgl\)\n/$1#if QT_CONFIG(dynamicgl) && QT_CONFIG(opengl)\n/' "$file"
  grep -q 'QT_CONFIG(dynamicgl) && QT_CONFIG(opengl)' "$file"
}

stamp_text=$(
  echo "qt6-base source: $qt_version"
  echo "host qt6-base-dev: $host_qt"
  echo "g++-mingw-w64-x86-64-posix: $compiler"
  echo "mingw-w64-x86-64-dev: $mingw_headers"
  echo "configure options, toolchain and source fix: $({ printf '%s\n' "${options[@]}"; cat "$toolchain"; declare -f fix_source; } | sha256sum | cut -c1-16)"
)
key=$(echo "$stamp_text" | sha256sum | cut -c1-12)
prefix=$cache/qt-${qt_version%%+*}-$key
stamp=$prefix/softkey-qt.stamp

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_text" ] && [ -s "$prefix/licenses/Qt/SOURCE" ]; then
  echo "Qt for Windows, built before: $prefix" >&2
  echo "$prefix"
  exit 0
fi

echo "Qt for Windows is not in the cache: building it (about 20 minutes)" >&2
mkdir -p "$cache"
work=$cache/work-$key
rm -rf "$work" "$prefix"
src=$(softkey_debian_source "$work/apt" "$work/src" qt6-base "$qt_version")
fix_source "$src" || { echo "the source of qt6-base $qt_version cannot be fixed for a build without OpenGL" >&2; exit 1; }
cmake -G Ninja -S "$src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" -j"$jobs" >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >/dev/null
# For the zip: Qt's licence, the licences of every file of its source (Debian's list,
# which names the libraries Qt builds in), and where the source came from and how it
# was built.
licences=$prefix/licenses/Qt
mkdir -p "$licences"
cp "$src/LICENSES/LGPL-3.0-only.txt" "$src/LICENSES/GPL-3.0-only.txt" "$src/debian/copyright" "$licences/"
{
  echo "Qt ${qt_version%%+*}: Core, Gui, Widgets and Test, linked statically into softkey.exe."
  echo "Source: Debian's source package qt6-base $(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)"
  echo "(apt-get source qt6-base=$qt_version, with Debian's patches applied),"
  echo "cross-built with Debian's mingw-w64 compiler (g++-mingw-w64-x86-64-posix $compiler)"
  echo "by softkey's scripts/windows-qt.sh, with these CMake options:"
  printf '  %s\n' "${options[@]}"
  echo "and one change to the source, so that the Windows platform plugin builds without OpenGL:"
  echo "in src/plugins/platforms/windows/qwindowswindow.cpp, isSoftwareGl() tests"
  echo "QT_CONFIG(dynamicgl) && QT_CONFIG(opengl) instead of QT_CONFIG(dynamicgl)."
} > "$licences/SOURCE"
echo "$stamp_text" > "$stamp"
rm -rf "$work"
# Qt built before with other versions or options is of no more use, nor what a build
# that failed left.
find "$cache" -mindepth 1 -maxdepth 1 -type d \( -name 'qt-*' -o -name 'work-*' \) ! -path "$prefix" -exec rm -rf {} +
echo "$prefix"
