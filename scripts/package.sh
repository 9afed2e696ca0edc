#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds in build/, and writes build/vireclat_VERSION_ARCH.deb.
#   bash scripts/package.sh
# Install it with: sudo apt install ./build/vireclat_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DVIRECLAT_GUI=ON
cmake --build build --target vireclat vireclat-cli packaging_files -j "$(nproc)"
(cd build && cpack -G DEB)
ls -l build/*.deb
