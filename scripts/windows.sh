#!/usr/bin/env bash
# Builds the Windows program, its installer and the portable zip on this Linux machine: Qt for Windows from
# Debian's source the first time (cached, about 40 CPU-minutes), then build-windows/build/bin/vireclat.exe,
# build-windows/build/vireclat-<version>-setup.exe and build-windows/build/vireclat-<version>-windows-x64.zip.
set -euo pipefail
exec bash "$(dirname "$0")/test-windows.sh" --build
