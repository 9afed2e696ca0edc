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
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot -i
  "${wine%64}server64" -w 2>/dev/null || wineserver -w 2>/dev/null || true
fi

# -Wno-restrict: MinGW GCC 12 warns falsely on inlined string concatenation (GCC bug 105329).
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$dir/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${launcher[@]}" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" -DCMAKE_BUILD_TYPE=Release \
  -DVIRECLAT_GUI=OFF -DVIRECLAT_BENCH=OFF -DVIRECLAT_WERROR=ON -DCMAKE_CXX_FLAGS=-Wno-restrict \
  -DGTest_DIR="$gtest/lib/cmake/GTest" -DVIRECLAT_CLI11_INCLUDE="$dir/cli11/include"
cmake --build "$dir/build" -j "$(nproc)"
ctest --test-dir "$dir/build" --output-on-failure -j "$(nproc)"
