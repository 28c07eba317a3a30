#!/usr/bin/env bash
# The map of the source tree (docs/architecture.md) stays a map: at most 250 lines, pointing at the headers
# that say what a unit does rather than repeating them. CI runs this beside the link-level check.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=250
lines=$(wc -l < docs/architecture.md)
if [ "$lines" -gt "$limit" ]; then
  echo "docs/architecture.md has $lines lines, over the map's $limit: say it in the header it points at" >&2
  exit 1
fi
