#!/usr/bin/env bash
# The Windows lane: cross-builds the Qt-free libraries, vireclat-cli.exe and their tests with MinGW-w64,
# then runs the tests under Wine. Everything lives in build-windows/. Called by `scripts/test.sh --windows`.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine64 googletest libcli11-dev

dir=$PWD/build-windows
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
mkdir -p "$dir"

# GoogleTest from the sources Debian ships, built once with the cross compiler.
gtest=$dir/googletest-install
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$dir/googletest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DCMAKE_INSTALL_PREFIX="$gtest"
  cmake --build "$dir/googletest"
  cmake --install "$dir/googletest"
fi

# CLI11 is header-only; its folder alone, so that no Linux header reaches the cross compiler.
mkdir -p "$dir/cli11/include"
ln -sfn /usr/include/CLI "$dir/cli11/include/CLI"

# The tests' own Wine prefix, created before test discovery: its first start takes seconds.
export WINEPREFIX=$dir/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=$(command -v wineserver64 || command -v wineserver)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot -i
  "$wineserver" -w
fi
# One wineserver kept alive for the whole run: left alone it quits a few seconds after its last
# client, and a test starting in that moment fails with "recvmsg: Connection reset by peer".
"$wineserver" -k 2>/dev/null || true
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT
# The prefix's background services start with the first program and stay while the server lives:
# start them here on /dev/null, or they would hold the output pipe of the first test program open.
"$wine" cmd /c exit 0 </dev/null >/dev/null 2>&1

# -Wno-restrict: MinGW GCC 12 warns falsely on inlined string concatenation (GCC bug 105329).
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$dir/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${launcher[@]}" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" -DCMAKE_BUILD_TYPE=Release \
  -DVIRECLAT_GUI=OFF -DVIRECLAT_BENCH=OFF -DVIRECLAT_WERROR=ON -DCMAKE_CXX_FLAGS=-Wno-restrict \
  -DGTest_DIR="$gtest/lib/cmake/GTest" -DVIRECLAT_CLI11_INCLUDE="$dir/cli11/include"
cmake --build "$dir/build" -j "$(nproc)"
ctest --test-dir "$dir/build" --output-on-failure -j "$(nproc)"
