#!/usr/bin/env bash
# Remakes docs/notebook-index.png, docs/notebook-index-dark.png, docs/notebook-page.png and
# docs/notebook-page-dark.png: the samples' notebook of ./run.sh (out/notebook/) as
# headless Chromium shows it at a phone's width of 390 CSS pixels, light and dark; and
# docs/notebook-markdown.png, one of its Markdown notes (out/notes/) as a Markdown viewer
# shows it: the front matter as a table of properties, the text rendered by cmark.
# Needs chromium, cmark and Python's yaml (scripts/deps.sh lists them with the check
# packages).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v chromium >/dev/null || { echo "make_notebook_pictures.sh: install chromium first" >&2; exit 1; }
[ -e out/notebook/index.html ] && [ -e out/notes/index.md ] || ./run.sh >/dev/null
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
shot() { # page, picture, height, more options
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$profile" \
    --window-size=390,"$3" ${4:-} --screenshot="$PWD/$2" "file://$PWD/$1" >/dev/null 2>&1
}
shot out/notebook/index.html docs/notebook-index.png 560
shot out/notebook/index.html docs/notebook-index-dark.png 560 --force-dark-mode
shot out/notebook/handwriting.ink.html docs/notebook-page.png 300
shot out/notebook/handwriting.ink.html docs/notebook-page-dark.png 300 --force-dark-mode
view=out/notes/handwriting.ink.view.html
python3 - out/notes/handwriting.ink.md > "$view" <<'VIEW'
import html, subprocess, sys, yaml
text = open(sys.argv[1], encoding="utf-8").read()
_, front, body = text.split("---\n", 2)
rows = "".join(f"<tr><th>{html.escape(str(k))}</th><td>{html.escape(str(v))}</td></tr>"
               for k, v in yaml.safe_load(front).items())
rendered = subprocess.run(["cmark"], input=body, capture_output=True, text=True, check=True).stdout
print(f"""<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8"><style>
body {{ font: 15px/1.6 "Noto Sans CJK JP", sans-serif; margin: 16px 20px; color: #1f2328 }}
table {{ border-collapse: collapse; margin-bottom: 12px; font-size: 13px }}
th, td {{ border: 1px solid #d0d7de; padding: 3px 10px; text-align: left }} th {{ background: #f6f8fa }}
img {{ max-width: 100%; border: 1px solid #d0d7de }}
</style></head><body><table>{rows}</table>{rendered}</body></html>""")
VIEW
shot "$view" docs/notebook-markdown.png 430
rm -f "$view"
echo "docs/notebook-index.png docs/notebook-index-dark.png docs/notebook-page.png docs/notebook-page-dark.png"
echo "docs/notebook-markdown.png"
