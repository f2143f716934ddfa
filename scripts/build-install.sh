#!/usr/bin/env bash
# Builds the four bundles in Release and installs them where Linux hosts look.
# Usage: scripts/build-install.sh [DESTINATION]   (default: ~/.vst3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:-$HOME/.vst3}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/install" -DCMAKE_BUILD_TYPE=Release -DZELK_TESTS=OFF >/dev/null
cmake --build "$root/build/install" -j"$(nproc)"

mkdir -p "$dest"
for bundle in "$root"/build/install/bundles/*.vst3; do
  name=$(basename "$bundle")
  rm -rf "${dest:?}/$name"
  cp -r "$bundle" "$dest/"
  echo "installed $dest/$name"
done
