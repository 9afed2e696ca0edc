#!/bin/bash
# reglages_utilisateur.sh noter|comparer FILE: what the editor keeps in the user's own folders (its settings, the
# copies a stopped save leaves), listed before the suite and compared after it. No test may touch them: every
# program a test starts gets folders of its own.
set -u
mode=$1
releve=$2
if [ -z "${HOME:-}" ]; then
    echo "reglages_utilisateur: IGNORÉ : HOME n'est pas défini" >&2
    exit 77
fi
dossiers=("${XDG_CONFIG_HOME:-$HOME/.config}/Vireclat" "${XDG_STATE_HOME:-$HOME/.local/state}/vireclat")

# Names, types, sizes, times and checksums: a file rewritten with the same bytes still shows by its time.
lister() {
    local d
    for d in "${dossiers[@]}"; do
        if [ -e "$d" ] || [ -L "$d" ]; then
            echo "== $d"
            (cd "$d" && find . -printf '%p %y %s %T@\n' | LC_ALL=C sort &&
                find . -type f -exec cksum {} + | LC_ALL=C sort)
        else
            echo "== $d: absent"
        fi
    done
}

case $mode in
noter) lister >"$releve" ;;
comparer)
    if [ ! -f "$releve" ]; then
        echo "reglages_utilisateur: no listing from before the run ($releve)" >&2
        exit 1
    fi
    if ! lister | diff -u "$releve" - >&2; then
        echo "reglages_utilisateur: this run changed the user's own Vireclat folders (above); a test started the" \
            "program without folders of its own (or the user's own Vireclat ran meanwhile)" >&2
        exit 1
    fi
    echo "the user's own Vireclat folders are as they were before the run"
    ;;
*) echo "usage: reglages_utilisateur.sh noter|comparer FILE" >&2; exit 2 ;;
esac
