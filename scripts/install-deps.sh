#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config binutils
  juce-modules-source-data
  libcairo2-dev libfontconfig-dev libfreetype-dev libexpat1-dev libsndfile1-dev fonts-dejavu-core
  libxcb1-dev libxcb-xtest0-dev xvfb
  googletest libgtest-dev libbenchmark-dev
  libinstpatch-dev libsoxr-dev
  # The recorded drum kits ZelkDrums' bank is built from.
  avldrums.lv2-soundfont fluid-soundfont-gm musescore-general-soundfont-lossless csound-soundfont
  hydrogen-drumkits lmms-common sonic-pi-samples
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
