#!/usr/bin/env bash
# Checks that every C++ file in the tree is formatted as .clang-format says, with
# Debian's clang-format 14 (the same version everywhere, so CI and people agree).
#   scripts/format.sh          lists the files that differ and fails if there are any
#   scripts/format.sh --fix    formats them in place
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

"$root/scripts/setup.sh" clang-format-14
format=clang-format-14

# the tree's own sources only: git knows them, build folders and the framework are not among them
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')

if [ "${1:-}" = "--fix" ]; then
    echo "format: formatting ${#files[@]} files"
    "$format" -i -- "${files[@]}"
    exit 0
fi

echo "format: checking ${#files[@]} files"
unformatted=()
for file in "${files[@]}"; do
    "$format" --dry-run -Werror -- "$file" > /dev/null 2>&1 || unformatted+=("$file")
done

if [ ${#unformatted[@]} -gt 0 ]; then
    printf 'format: not formatted: %s\n' "${unformatted[@]}"
    echo "format: ${#unformatted[@]} files differ (scripts/format.sh --fix formats them)"
    exit 1
fi
echo "format: every file is formatted"
