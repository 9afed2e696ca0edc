#!/usr/bin/env bash
# Start-up time, process start to main window mapped, of the editor, of a plain Qt form of the same content and
# of an empty Qt Widgets window, measured the same way under a private Xvfb server; runs alternate so all three
# see the same machine load.
# Usage: mesurer.sh BUILD_DIR [RUNS]
set -euo pipefail
bin=${1:?build directory}/bin
runs=${2:-30}
for p in vireclat formulaire_simple fenetre_vide attendre_fenetre; do
    [[ -x $bin/$p ]] || { echo "missing $bin/$p (build targets vireclat formulaire_simple fenetre_vide attendre_fenetre)" >&2; exit 1; }
done

# A display number nobody uses, so other sessions' servers are left alone.
affichage=""
for n in $(seq 91 140); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    affichage=:$n
    break
done
[[ -n $affichage ]] || { echo "no free display number" >&2; exit 1; }
Xvfb "$affichage" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [[ -e /tmp/.X11-unix/X${affichage#:} ]] && break
    sleep 0.05
done

export DISPLAY=$affichage
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

mesurer() { "$bin/attendre_fenetre" "$bin/$1"; }
# One unmeasured run each, so all start from a warm file cache.
mesurer vireclat >/dev/null
mesurer formulaire_simple >/dev/null
mesurer fenetre_vide >/dev/null

ed_mur=() ed_cpu=() fo_mur=() fo_cpu=() vi_mur=() vi_cpu=()
for _ in $(seq "$runs"); do
    read -r m c < <(mesurer vireclat); ed_mur+=("$m"); ed_cpu+=("$c")
    read -r m c < <(mesurer formulaire_simple); fo_mur+=("$m"); fo_cpu+=("$c")
    read -r m c < <(mesurer fenetre_vide); vi_mur+=("$m"); vi_cpu+=("$c")
done

mediane() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
printf 'runs: %d each, alternating, Xvfb %s; medians, start to window mapped\n' "$runs" "$affichage"
awk -v em="$(mediane "${ed_mur[@]}")" -v ec="$(mediane "${ed_cpu[@]}")" \
    -v fm="$(mediane "${fo_mur[@]}")" -v fc="$(mediane "${fo_cpu[@]}")" \
    -v vm="$(mediane "${vi_mur[@]}")" -v vc="$(mediane "${vi_cpu[@]}")" 'BEGIN {
    printf "%-24s %10s %10s\n", "", "wall ms", "CPU ms"
    printf "%-24s %10.1f %10.1f\n", "editor (vireclat)", em / 1000, ec / 1000
    printf "%-24s %10.1f %10.1f\n", "plain form, same content", fm / 1000, fc / 1000
    printf "%-24s %10.1f %10.1f\n", "empty Qt window", vm / 1000, vc / 1000
    printf "%-24s %10.2f %10.2f\n", "ratio editor / form", em / fm, ec / fc
    printf "%-24s %10.2f %10.2f\n", "ratio editor / empty", em / vm, ec / vc
}'
