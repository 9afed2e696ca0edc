#!/usr/bin/env bash
# The Windows lane: cross-builds everything with MinGW-w64 against a static Qt built from Debian's source
# (scripts/qt-windows.sh, cached outside the clone), then runs every test program under Wine, the window's
# included. Everything else lives in build-windows/. Called by `scripts/test.sh --windows`.
#   scripts/test-windows.sh              build, then run CTest under Wine
#   scripts/test-windows.sh --build      build the programs, the installer and the zip only (scripts/windows.sh)
#   VIRECLAT_WINDOWS_DIR=DIR             build in DIR instead of build-windows/
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=false
[ "${1:-}" = "--build" ] && build_only=true

bash scripts/install-deps.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine64 googletest libcli11-dev \
  qt6-base-dev qt6-translations-l10n qt6-l10n-tools librsvg2-bin icoutils nsis zip unzip xvfb xdotool x11-utils imagemagick \
  fonts-wine

# VIRECLAT_WINDOWS_DIR: another folder for a second configuration; the compiler cache is shared.
dir=$(realpath -m "${VIRECLAT_WINDOWS_DIR:-build-windows}")
export CCACHE_BASEDIR=$PWD
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
mkdir -p "$dir"

fail() {
  echo "Windows lane: FAILED at step '$1'${2:+ (log: $2)}" >&2
  exit 1
}

# Qt for Windows: built once from Debian's source, then found in the cache.
qt=$(bash scripts/qt-windows.sh | tail -n 1) || fail "Qt for Windows (scripts/qt-windows.sh)"
[ -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ] || fail "Qt for Windows: no qt.toolchain.cmake in $qt"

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
  "$wine" wineboot -i >/dev/null 2>&1 || fail "wineboot -i (creating $WINEPREFIX)"
  # Without a window manager, Wine's own decorations let a window close at once instead of after ~2 s.
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 ||
    fail "reg add (Wine's X11 settings)"
  "$wineserver" -w
fi
# Windows' dialog face: without a font the window's tests measure and draw nothing (tests/support/wine.sh).
# shellcheck source=../tests/support/wine.sh
source tests/support/wine.sh
if [ ! -f "$WINEPREFIX/drive_c/windows/Fonts/tahoma.ttf" ]; then
  wine_tahoma "$wine" || fail "Tahoma in $WINEPREFIX"
  "$wineserver" -w
fi

# A private X display for the whole run: the tests draw offscreen, but vireclat.exe itself carries only the
# windows platform, which under Wine needs X (without it, it waits forever).
WORK=$dir WAIT=30
# shellcheck source=../tests/support/xvfb.sh
source tests/support/xvfb.sh
start_private_xvfb "Windows lane" 1280x1024x24

# One wineserver kept alive for the whole run: left alone it quits a few seconds after its last
# client, and a test starting in that moment fails with "recvmsg: Connection reset by peer".
"$wineserver" -k 2>/dev/null || true
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true; stop_private_xvfb' EXIT
# The prefix's background services start with the first program and stay while the server lives:
# start them here on /dev/null, or they would hold the output pipe of the first test program open.
"$wine" cmd /c exit 0 </dev/null >/dev/null 2>&1

# Qt's toolchain file loads ours. -Wno-restrict: MinGW GCC 12 warns falsely on inlined string
# concatenation (GCC bug 105329).
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$dir/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" "${launcher[@]}" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" -DCMAKE_BUILD_TYPE=Release \
  -DVIRECLAT_GUI=ON -DVIRECLAT_BENCH=ON -DVIRECLAT_WERROR=ON -DCMAKE_CXX_FLAGS=-Wno-restrict \
  -DGTest_DIR="$gtest/lib/cmake/GTest" -DVIRECLAT_CLI11_INCLUDE="$dir/cli11/include" ||
  fail "configure build-windows/build"
cmake --build "$dir/build" -j "$(nproc)" || fail "build build-windows/build"
cmake --build "$dir/build" --target windows_packages || fail "installer and zip"

if $build_only; then
  echo "Windows program: $dir/build/bin/vireclat.exe"
  ls "$dir/build"/vireclat-*-setup.exe "$dir/build"/vireclat-*-windows-x64.zip 2>/dev/null || true
  exit 0
fi
ctest --test-dir "$dir/build" --output-on-failure -j "$(nproc)" && exit 0
# Under Wine on a loaded machine a test program now and then fails to start at all (no output, a few hundredths
# of a second; CreateProcess failing in a test's own child). Those are run once more, alone; anything that fails
# again fails the lane, and the first failures stay printed above.
echo "Windows lane: these tests failed; running them once more:" >&2
sed 's/^[0-9]*:/  /' "$dir/build/Testing/Temporary/LastTestsFailed.log" >&2
ctest --test-dir "$dir/build" --output-on-failure --rerun-failed
