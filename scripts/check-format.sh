#!/usr/bin/env bash
# Checks the project's C++ files against .clang-format with clang-format 14 (the version scripts/install-deps.sh
# installs) and lists every file that differs; exits 1 when any does. To mend one: clang-format-14 -i FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format)
"$format" --version | grep -q "version 14\." || { echo "clang-format 14 is needed" >&2; exit 2; }
differ=()
while IFS= read -r -d '' f; do
  "$format" --dry-run --Werror "$f" >/dev/null 2>&1 || differ+=("$f")
done < <(git ls-files -z '*.cpp' '*.h')
if [ ${#differ[@]} -gt 0 ]; then
  printf 'not formatted as .clang-format says: %s\n' "${differ[@]}" >&2
  exit 1
fi
