#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Vantorel need; only what is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-translations-l10n libgl-dev
  fonts-wqy-microhei fonts-wqy-zenhei fonts-noto-cjk fonts-arphic-uming fonts-arphic-ukai
  libsqlite3-dev sqlite3 libpq-dev libxlsxwriter-dev
  unixodbc-dev libsqliteodbc odbc-postgresql
  libgtest-dev libgmock-dev googletest libbenchmark-dev zlib1g-dev libdeflate-dev libharfbuzz-dev libharfbuzz-subset0
  postgresql postgresql-contrib poppler-utils qpdf python3-openpyxl libreoffice-writer-nogui fonts-liberation2
  xdg-utils clang-format
  xvfb openbox libxtst-dev libxcb1-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
