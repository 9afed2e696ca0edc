#!/usr/bin/env bash
# Start-up time under Wine, process start to main window mapped, of vireclat.exe and of formulaire_simple.exe
# (a plain Qt form with the same widgets, built the same way), on a private Xvfb server and a private Wine
# prefix; runs alternate so both see the same machine load. A measurement, not a test: nothing is asserted.
#
# Method: a new prefix with Windows' dialog face (Tahoma), Wine's managed windows, one wineserver kept for all
# runs and one unmeasured run of each program first; then RUNS pairs, editor then yardstick. attendre_fenetre
# times each from its start to the X server's map of its first top-level window and reads the CPU time
# (user + system) the program had used by then. Printed: the medians and their ratio, editor / yardstick. On a
# shared machine the ratio moves by about 0.1 from one call to the next: call it several times and compare the
# ratios, not the milliseconds, with an earlier measure.
# Like with like: the yardstick is linked as vireclat.exe is (GUI subsystem, the same manifest and resources,
# the same Qt plugins, the same link options) and its window is the same kind of top-level window, a fixed-size
# dialog. Under Wine a plain Qt::Window costs far more: Qt asks Direct3D 9 for the graphics card before placing
# it, and Wine answers by starting Mesa's software OpenGL. That a run loads no OpenGL can be checked with
#   strace -f -e trace=openat -o trace attendre_fenetre wine64 PROGRAM.exe; grep swrast_dri trace
# (or WINEDEBUG=+d3d9 ... shows Direct3DCreate9).
# Usage: mesurer_windows.sh WINDOWS_BUILD_DIR [RUNS] [ATTENDRE_FENETRE]
#   WINDOWS_BUILD_DIR  a Windows build configured with -DVIRECLAT_BENCH=ON (targets vireclat formulaire_simple)
#   ATTENDRE_FENETRE   the Linux watcher (default build/bin/attendre_fenetre: cmake --build build
#                      --target attendre_fenetre)
set -euo pipefail
# shellcheck source=../../tests/support/wine.sh
source "$(dirname "$0")/../../tests/support/wine.sh"
bin=${1:?Windows build directory}/bin
runs=${2:-30}
attendre=${3:-$(dirname "$0")/../../build/bin/attendre_fenetre}
for p in "$bin/vireclat.exe" "$bin/formulaire_simple.exe"; do
    [[ -f $p ]] || {
        echo "missing $p (configure the Windows build with -DVIRECLAT_BENCH=ON, build vireclat formulaire_simple)" >&2
        exit 1
    }
done
[[ -x $attendre ]] || { echo "missing $attendre (the Linux build's attendre_fenetre)" >&2; exit 1; }
bin=$(realpath "$bin")
attendre=$(realpath "$attendre")
wine=/usr/lib/wine/wine64
[[ -x $wine ]] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver64
[[ -x $wineserver ]] || wineserver=$(command -v wineserver64 || command -v wineserver)

# A display number nobody uses, so other sessions' servers are left alone.
affichage=""
for n in $(seq 141 190); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    affichage=:$n
    break
done
[[ -n $affichage ]] || { echo "no free display number" >&2; exit 1; }
travail=$(mktemp -d)
Xvfb "$affichage" -noreset -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
fin() {
    WINEPREFIX=$travail/prefixe "$wineserver" -k 2>/dev/null || true
    WINEPREFIX=$travail/prefixe timeout 30 "$wineserver" -w 2>/dev/null || true
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$travail"
}
trap fin EXIT
for _ in $(seq 100); do
    [[ -e /tmp/.X11-unix/X${affichage#:} ]] && break
    sleep 0.05
done

export DISPLAY=$affichage
for v in $(compgen -e); do
    case $v in QT_* | WINEQT_* | WAYLAND_DISPLAY) unset "$v" ;; esac
done
export HOME=$travail LANG=C.UTF-8 LC_ALL=C.UTF-8
export WINEPREFIX=$travail/prefixe WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's own managed windows (the default): an unmanaged one is override-redirect, which the watcher skips.
echo "creating a Wine prefix in $WINEPREFIX..." >&2
"$wine" wineboot -i >/dev/null 2>&1
wine_tahoma "$wine" || exit 1
"$wineserver" -w
# One server and the prefix's services for every run, started before the first one is timed.
"$wineserver" -p
"$wine" cmd /c exit 0 </dev/null >/dev/null 2>&1

mesurer() { (cd "$travail" && "$attendre" "$wine" "$bin/$1"); }
# One unmeasured run each, so both start from a warm file cache.
mesurer vireclat.exe >/dev/null
mesurer formulaire_simple.exe >/dev/null

ed_mur=() ed_cpu=() fo_mur=() fo_cpu=()
for _ in $(seq "$runs"); do
    read -r m c < <(mesurer vireclat.exe); ed_mur+=("$m"); ed_cpu+=("$c")
    read -r m c < <(mesurer formulaire_simple.exe); fo_mur+=("$m"); fo_cpu+=("$c")
done

mediane() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
printf 'runs: %d each, alternating, Wine %s on Xvfb %s; medians, start to window mapped\n' "$runs" \
    "$("$wine" --version 2>/dev/null)" "$affichage"
awk -v em="$(mediane "${ed_mur[@]}")" -v ec="$(mediane "${ed_cpu[@]}")" \
    -v fm="$(mediane "${fo_mur[@]}")" -v fc="$(mediane "${fo_cpu[@]}")" 'BEGIN {
    printf "%-26s %10s %10s\n", "", "wall ms", "CPU ms"
    printf "%-26s %10.1f %10.1f\n", "editor (vireclat.exe)", em / 1000, ec / 1000
    printf "%-26s %10.1f %10.1f\n", "plain Qt form", fm / 1000, fc / 1000
    printf "%-26s %10.2f %10.2f\n", "ratio editor / plain form", em / fm, ec / fc
}'
