#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests) and starts Vantorel. It works in run/,
# where app.ini and the embedded SQLite database vantorel.db are created on the first start.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh vantorel
mkdir -p run
cd run
exec ../build/host/vantorel "$@"
