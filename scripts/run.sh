#!/usr/bin/env bash
# Builds the editor and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DVIRECLAT_GUI=ON
cmake --build build -j "$(nproc)" --target vireclat
exec build/bin/vireclat "$@"
