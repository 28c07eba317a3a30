#!/usr/bin/env bash
# Runs the programs whose results depend on a face (ctest label "faces": printing, the PDF writer, window
# layout) once more under each Chinese family the program names, each run with only that family
# (VANTOREL_TEST_FACE, see tests/qtkit/test_faces.h); scripts/test.sh ran them under WenQuanYi and the text
# sweep under each family already. Run after scripts/test.sh, on its build. VANTOREL_TEST_FONT_ROOT names a
# folder the font packages were unpacked into, when they are not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
export VANTOREL_PG_REQUIRED=1
export VANTOREL_DESKTOP_REQUIRED=1
export VANTOREL_FACES_REQUIRED=1
export VANTOREL_PG_URL="${VANTOREL_PG_URL:-postgresql://vantorel@127.0.0.1:55432/vantorel}"
faces=(${VANTOREL_FACES:-noto noto-sans noto-serif noto-mono wqy-microhei wqy-zenhei uming ukai})
failed=()
for face in "${faces[@]}"; do
  echo "== faces: $face"
  VANTOREL_TEST_FACE="$face" ctest --test-dir build -L '^faces$' -j "${VANTOREL_JOBS:-$(nproc)}" \
    --output-on-failure --timeout 600 || failed+=("$face")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed under: ${failed[*]}"
  exit 1
fi
