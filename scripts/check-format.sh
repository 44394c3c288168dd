#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree differs from what clang-format
# makes of it with the root's .clang-format. Run by ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests fuzz bench samples res docs -name '*.cpp' -o -name '*.h')
unformatted=()
for file in "${files[@]}"; do
  if ! clang-format --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
    unformatted+=("$file")
  fi
done
if [ ${#unformatted[@]} -ne 0 ]; then
  echo "These files are not formatted; run: clang-format -i ${unformatted[*]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format wants them"
