#!/usr/bin/env bash
# Formats every C++ source of the repository with its .clang-format.
#   tools/format.sh          rewrites the files that differ
#   tools/format.sh --check  lists the files that differ and fails when there are any
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  differ=()
  for f in "${files[@]}"; do
    clang-format --style=file "$f" | cmp -s - "$f" || differ+=("$f")
  done
  if [ ${#differ[@]} -gt 0 ]; then
    printf 'not formatted: %s\n' "${differ[@]}" >&2
    echo "run tools/format.sh to format them" >&2
    exit 1
  fi
  exit 0
fi
clang-format --style=file -i "${files[@]}"
