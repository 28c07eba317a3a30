#!/usr/bin/env bash
# Installs what is missing, starts a PostgreSQL server on loopback for the SQL tests, builds, and runs
# every test in parallel: each SQL test runs once on SQLite and once on PostgreSQL (label "postgresql"). The
# desktop tests (label "desktop") start a virtual X server with a window manager of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if [ "$(id -u)" -eq 0 ]; then scripts/start-test-postgres.sh; else sudo scripts/start-test-postgres.sh; fi
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
export VANTOREL_PG_REQUIRED=1
export VANTOREL_DESKTOP_REQUIRED=1
# install-deps.sh installed every Chinese family the text sweep runs under: none of its runs may skip.
export VANTOREL_FACES_REQUIRED=1
export VANTOREL_PG_URL="${VANTOREL_PG_URL:-postgresql://vantorel@127.0.0.1:55432/vantorel}"
ctest --test-dir build -j "$(nproc)" --output-on-failure --timeout 600
