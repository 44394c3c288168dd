#!/usr/bin/env bash
# The window of the Windows zip, tried as a person would: softkey.exe is started under
# Wine from the unpacked zip, in its own folder, on the X display given; its main window
# is found, a sample ink file is dropped on its list, HTML変換 (Alt+C) converts it through
# Windows' save dialog (Return takes the name proposed, beside the ink file; Return again
# agrees to make the new file), and the page and its pictures are compared, byte for byte, with
# what the Linux converter writes for the same file. First the source archive of the zip
# is unpacked and compared with this tree. Called by scripts/windows.sh:
#   scripts/windows-smoke.sh UNPACKED_FOLDER LINUX_CONVERTER WORK_FOLDER [SCREENSHOT]
# Wine's settings (WINEPREFIX, ...) and DISPLAY are the caller's; SCREENSHOT, when given,
# is where a picture of the window with the converted row is kept.
set -euo pipefail
cd "$(dirname "$0")/.."
unpacked=$(cd "$1" && pwd)
linux_convert=$2
work=$3
screenshot=${4:-}

fail() {
  echo "windows-smoke.sh: $*" >&2
  exit 1
}

# wait_for SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds.
wait_for() {
  local tries=$(($1 * 5))
  shift
  for _ in $(seq "$tries"); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.2
  done
  return 1
}

rm -rf "$work"
mkdir -p "$work/ink" "$work/linux" "$work/source"

# The source the zip carries, from which softkey.exe can be relinked: one archive, named in
# the README, that unpacks into one folder whose files are this tree's, byte for byte,
# and that holds every file this tree's git tracks.
archives=("$unpacked"/softkey-*-source.tar.gz)
[ ${#archives[@]} = 1 ] && [ -f "${archives[0]}" ] || fail "the zip holds no source archive softkey-*-source.tar.gz"
archive_name=$(basename "${archives[0]}")
grep -q "$archive_name" "$unpacked/README.txt" || fail "the zip's README.txt does not name $archive_name"
tar -xzf "${archives[0]}" -C "$work/source" || fail "$archive_name does not unpack"
source_top=$work/source/${archive_name%.tar.gz}
[ "$(ls "$work/source")" = "${archive_name%.tar.gz}" ] || fail "$archive_name holds more than its folder"
[ -f "$source_top/CMakeLists.txt" ] && [ -x "$source_top/scripts/windows.sh" ] ||
  fail "$archive_name holds no CMakeLists.txt and scripts/windows.sh to build with"
(cd "$source_top" && find . -type f -printf '%P\0') | while IFS= read -r -d '' file; do
  cmp -s "$source_top/$file" "$file" || fail "$file of $archive_name is not this tree's"
done
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
  git ls-files -z | while IFS= read -r -d '' file; do
    [ ! -e "$file" ] || [ -e "$source_top/$file" ] || fail "$archive_name lacks $file"
  done
fi
echo "the source: $archive_name, $(find "$source_top" -type f | wc -l) files, this tree's"
cp samples/handwriting.ink "$work/ink/"
cp "$unpacked/softKB.skb" "$work/linux/"
(cd "$work/linux" && "$linux_convert" --quiet --output-dir . ../ink/handwriting.ink)

(cd "$unpacked" && exec wine softkey.exe >"$work/softkey.log" 2>&1) &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT

# Wine names the X window after the Windows one.
title="Soft-Keybord for Trelvo"
window=""
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  kill -0 $program 2>/dev/null || fail "softkey.exe ended before its window showed: $(cat "$work/softkey.log")"
  sleep 0.2
done
[ -n "$window" ] || fail "no window named '$title' showed within a minute"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "softkey.exe shows its main window: ${WIDTH}x$HEIGHT at $X,$Y"

# The list fills the middle of the window.
drop=$(/usr/bin/python3 tests/app/desktop/xdnd_drop.py $((X + WIDTH / 2)) $((Y + HEIGHT / 3)) "$work/ink/handwriting.ink") ||
  fail "the window did not take the dropped file: $drop"

# The program's other windows on the screen (its dialogs), but those given.
other_windows() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^softkey\.exe$' 2>/dev/null); do
    if [ "$id" != "$window" ] && ! printf '%s\n' "$@" | grep -qx "$id"; then echo "$id"; fi
  done
}
# press_return WINDOW: Return, typed into WINDOW once it has the keyboard.
press_return() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key Return
}

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+c
page=$work/ink/handwriting.html
# The save dialog, then the question whether to make the new file: each is answered
# with Return once it shows, and is gone before the next is looked for.
answered=()
for answer in "the save dialog" "the question to make the file"; do
  dialog=""
  for _ in $(seq 150); do
    dialog=$(other_windows "${answered[@]}" | head -n 1)
    [ -n "$dialog" ] && break
    sleep 0.2
  done
  [ -n "$dialog" ] || fail "$answer did not show; see $work/softkey.log"
  sleep 0.5
  press_return "$dialog"
  answered+=("$dialog")
  wait_for 30 bash -c "! xdotool search --onlyvisible --classname '^softkey\.exe\$' | grep -qx $dialog" ||
    fail "$answer did not close"
done
wait_for 30 test -f "$page" || fail "the window wrote no page; see $work/softkey.log"
if [ -n "$screenshot" ]; then
  sleep 1
  import -window "$window" "$screenshot"
fi
xdotool key --window "$window" Escape || true

cmp "$work/linux/handwriting.html" "$page" || fail "the window's page differs from the Linux converter's"
diff -r "$work/linux/handwriting.files" "$work/ink/handwriting.files" || fail "the window's pictures differ"
echo "identical: the window's page and $(find "$work/ink/handwriting.files" -type f | wc -l) pictures"
wait_for 10 bash -c "! kill -0 $program" || true
