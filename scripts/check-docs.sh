#!/usr/bin/env bash
# Fails, naming each fault, when a link of the Markdown pages (README.md, docs/*.md and the
# READMEs of the folders) leads nowhere: a relative target that is not in the tree, or an
# #anchor that no heading of its page makes (as GitHub makes them). It also holds the
# source-layout map of docs/architecture.md to the tree: every folder of src/ and every
# top-level entry has its row, every file a row names in `backticks` is in the tree
# (in that row's folder, or elsewhere when the row speaks of it), and every file of scripts/ is named in the scripts row.
#   scripts/check-docs.sh
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - <<'CHECK'
import fnmatch, os, re, subprocess, sys

faults = []
pages = ["README.md"] + sorted(
    os.path.join(d, f) for d in ["docs", "samples", "res", "fuzz"] if os.path.isdir(d)
    for f in os.listdir(d) if f.endswith(".md"))

def without_code(text):
    """The page without its fenced blocks and code spans, where brackets are no links."""
    text = re.sub(r"^```.*?^```", "", text, flags=re.S | re.M)
    return re.sub(r"`[^`\n]*`", "", text)

def anchors(path):
    """The anchors GitHub gives the headings of a page: lower case, punctuation dropped
    (letters of any script, digits, '-' and '_' stay), blanks made '-', repeats numbered."""
    seen, made = {}, set()
    text = re.sub(r"^```.*?^```", "", open(path, encoding="utf-8").read(), flags=re.S | re.M)
    for heading in re.findall(r"^#{1,6}\s+(.*?)\s*#*\s*$", text, flags=re.M):
        slug = re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-")
        n = seen.get(slug, 0)
        seen[slug] = n + 1
        made.add(slug if n == 0 else f"{slug}-{n}")
    return made

for page in pages:
    text = without_code(open(page, encoding="utf-8").read())
    for target in re.findall(r"\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)", text):
        if re.match(r"[a-z]+:", target):
            continue
        path, _, anchor = target.partition("#")
        resolved = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
        if not os.path.exists(resolved):
            faults.append(f"{page}: the link to {target} leads to no file ({resolved})")
        elif anchor and (not resolved.endswith(".md") or anchor not in anchors(resolved)):
            faults.append(f"{page}: the link to {target}: {resolved} has no heading #{anchor}")

# The source-layout map.
arch = "docs/architecture.md"
rows = {}
for line in open(arch, encoding="utf-8"):
    cells = line.split("|")
    if len(cells) >= 4 and cells[1].strip().startswith("`"):
        for name in re.findall(r"`([^`]+)`", cells[1]):
            rows[name] = cells[2]
tracked = subprocess.run(["git", "ls-files"], capture_output=True, text=True).stdout.split()
if not tracked:  # a tree without git: what is there, but for builds and outputs
    tracked = [os.path.relpath(os.path.join(d, f)) for d, _, fs in os.walk(".")
               if not re.match(r"\./(\.git|build|out|work)", d) for f in fs]
top = sorted({p.split("/")[0] + ("/" if "/" in p else "") for p in tracked})
for entry in top:
    if entry in (".gitignore", ".clang-format", "CMakeLists.txt", "LICENSE", "README.md", "src/"):
        continue
    if entry not in rows and not (entry == ".ci/" and ".ci/run" in rows):
        faults.append(f"{arch}: the source-layout map has no row for {entry}")
for folder in sorted({p.split("/")[1] for p in tracked if p.startswith("src/") and p.count("/") >= 2}):
    if f"src/{folder}/" not in rows:
        faults.append(f"{arch}: the source-layout map has no row for src/{folder}/")
for key, what in rows.items():
    if not key.endswith("/"):
        continue
    for name in re.findall(r"`([^`\s/]+\.[A-Za-z0-9.]+)`", what):
        # A file of the folder, or one the row speaks of elsewhere (softKB.skb of data/).
        named = [p for p in tracked if fnmatch.fnmatch(os.path.basename(p), name)]
        if not named:
            faults.append(f"{arch}: the row of {key} names {name}, which is not in the tree")
for script in sorted(p for p in tracked if p.startswith("scripts/")):
    if f"`{os.path.basename(script)}`" not in rows.get("scripts/", ""):
        faults.append(f"{arch}: the scripts/ row does not name {os.path.basename(script)}")

for fault in faults:
    print(f"check-docs: {fault}", file=sys.stderr)
if faults:
    sys.exit(1)
print(f"docs: the links of {len(pages)} pages lead somewhere, and the source-layout map fits the tree")
CHECK
