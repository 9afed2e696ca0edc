#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows from Debian's own qt6-base source, with the project's MinGW-w64
# toolchain, once; later runs find it in the cache and cost seconds. Prints the install prefix on its last
# line of standard output. Nothing prebuilt is downloaded.
#   scripts/qt-windows.sh            build if missing, print the prefix
#   VIRECLAT_QT_CACHE=DIR            cache folder (default ${XDG_CACHE_HOME:-$HOME/.cache}/vireclat)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

step() { echo "qt-windows: $*" >&2; }
fail() {
  echo "qt-windows: FAILED at step '$1'${2:+; log: $2}" >&2
  [ -n "${2:-}" ] && [ -f "$2" ] && tail -n 30 "$2" >&2
  exit 1
}

bash scripts/install-deps.sh cmake ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools \
  dpkg-dev xz-utils >&2

# The source matches the host Qt: its moc, rcc and uic generate code for the cross-built libraries.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream=${version%%+*}
upstream=${upstream%%-*}

# Core, Gui, Widgets and Test; the windows and offscreen platform plugins; bundled third-party code so that
# the programs import only Windows DLLs. Everything the window does not use is off.
options=(
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
  # Debian's +dfsg tarball leaves out src/3rdparty/wintab, which tablet events need.
  -DFEATURE_tabletevent=OFF
  "-DCMAKE_C_FLAGS=-ffunction-sections -fdata-sections"
  "-DCMAKE_CXX_FLAGS=-ffunction-sections -fdata-sections"
)
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n 1)
hash=$(printf '%s\n' "$version" "$compiler" "${options[@]}" | cat - cmake/mingw-w64-x86_64.cmake |
  sha256sum | cut -c1-12)

# The installed Qt is named by everything it is built from, our patches to Debian's source included; the
# scratch build folder by the options alone, so that a new patch rebuilds only what it touches.
patches=(scripts/qt-windows-patches/*.patch)
id=$(printf '%s\n' "$hash" | cat - "${patches[@]}" | sha256sum | cut -c1-12)

cache=${VIRECLAT_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vireclat}
prefix=$cache/qt-$upstream-mingw-static-$id
if [ -f "$prefix/.complete" ]; then
  step "cached in $prefix"
  echo "$prefix"
  exit 0
fi

work=$cache/work-$hash
log=$cache/qt-$upstream-mingw-static-$id.log
mkdir -p "$work"
: >"$log"
step "building Qt $upstream for Windows (static, about 40 CPU-minutes); log: $log"

# Debian's source packages, through a list file of our own if no list has deb-src yet.
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  step "adding Debian's source packages (/etc/apt/sources.list.d/vireclat-deb-src.sources)"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  $SUDO tee /etc/apt/sources.list.d/vireclat-deb-src.sources >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  # The same lock as scripts/install-deps.sh, which may be running beside this build.
  flock /tmp/vireclat-install-deps.lock $SUDO apt-get update -qq >>"$log" 2>&1 || fail "apt-get update" "$log"
fi

src=$work/qt6-base-$version
if [ ! -f "$src/.unpacked" ]; then
  step "fetching the source of qt6-base $version"
  rm -rf "$src"
  (cd "$work" && apt-get source --download-only -qq "qt6-base=$version") >>"$log" 2>&1 ||
    fail "apt-get source qt6-base=$version" "$log"
  dsc=$(ls "$work"/qt6-base_*.dsc | head -n 1)
  dpkg-source -x "$dsc" "$src" >>"$log" 2>&1 || fail "dpkg-source -x (Debian's patches)" "$log"
  touch "$src/.unpacked"
fi
# Each patch once: one that reverses cleanly is in already (a build folder kept from an earlier run).
for p in "${patches[@]}"; do
  if ! patch -d "$src" -p1 -R --dry-run -s -f <"$p" >/dev/null 2>&1; then
    step "applying $p"
    patch -d "$src" -p1 -N -s <"$p" >>"$log" 2>&1 || fail "patch $p" "$log"
  fi
done

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
build=$work/build
step "configuring"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix.partial" "${launcher[@]}" "${options[@]}" >>"$log" 2>&1 ||
  fail "configure" "$log"

step "compiling (progress every minute)"
cmake --build "$build" -j "$(nproc)" >>"$log" 2>&1 &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  sleep 60 &
  wait $! || true
  kill -0 "$pid" 2>/dev/null && step "$(grep -oE '^\[[0-9]+/[0-9]+\]' "$log" | tail -n 1) $((SECONDS / 60)) min"
done
wait "$pid" || fail "compile" "$log"

step "installing into $prefix"
rm -rf "$prefix.partial"
cmake --install "$build" >>"$log" 2>&1 || fail "install" "$log"
touch "$prefix.partial/.complete"
rm -rf "$prefix"
mv "$prefix.partial" "$prefix"
rm -rf "$work"
step "done in $((SECONDS / 60)) min, $(du -sh "$prefix" | cut -f1)"
echo "$prefix"
