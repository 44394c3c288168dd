#!/usr/bin/env bash
# The installed tree: cmake --install into a scratch prefix, then what a user meets
# there: the programs, the default files, the menu entry (desktop-file-validate), the
# icons, the manual pages (man -w), and softkey-convert run from an empty folder with a
# home of its own, which converts with the installed default layout and leaves the
# settings folder holding copies of the default key files.
#   tests/install_tree.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for f in bin/softkey bin/softkey-convert bin/softkey-notebook bin/softkey-sheet \
  share/softkey/softKB.skb share/softkey/keydef.skb share/softkey/skin.bmp share/softkey/skinsetup.bmp \
  share/softkey/help.html share/applications/softkey.desktop share/doc/softkey/copyright \
  share/man/man1/softkey.1.gz share/man/man1/softkey-convert.1.gz share/man/man1/softkey-sheet.1.gz \
  share/man/man1/softkey-notebook.1.gz; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/softkey.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # PNG width and height, big-endian at bytes 16 and 20.
  [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
    fail "icon-$size is not $size pixels"
done
desktop-file-validate "$prefix/share/applications/softkey.desktop" || fail "desktop-file-validate"
for page in softkey softkey-convert softkey-notebook softkey-sheet; do
  [ "$(MANPATH=$prefix/share/man man -w "$page")" = "$prefix/share/man/man1/$page.1.gz" ] || fail "man -w $page"
  MANPATH=$prefix/share/man man "$page" 2>&1 | grep -q "XDG_CONFIG_HOME" || fail "man $page names no settings folder"
done

# From an empty folder, with a home of its own: the settings folder is made and filled.
mkdir -p "$work/home" "$work/empty"
cd "$work/empty"
HOME=$work/home XDG_CONFIG_HOME='' "$prefix/bin/softkey-convert" -o pages "$source/samples/typing.ink" >out.txt
grep -q "^変換済み	$source/samples/typing.ink	$work/empty/pages/typing.html\$" out.txt || fail "conversion: $(cat out.txt)"
for f in softKB.skb keydef.skb; do
  cmp -s "$work/home/.config/softkey/$f" "$prefix/share/softkey/$f" || fail "settings folder lacks $f"
done
[ "$(ls "$work/home/.config/softkey" | wc -l)" = 2 ] || fail "the settings folder holds more than the key files"
[ "$(ls)" = "$(printf 'out.txt\npages')" ] || fail "the working folder got files: $(ls)"
# An installed program reads only installed files: without its share/softkey it finds
# no layout, though the source tree it was built from is still here.
[ ! -e "$prefix/bin/softkey-source-data.txt" ] || fail "the build tree's data file is installed"
if [ ! -e /usr/local/share/softkey ]; then
  rm -rf "$prefix/share/softkey" "$work/home2"
  mkdir -p "$work/home2" "$work/empty2"
  cd "$work/empty2"
  status=0
  HOME=$work/home2 XDG_CONFIG_HOME='' "$prefix/bin/softkey-convert" "$source/samples/typing.ink" >out.txt 2>err.txt ||
    status=$?
  [ "$status" = 1 ] && grep -q 'ソフトＫＢ定義ファイルがオープンできません' err.txt ||
    fail "an installed program without its files still found a layout: $(cat out.txt err.txt)"
fi
echo "installed tree: ok"
