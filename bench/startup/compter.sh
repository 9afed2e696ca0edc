#!/usr/bin/env bash
# Start-up work, process start to the main window's map request, of the editor and of the plain Qt form of the
# same content, counted in instructions by callgrind under a private Xvfb server. Unlike mesurer.sh's times, the
# counts do not depend on the machine's load: two runs of one program differ by well under 1%.
# Usage: compter.sh BUILD_DIR
set -euo pipefail
bin=${1:?build directory}/bin
for p in vireclat formulaire_simple; do
    [[ -x $bin/$p ]] || { echo "missing $bin/$p (build targets vireclat formulaire_simple)" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "valgrind is missing (apt-get install valgrind)" >&2; exit 1; }

# The tests' private X server (a free display number, waited for until it answers).
WORK=$(mktemp -d)
WAIT=30
fail() { echo "compter: $*" >&2; exit 1; }
# shellcheck source=../../tests/support/xvfb.sh
source "$(dirname "$0")/../../tests/support/xvfb.sh"
trap 'stop_private_xvfb; rm -rf "$WORK"' EXIT
start_private_xvfb compter 1280x1024x24
unset QT_QPA_PLATFORM
# A first run: no settings, no remembered files, French.
export XDG_CONFIG_HOME=$WORK/config XDG_STATE_HOME=$WORK/state XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The profile is written when the program asks X to map its window; the program is then stopped.
compter() {
    local sortie=$WORK/$1.out
    valgrind --tool=callgrind --dump-before=xcb_map_window --callgrind-out-file="$sortie" "$bin/$1" \
        >/dev/null 2>&1 &
    local pid=$!
    for _ in $(seq 1200); do
        [[ -s $sortie.1 ]] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [[ -s $sortie.1 ]] || { echo "$1: no profile at the window's map request" >&2; exit 1; }
    awk '/^summary:/ {print $2; exit}' "$sortie.1"
}

editeur=$(compter vireclat)
formulaire=$(compter formulaire_simple)
awk -v e="$editeur" -v f="$formulaire" 'BEGIN {
    printf "%-26s %16s\n", "start to map request", "instructions"
    printf "%-26s %16d\n", "editor (vireclat)", e
    printf "%-26s %16d\n", "plain form, same content", f
    printf "%-26s %16.3f\n", "ratio editor / form", e / f
}'
