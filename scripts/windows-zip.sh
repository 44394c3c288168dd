#!/usr/bin/env bash
# Packs softkey-windows-x64.zip from the cross-built programs: softkey.exe and
# softkey-convert.exe stripped, the files of data/, the README and the licence, the
# licences of every library the programs link with the source each was built from, and
# the source of softkey itself as a tar.gz archive of this tree, from which softkey.exe can
# be relinked with another Qt (the README says how). Called by scripts/windows.sh:
#   scripts/windows-zip.sh CONVERTER WINDOW LIBRARY_PREFIX QT_PREFIX WORK_FOLDER ZIP
# LIBRARY_PREFIX and QT_PREFIX hold licenses/<library>/ of the libraries built for Windows;
# the zip is staged in WORK_FOLDER/package, and WORK_FOLDER is left out of the source
# archive. The source archive is `git archive` of HEAD when the tree is a clean git checkout
# (as in continuous integration), else the files of the working tree as they are now.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
[ $# = 6 ] || {
  echo "usage: scripts/windows-zip.sh CONVERTER WINDOW LIBRARY_PREFIX QT_PREFIX WORK_FOLDER ZIP" >&2
  exit 2
}
exe=$1 window_exe=$2 prefix=$3 qt_prefix=$4 work=$5 zip_path=$6

fail() {
  echo "windows-zip.sh: $*" >&2
  exit 1
}

# Only Windows' own DLLs may be needed: the C++ runtime and Qt are linked in.
check_imports() { # PROGRAM
  local imports dll
  imports=$(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p' | sort -u)
  echo "$(basename "$1") imports: $(paste -sd ' ' <<<"$imports")"
  for dll in $imports; do
    case "${dll^^}" in
    KERNEL32.DLL | MSVCRT.DLL | USER32.DLL | SHELL32.DLL | ADVAPI32.DLL | API-MS-WIN-*) ;;
    GDI32.DLL | COMDLG32.DLL | OLE32.DLL | OLEAUT32.DLL | IMM32.DLL | WINMM.DLL | UXTHEME.DLL | DWMAPI.DLL) ;;
    VERSION.DLL | SHLWAPI.DLL | USERENV.DLL | NETAPI32.DLL | WS2_32.DLL | WTSAPI32.DLL | SETUPAPI.DLL) ;;
    D2D1.DLL | DWRITE.DLL | D3D11.DLL | DXGI.DLL | D3D9.DLL | SHCORE.DLL | RPCRT4.DLL | AUTHZ.DLL | MPR.DLL) ;;
    BCRYPT.DLL) ;; # the content hash of the notebook, through Windows' CNG
    *) fail "$(basename "$1") needs $dll, which the zip does not hold" ;;
    esac
  done
}

# source_archive ARCHIVE EXCLUDED: the source of this tree as ARCHIVE (a .tar.gz whose
# files lie in one folder named like it), leaving out the folder EXCLUDED when it is in
# the tree. A clean git checkout gives `git archive` of HEAD; a checkout with changes gives
# the tracked and the untracked files git does not ignore, as they are now; a tree without
# git (one unpacked from such an archive) gives its files but the builds' and the outputs'.
source_archive() {
  local archive=$1 excluded top
  top=$(basename "$archive" .tar.gz)
  excluded=$(realpath -m --relative-to="$root" "$2")
  local in_git=no
  if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then in_git=yes; fi
  if [ $in_git = yes ] && [ -z "$(git -C "$root" status --porcelain)" ]; then
    git -C "$root" archive --format=tar.gz --prefix="$top/" -o "$archive" HEAD
    echo "source: $(basename "$archive"), git archive of commit $(git -C "$root" rev-parse HEAD)"
    return
  fi
  if [ $in_git = yes ]; then
    echo "source: $(basename "$archive"), the working tree with changes not committed to commit" \
      "$(git -C "$root" rev-parse HEAD)"
  else
    echo "source: $(basename "$archive"), the files of a tree without git"
  fi
  tree_files $in_git | while IFS= read -r -d '' file; do
    # A file git tracks but the tree no longer has, and the build folder, stay out.
    if [ -f "$file" ] && [[ $excluded == ..* || ($file != "$excluded" && $file != "$excluded"/*) ]]; then
      printf '%s\0' "$file"
    fi
  done | tar -C "$root" --null -T - --sort=name --owner=0 --group=0 --numeric-owner \
    --transform="s,^,$top/," -czf "$archive"
}
# tree_files IN_GIT: the files of the tree, relative to it, each ended by a NUL.
tree_files() {
  if [ "$1" = yes ]; then
    git -C "$root" ls-files -z --cached --others --exclude-standard
  else
    find . \( -path ./.git -o -path './build*' -o -path ./out -o -path ./work \) -prune -o \
      -type f ! -name softkey-windows-x64.zip -printf '%P\0'
  fi
}

for program in "$exe" "$window_exe"; do check_imports "$program"; done
stage=$work/package/softkey-windows-x64
rm -rf "$work/package"
mkdir -p "$stage"
x86_64-w64-mingw32-strip -o "$stage/softkey-convert.exe" "$exe"
x86_64-w64-mingw32-strip -o "$stage/softkey.exe" "$window_exe"
cp data/* "$stage/"
version=$(sed -n 's/^project(softkey VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "CMakeLists.txt names no version of softkey"
source_name=softkey-$version-source.tar.gz
source_archive "$stage/$source_name" "$work"
# Notepad and the console read it best with Windows line ends and a byte-order mark.
{ printf '\xef\xbb\xbf'; sed "s/@SOURCE_ARCHIVE@/$source_name/g; s/\$/\r/" scripts/windows-README.txt; } > "$stage/README.txt"
grep -q "$source_name" "$stage/README.txt" || fail "the zip's README does not name the source archive"
sed 's/$/\r/' LICENSE > "$stage/LICENSE.txt"
# The licences of what the programs link, each with the source it was built from.
licences=$stage/licenses
mkdir -p "$licences"
for library in libjpeg-turbo zlib libpng; do
  cp -r "$prefix/licenses/$library" "$licences/"
done
[ -d "$qt_prefix/licenses/Qt" ] || fail "$qt_prefix/licenses/Qt is missing: the zip carries the licence of the Qt it links"
cp -r "$qt_prefix/licenses/Qt" "$licences/"
mkdir -p "$licences/Qt-translations" "$licences/mingw-w64" "$licences/gcc-runtime"
cp /usr/share/doc/qt6-translations-l10n/copyright "$licences/Qt-translations/"
echo "Debian package qt6-translations-l10n $(dpkg-query -W -f='${Version}' qt6-translations-l10n)" \
  > "$licences/Qt-translations/SOURCE"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$licences/mingw-w64/"
echo "Debian package mingw-w64-x86-64-dev $(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)" \
  > "$licences/mingw-w64/SOURCE"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$licences/gcc-runtime/"
echo "Debian package g++-mingw-w64-x86-64-posix $(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)" \
  > "$licences/gcc-runtime/SOURCE"
find "$licences" -type f -exec sed -i 's/\r*$/\r/' {} +
for listed in Qt Qt-translations libjpeg-turbo libpng zlib mingw-w64 gcc-runtime; do
  grep -q "licenses\\\\$listed\\\\" scripts/windows-README.txt || fail "the zip's README does not list licenses\\$listed"
  [ -s "$licences/$listed/SOURCE" ] || fail "licenses/$listed has no SOURCE"
done
rm -f "$zip_path"
(cd "$work/package" && TZ=UTC zip -q -r -X "$zip_path" softkey-windows-x64)
echo "packed: $zip_path"
