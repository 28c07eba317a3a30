#!/usr/bin/env bash
# The sanitized build in build-asan/: the runtime's tests, the SQL tests and the fuzz corpus replay under
# the address and undefined-behaviour sanitizers, undefined behaviour ending the test, with the runtime's
# invariants (VT_ASSERT) checked. The renderer and printing are run through the print tests and the
# control's painting tests. Only the targets those tests need are built. Each SQL test runs on SQLite and
# on PostgreSQL, as in the plain build. VANTOREL_WERROR=ON (CI) makes a warning of the project's own code
# fail this build as it fails the plain one.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=(
  value_test text_test expression_test platform_test datawindow_test dwmodel_test dwmodel_sql_test
  dialect_test sql_test document_number_test mask_passwords_test convert_test pipelined_sink_test maintenance_test
  sqlite_file_test odbc_test money_test fuzz_replay_test
  dwcontrol_test dwcontrol_nested_test print_test print_nested_test print_pdf_writer_test
)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
[ -f build-asan/build.ninja ] ||
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -DVANTOREL_SANITIZE=ON -DVANTOREL_WERROR="${VANTOREL_WERROR:-OFF}" \
    "${launcher[@]}"
targets=()
for t in "${tests[@]}"; do targets+=(--target "$t"); done
cmake --build build-asan -j "${VANTOREL_JOBS:-$(nproc)}" "${targets[@]}"
export QT_QPA_PLATFORM=offscreen
export VANTOREL_PG_REQUIRED=1
export VANTOREL_PG_URL="${VANTOREL_PG_URL:-postgresql://vantorel@127.0.0.1:55432/vantorel}"
# Leaks are not looked for: Qt and the drivers keep what they allocate until the process ends.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
names=$(IFS='|'; echo "${tests[*]}")
ctest --test-dir build-asan -j "${VANTOREL_JOBS:-$(nproc)}" --output-on-failure --timeout 900 \
  -R "^(${names})(\.sqlite|\.postgresql)?\$"
