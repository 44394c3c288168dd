#!/usr/bin/env bash
# Remakes docs/main-window.png, docs/settings.png and docs/key-edit.png, the screenshots of the
# three windows (in README.md and docs/manual.md), on the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SOFTKEY_BUILD_DIR:-build}
cmake -S . -B "$build" -DSOFTKEY_BUILD_GUI=ON >/dev/null
cmake --build "$build" -j2 --target softkey-screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp data/softKB.skb data/keydef.skb data/skin.bmp data/skinsetup.bmp "$work"/
"$build/softkey-screenshots" "$work" docs samples/typing.ink samples/handwriting.ink samples/reuse.ink
