#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config make
  qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev
  libsqlite3-dev libargon2-dev libicu-dev libexpected-dev libfmt-dev libqpdf-dev libharfbuzz-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qpdf poppler-utils python3 clang-format
  fonts-dejavu-core
)

if [ "$(uname -s)" = "Darwin" ]; then
  echo "On macOS install the dependencies with Homebrew:"
  echo "  brew install cmake ninja pkg-config qt@6 sqlite argon2 icu4c tl-expected fmt qpdf harfbuzz poppler googletest google-benchmark"
  exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
